#pragma once
// The chip actions read from action strings of the chip-prototype file, and their factory.
//
// Wave direction mask bits: 1 up, 2 right, 4 down, 8 left, 16 both diagonals.
#include <cstdint>
#include <string>

#include "Action.h"

struct Cell;

namespace TK {
class LuaScript2;
}

enum WaveMask : int32_t {
    WAVE_UP = 1,
    WAVE_RIGHT = 2,
    WAVE_DOWN = 4,
    WAVE_LEFT = 8,
    WAVE_DIAGONALS = 16,
};

// Hits the 3x3 square around the chip after 0.2 s; super also the rest of the 5x5 square
// without its corners after 0.4 s.
class BoomAction : public Action {
public:
    explicit BoomAction(int32_t super) : mSuper(super) {}
    Action* clone() const override { return new BoomAction(*this); }
    bool execute(GameField* field, Chip* chip) override;
    int32_t isSuper() const { return mSuper; }

private:
    int32_t mSuper;
};

// Hits cells along lines from the chip, one step after another; super widens the straight arms
// to three lines.
class WaveAction : public Action {
public:
    WaveAction(int32_t mask, int32_t super) : mMask(mask), mSuper(super) {}
    Action* clone() const override { return new WaveAction(*this); }
    bool execute(GameField* field, Chip* chip) override;
    int32_t getMask() const { return mMask; }
    int32_t isSuper() const { return mSuper; }

private:
    int32_t mMask;
    int32_t mSuper;
};

// Refuses destruction.
class CanNotBeDestoyed : public Action {
public:
    Action* clone() const override { return new CanNotBeDestoyed(*this); }
    bool execute(GameField*, Chip*) override { return false; }
};

// An idle action: answers false (the chip is destroyed) once no cell lies below the chip.
class DestroyIfFloorIsReached : public Action {
public:
    DestroyIfFloorIsReached() { mPeriod = 0.25f; }
    Action* clone() const override { return new DestroyIfFloorIsReached(*this); }
    bool execute(GameField* field, Chip* chip) override;
};

// Puts a new behavior of the type on top of the chip.
class AddBehavior : public Action {
public:
    explicit AddBehavior(int32_t type) : mType(type) {}
    Action* clone() const override { return new AddBehavior(*this); }
    bool execute(GameField* field, Chip* chip) override;
    int32_t getType() const { return mType; }

private:
    int32_t mType;
};

// Plays an animation of the level's background scene.
class ShakeBackField : public Action {
public:
    explicit ShakeBackField(std::string animation) : mAnimation(std::move(animation)) {}
    Action* clone() const override { return new ShakeBackField(*this); }
    bool execute(GameField* field, Chip* chip) override;
    const std::string& getAnimation() const { return mAnimation; }

private:
    std::string mAnimation;
};

// Takes goal chips and reinforced tiles (first count) and other chips (second count) into a
// spiral around the chip, then destroys them.
class Storm : public Action {
public:
    Storm(int32_t goals, int32_t others) : mGoals(goals), mOthers(others) {}
    Action* clone() const override { return new Storm(*this); }
    bool execute(GameField* field, Chip* chip) override;
    int32_t getGoalCount() const { return mGoals; }
    int32_t getOtherCount() const { return mOthers; }

private:
    int32_t mGoals;
    int32_t mOthers;
};

// Shows a scene effect at the chip.
class ShowEffectAction : public Action {
public:
    ShowEffectAction(std::string sceneKey, int32_t layer, float delay)
        : mSceneKey(std::move(sceneKey)), mLayer(layer), mDelay(delay) {}
    Action* clone() const override { return new ShowEffectAction(*this); }
    bool execute(GameField* field, Chip* chip) override;
    const std::string& getSceneKey() const { return mSceneKey; }
    int32_t getLayer() const { return mLayer; }
    float getDelay() const { return mDelay; }

private:
    std::string mSceneKey;
    int32_t mLayer;
    float mDelay;
};

// A new action for the text ("Name" or "Name:argument"), or null with an "ERROR:" line when the
// name is unknown or the argument cannot be read.
Action* createActionByName(const std::string& text);
// Reads the list table the script is positioned on: each element an action string.
void loadActionList(ActionsGroup& list, TK::LuaScript2& lua);
// A hit on the cell after the delay: its live chip is destroyed (a lone bonus chip detonates
// 1 s after base instead), an empty cell is weakened. Falling goals, generators and rising chips
// are left alone; a null cell does nothing.
void queueCellHit(GameField* field, Cell* cell, float delay, float base);
