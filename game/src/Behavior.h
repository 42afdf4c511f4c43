#pragma once
// A chip's behaviors: the type numbers, the behavior record read from the chip-prototype file, the
// key handed to the game mode for a removed behavior, and the process-wide registry of behavior
// prototypes that boosters and actions copy from.
#include <cstdint>
#include <string>

#include "Action.h"
#include "Drawable.h"

class Chip;
class GameField;
class GameFieldRenderer;

namespace TK {
class LuaScript2;
}

enum BehaviorType : int32_t {
    BT_NONE = 0,
    BT_SIMPLE = 1,
    BT_CHAIN = 2,
    BT_DCHAIN = 3,
    BT_WALL = 4,
    BT_DWALL = 5,
    BT_CWALL = 6,
    BT_STRONG_WALL = 7,
    BT_FALLING_LEVEL_GOAL = 8,
    BT_CHIP_UP = 9,
    BT_BOMB = 10,
    BT_WAVE_DSIDE = 11,
    BT_WAVE_VER = 12,
    BT_WAVE_HOR = 13,
    BT_CROSS = 14,
    BT_SUPER_BOMB = 15,
    BT_SUPER_WAVE_DSIDE = 16,
    BT_SUPER_WAVE_VER = 17,
    BT_SUPER_WAVE_HOR = 18,
    BT_SUPER_CROSS = 19,
    BT_STAR = 20,
    BT_SUPER_STAR = 21,
    BT_STORM = 22,
    BT_CELL = 23,
    BT_ICE = 24,
    BT_ICE_CHIP1 = 25,
    BT_ICE_CHIP2 = 26,
    BT_ICE_CHIP3 = 27,
    BT_CHAIN_BOMB = 28,
    BT_CHIP_GENERATOR = 29,
    BT_STUFF_CHIP = 30,
    BT_ANY_BONUS = 31,
};

// The identity of a removed behavior, handed to the game mode; {0, 0} means nothing was removed.
struct BehaviorKey {
    int32_t type = 0;
    int32_t score = 0;
    bool operator==(const BehaviorKey& o) const { return type == o.type && score == o.score; }
};

class Behavior {
public:
    Behavior() = default;
    // Deep copy: every action and drawable is cloned, so per-chip state inside them never leaks.
    Behavior(const Behavior& other) = default;
    Behavior& operator=(const Behavior&) = delete;
    virtual ~Behavior() = default;

    // Plays the destroy sound, then runs the destroy actions without a timer; their answer.
    bool runDestroyActions(GameField* field, Chip* chip);
    bool runIdleActions(GameField* field, Chip* chip, float* timer);
    // Advances the drawables of the looks (the hotspot look only while the chip is not selected).
    void update(Chip* chip, float dt);
    // Shows the look of the chip's state and hides the others, then hands the shown lists to the
    // renderer at the chip's top-left pixel (x, y): the select look, else the in-group look, else
    // the hotspot look inside the chip's hotspot window, else the idle look; the detonate look on
    // top while the chip is marked. Everything takes the level's board fade-in as its opacity.
    void draw(GameFieldRenderer* renderer, GameField* field, Chip* chip, float x, float y);
    // Every scene of the idle look that has the marker plays it (restarting it).
    void playSceneMarker(const std::string& name);

    ActionsGroup OnDestroyActions;
    ActionsGroup OnIdleActions;
    DrawablesGroup OnIdleDrawables;
    DrawablesGroup OnDetonateDrawables;
    DrawablesGroup OnSelectDrawables;
    DrawablesGroup OnDestroyDrawables;
    DrawablesGroup HotspotDrawables;
    DrawablesGroup InGroupDrawables;
    bool CanFalling = true;
    bool CanIterateWithGroup = true;
    bool LevelGoal = false;
    int32_t score = 0;
    int32_t type = BT_SIMPLE;
    int32_t onDestroySound = 0;
};

// Type number of a behavior name (exact, case-sensitive; names beginning "Cell" are 23); 1 for
// any other name.
int32_t behaviorTypeFromName(const std::string& name);

// Reads the behavior table the script is positioned on. suffix is the prototype's colour suffix.
// The behavior is registered (a copy) under its type and the suffix's colour index; the caller
// owns the result.
Behavior* loadBehavior(TK::LuaScript2& lua, const std::string& suffix);

// Keeps a copy of the behavior unless an entry of the same type and colour exists.
void registerBehavior(const Behavior& behavior, uint8_t colourIndex);
// A copy of the registered prototype: the last entry of that type and colour, else the first of
// the type. A type nobody registered is a fatal assertion "Failed to create behavior".
Behavior* createBehavior(int32_t type, uint8_t colourIndex);
// Some prototype of the type was registered (createBehavior would succeed).
bool isBehaviorRegistered(int32_t type);
void clearBehaviorRegistry();
BehaviorKey makeBehaviorKey(const Behavior* behavior);
