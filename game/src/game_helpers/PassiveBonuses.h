#pragma once
// The three passive bonuses: the colour bonus removes every chip of one colour, the moves bonus
// adds five moves, the bomb bonus turns three chips into colour bombs.
#include <cstdint>
#include <vector>

#include "Task.h"
#include "game_helpers/PassiveBonusHelper.h"

class Chip;
class GoalsHelper;
class LimitHelper;

class ColorPassiveBonus : public PassiveBonus {
public:
    // Seconds the marked chips wait before they go.
    static constexpr float kRemoveDelay = 1.5f;

    int32_t kind() const override { return kColor; }
    // The first colour (0 to 5) that a live chip able to join a group has; 6 when none has one.
    int32_t chooseColour() const;
    // Removal done: the level goes on.
    void onRemoved();

protected:
    const char* marker() const override { return "color"; }
    void act() override;
};

// Hits every chip of the list once when due (a chip whose record was reused meanwhile is left
// alone), then tells the colour bonus.
class RemoveColorTask : public Task {
public:
    RemoveColorTask(GameField* field, std::vector<Chip*> chips, ColorPassiveBonus* owner);
    bool run(float dt) override;

private:
    GameField* mField;
    std::vector<Chip*> mChips;
    std::vector<uint32_t> mGenerations;
    ColorPassiveBonus* mOwner;
};

class MovesPassiveBonus : public PassiveBonus {
public:
    static constexpr int32_t kExtraMoves = 5;

    MovesPassiveBonus(LimitHelper* limit, GoalsHelper* goals) : mLimit(limit), mGoals(goals) {}
    int32_t kind() const override { return kMoves; }

protected:
    const char* marker() const override { return "moves"; }
    bool holdsBoard() const override { return false; }
    void act() override;

private:
    LimitHelper* mLimit;
    GoalsHelper* mGoals;
};

class BoomPassiveBonus : public PassiveBonus {
public:
    static constexpr int32_t kBombs = 3;

    int32_t kind() const override { return kBomb; }

protected:
    const char* marker() const override { return "plus"; }
    bool needsRest() const override { return true; }
    void act() override;
};
