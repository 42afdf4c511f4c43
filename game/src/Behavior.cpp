/*
 * Builds chip behaviors from Lua tables, keeps one prototype per type and colour, and runs,
 * updates and draws a behavior on its chip. loadBehavior fills a behavior, registers a copy of it
 * and returns the original; createBehavior later copies from that registry, so loading has to come
 * first. While the chip lives, draw chooses which group of drawables is visible from the chip's
 * state, and update moves the groups' time on.
 */
#include "Behavior.h"

extern "C" {
#include <lua.h>
}

#include <memory>
#include <vector>

#include "Actions.h"
#include "Assert.h"
#include "BoardHost.h"
#include "Chip.h"
#include "ChipPrototype.h"
#include "Drawables.h"
#include "GameField.h"
#include "LuaScript2.h"
#include "sound_system/SoundManager.h"

namespace {

struct RegistryEntry {
    int32_t type;
    uint8_t colourIndex;
    std::unique_ptr<Behavior> prototype;
};

// Being a local static, the list is built on first use and does not depend on the order in which
// other static objects are set up.
std::vector<RegistryEntry>& registry() {
    static std::vector<RegistryEntry> entries;
    return entries;
}

// A number key read as a flag (non-zero is true); the default when it is missing or not a number.
bool readFlag(TK::LuaScript2& lua, const char* key, bool missing) {
    float value = 0.0f;
    if (!lua.getFloat(key, &value))
        return missing;
    return value != 0.0f;
}

}  // namespace

// The sound starts before the actions run, so it is heard even when one of them refuses the
// destruction. With a null timer, actions whose period is above 0 are skipped.
bool Behavior::runDestroyActions(GameField* field, Chip* chip) {
    if (onDestroySound != 0)
        if (TK::SoundManager* sound = TK::SoundManager::instancePointer())
            sound->playSound(onDestroySound);
    return OnDestroyActions.run(field, chip, nullptr);
}

bool Behavior::runIdleActions(GameField* field, Chip* chip, float* timer) {
    return OnIdleActions.run(field, chip, timer);
}

int32_t behaviorTypeFromName(const std::string& name) {
    static const struct {
        const char* name;
        int32_t type;
    } kNames[] = {
        {"Simple", BT_SIMPLE},
        {"Chain", BT_CHAIN},
        {"DChain", BT_DCHAIN},
        {"Wall", BT_WALL},
        {"DWall", BT_DWALL},
        {"CWall", BT_CWALL},
        {"StrongWall", BT_STRONG_WALL},
        {"FallingLevelGoal", BT_FALLING_LEVEL_GOAL},
        {"ChipUp", BT_CHIP_UP},
        {"Bomb", BT_BOMB},
        {"WaveDSide", BT_WAVE_DSIDE},
        {"WaveVer", BT_WAVE_VER},
        {"WaveHor", BT_WAVE_HOR},
        {"Cross", BT_CROSS},
        {"SuperBomb", BT_SUPER_BOMB},
        {"SuperWaveDSide", BT_SUPER_WAVE_DSIDE},
        {"SuperWaveVer", BT_SUPER_WAVE_VER},
        {"SuperWaveVerF", BT_SUPER_WAVE_VER},
        {"SuperWaveHor", BT_SUPER_WAVE_HOR},
        {"SuperCross", BT_SUPER_CROSS},
        {"Star", BT_STAR},
        {"SuperStar", BT_SUPER_STAR},
        {"Storm", BT_STORM},
        {"Ice", BT_ICE},
        {"IceChip1", BT_ICE_CHIP1},
        {"IceChip2", BT_ICE_CHIP2},
        {"IceChip3", BT_ICE_CHIP3},
        {"ChainBomb", BT_CHAIN_BOMB},
        {"ChipGenerator", BT_CHIP_GENERATOR},
        {"StuffChip", BT_STUFF_CHIP},
        {"AnyBonus", BT_ANY_BONUS},
    };
    for (const auto& entry : kNames)
        if (name == entry.name)
            return entry.type;
    // The table is searched first; "Cell" is then only a prefix test, so "CellA" gives BT_CELL. An
    // unknown name gives BT_SIMPLE without a message.
    if (name.rfind("Cell", 0) == 0)
        return BT_CELL;
    return BT_SIMPLE;
}

