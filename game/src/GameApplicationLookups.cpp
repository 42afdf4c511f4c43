/*
 * Turns level-target types and booster indices into localisation keys, sprite names and new
 * sprites; both target functions read the same entry, so a target's text and picture stay paired.
 */
#include "GameApplicationLookups.h"

#include "Sprite.h"
#include "SpriteManager.h"

namespace {

struct TargetEntry {
    const char* name;
    const char* sprite;
};

// The entries are static, so the returned reference and its strings outlive the call. A type
// without a case, such as 4 or -1, gets the walls entry.
const TargetEntry& targetEntry(int32_t type) {
    static const TargetEntry walls{"WALLS_TARGET", "s_walls_ui_p_psd"};
    static const TargetEntry tiles{"TILES_TARGET", "s_tiles_ui_p_psd"};
    static const TargetEntry falling{"FALLING_TARGET", "s_falling_ui_p_psd"};
    static const TargetEntry strongWalls{"STRONG_WALLS_TARGET", "s_strong_wall_ui_p_psd"};
    static const TargetEntry chipUp{"CHIP_UP_TARGET", "s_chip_up_ui_p_psd"};
    switch (type) {
    case 2:
        return tiles;
    case 3:
        return falling;
    case 5:
        return strongWalls;
    case 6:
        return chipUp;
    default:
        return walls;
    }
}

}  // namespace

const char* targetTypeName(int32_t type) { return targetEntry(type).name; }

const char* targetTypeSprite(int32_t type) { return targetEntry(type).sprite; }

TK::Sprite* boosterSprite(int32_t index) {
    static const char* const kNames[] = {"s_buster_gefest_busters_psd", "s_buster_afrod_busters_psd",
                                         "s_buster_zeus_busters_psd", "s_buster_artem_busters_psd",
                                         "s_buster_ares_busters_psd"};
    // The bound must follow the length of kNames: index 4 is the last name, and the array access
    // below has no check of its own.
    if (index < 0 || index > 4)
        return nullptr;
    auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer();
    return sprites ? sprites->tryCreateSpriteFromScript("ui_sprites", kNames[index], "default") : nullptr;
}