// The script has to stand on the behavior's own table. The caller owns the result, while the
// registry holds a separate copy. Keys that are missing leave the defaults: falling and group
// iteration allowed, not a level goal, score 0, no sound.
Behavior* loadBehavior(TK::LuaScript2& lua, const std::string& suffix) {
    auto behavior = std::make_unique<Behavior>();
    std::string name;
    lua.getString("Name", &name);
    behavior->type = behaviorTypeFromName(name);
    // Read as a number: missing or of another kind means the drawables take the colour suffix.
    const bool multipleColors = readFlag(lua, "MultipleColors", true);
    const std::string drawableSuffix = multipleColors ? suffix : std::string();
    static const struct {
        const char* key;
        ActionsGroup Behavior::*list;
    } kActionLists[] = {{"OnDestroyActions", &Behavior::OnDestroyActions}, {"OnIdleActions", &Behavior::OnIdleActions}};
    // closeTable is called only after openTable succeeded, which keeps the script on the
    // behavior's table for the keys that follow. A missing list stays empty.
    for (const auto& entry : kActionLists)
        if (lua.openTable(entry.key)) {
            loadActionList(behavior.get()->*entry.list, lua);
            lua.closeTable();
        }
    static const struct {
        const char* key;
        DrawablesGroup Behavior::*list;
    } kDrawableLists[] = {
        {"OnIdleDrawables", &Behavior::OnIdleDrawables},     {"OnSelectDrawables", &Behavior::OnSelectDrawables},
        {"OnDestroyDrawables", &Behavior::OnDestroyDrawables}, {"HotspotDrawables", &Behavior::HotspotDrawables},
        {"InGroupDrawables", &Behavior::InGroupDrawables},   {"OnDetonateDrawables", &Behavior::OnDetonateDrawables},
    };
    for (const auto& entry : kDrawableLists)
        if (lua.openTable(entry.key)) {
            loadDrawableList(behavior.get()->*entry.list, lua, drawableSuffix);
            lua.closeTable();
        }
    behavior->CanFalling = readFlag(lua, "CanFalling", true);
    behavior->CanIterateWithGroup = readFlag(lua, "CanIterateWithGroup", true);
    behavior->LevelGoal = readFlag(lua, "LevelGoal", false);
    int score = 0;
    behavior->score = readIntFromLua(lua, "score", &score) ? score : 0;
    std::string sound;
    lua.getString("onDestroySound", &sound);
    behavior->onDestroySound = 0;
    // Without a sound manager the id stays 0, which runDestroyActions takes as silence.
    if (!sound.empty())
        if (TK::SoundManager* manager = TK::SoundManager::instancePointer()) {
            TK::SoundResourceDesc params;
            params.fileName = sound;
            behavior->onDestroySound = manager->acquireResource(params);
        }
    registerBehavior(*behavior, static_cast<uint8_t>(colourIndexFromSuffix(suffix)));
    behavior->OnIdleDrawables.setRestartOnShow(false);
    behavior->OnSelectDrawables.setRestartOnShow(false);
    behavior->InGroupDrawables.setRestartOnShow(false);
    behavior->OnDetonateDrawables.setRestartOnShow(false);
    return behavior.release();
}

// The first behavior of a type and colour stays; a later one does not replace it until
// clearBehaviorRegistry has emptied the list.
void registerBehavior(const Behavior& behavior, uint8_t colourIndex) {
    for (const RegistryEntry& entry : registry())
        if (entry.type == behavior.type && entry.colourIndex == colourIndex)
            return;
    registry().push_back({behavior.type, colourIndex, std::make_unique<Behavior>(behavior)});
}

Behavior* createBehavior(int32_t type, uint8_t colourIndex) {
    const Behavior* chosen = nullptr;
    for (const RegistryEntry& entry : registry()) {
        if (entry.type != type)
            continue;
        // The first prototype of the type is the fallback and an exact colour replaces it. With
        // colours 2 and 5 registered in that order, asking for 5 gives 5 and asking for 0 gives 2.
        if (!chosen || entry.colourIndex == colourIndex)
            chosen = entry.prototype.get();
    }
    // Callers that cannot be sure of the type ask isBehaviorRegistered first, as AddBehavior does.
    TK_ASSERT(chosen != nullptr, "Failed to create behavior");
    return new Behavior(*chosen);
}

bool isBehaviorRegistered(int32_t type) {
    for (const RegistryEntry& entry : registry())
        if (entry.type == type)
            return true;
    return false;
}

void clearBehaviorRegistry() { registry().clear(); }

BehaviorKey makeBehaviorKey(const Behavior* behavior) {
    if (!behavior)
        return {};
    return {behavior->type, behavior->score};
}

void Behavior::update(Chip* chip, float dt) {
    OnIdleDrawables.update(dt);
    OnSelectDrawables.update(dt);
    InGroupDrawables.update(dt);
    OnDetonateDrawables.update(dt);
    // The hotspot animation stands still while the chip is selected; a null chip counts as not
    // selected.
    if (!chip || !chip->selected)
        HotspotDrawables.update(dt);
}

void Behavior::draw(GameFieldRenderer* renderer, GameField* field, Chip* chip, float x, float y) {
    if (!chip)
        return;
    const float alpha = field && field->getHost() ? field->getHost()->getFade() : 1.0f;
    DrawablesGroup* shown = nullptr;
    // A selected chip does not draw its hotspot or group drawables; without select drawables it
    // falls back to the idle ones.
    if (chip->selected) {
        if (!OnSelectDrawables.empty()) {
            OnSelectDrawables.setVisible(true);
            OnIdleDrawables.setVisible(false);
            HotspotDrawables.setVisible(false);
            InGroupDrawables.setVisible(false);
            shown = &OnSelectDrawables;
        } else {
            OnSelectDrawables.setVisible(false);
            HotspotDrawables.setVisible(false);
            OnIdleDrawables.setVisible(true);
            shown = &OnIdleDrawables;
        }
    } else {
        OnSelectDrawables.setVisible(false);
        if (chip->inGroup && !InGroupDrawables.empty()) {
            InGroupDrawables.setVisible(true);
            HotspotDrawables.setVisible(false);
            OnIdleDrawables.setVisible(false);
            shown = &InGroupDrawables;
        } else {
            InGroupDrawables.setVisible(false);
            bool hotspot = false;
            if (field && !HotspotDrawables.empty()) {
                const GameFieldParameters& p = field->getParameters();
                const float length = p.chipHotspotAnimationSpeed;
                // The start grows with column plus row, so the animation sweeps diagonally over
                // the board. With length 1, coefficient 0.2 and a chip at (3, 5), start is 0.2 *
                // (2.5 + 4.5) * 0.5 = 0.7, and the chip shows it while the timer is from 0.7 up
                // to, but not including, 1.7.
                const float start = p.chipHotspotDelayCoeff *
                                    ((chip->position.x - 0.5f) + (chip->position.y - 0.5f)) * (length / 2.0f);
                const float timer = field->getHotspotTimer();
                hotspot = start <= timer && timer < start + length;
            }
            if (hotspot) {
                HotspotDrawables.setVisible(true);
                OnIdleDrawables.setVisible(false);
                shown = &HotspotDrawables;
            } else {
                OnIdleDrawables.setVisible(true);
                HotspotDrawables.setVisible(false);
                shown = &OnIdleDrawables;
            }
        }
    }
    shown->setAlpha(alpha);
    shown->draw(renderer, chip, x, y);
    // The mark is set by queueCellHit, and the detonate drawables are drawn on top of the group
    // chosen above.
    if (chip->detonateMark >= 1) {
        OnDetonateDrawables.setVisible(true);
        OnDetonateDrawables.setAlpha(alpha);
        OnDetonateDrawables.draw(renderer, chip, x, y);
    } else {
        OnDetonateDrawables.setVisible(false);
    }
}

void Behavior::playSceneMarker(const std::string& name) {
    // Drawables that are not scenes are skipped; a marker reaches only the idle group, whatever
    // group is shown.
    for (Drawable* drawable : OnIdleDrawables.objects())
        if (auto* scene = dynamic_cast<SceneDrawable*>(drawable))
            scene->playMarker(name);
}
