#pragma once
// The comet, lightning and arrow boosters. Each holds the board while it works: the panel off, the
// level's input locked, refill and falling off, so that the struck cells stay empty until the
// unlocker gives everything back.
//
// Goal kinds (of the level's first and second goal, 0 for none) steer the comet and the arrow
// towards what the level asks for: 1 walls, 2 reinforced cells, 5 strong walls, 6 chips to raise.
#include <cstdint>
#include <memory>
#include <vector>

#include "game_helpers/Bonus.h"

namespace AE {
class ISceneNode;
}
class Chip;

// Three meteors fall down three distinct columns; at most one of them is a column that holds
// something a goal counts.
class CometBonus : public Bonus {
public:
    CometBonus(int32_t goal1, int32_t goal2);
    int32_t type() const override { return kComet; }
    void activate() override;

    // The columns the comet would strike now, ascending: one goal column when there is any, then
    // random columns with a cell of Solidity 1 or more in the played rows, until three are chosen
    // or no unchosen column qualifies.
    std::vector<int> chooseColumns() const;
    // A cell of the column, in the played rows, holds something a goal counts.
    bool isGoalColumn(int x) const;

protected:
    const char* marker() const override { return "meteor"; }
    void act() override;

private:
    int32_t mGoal1;
    int32_t mGoal2;
};

// Lightning along every other played row (1, 3, 5, ...), from the middle column outward.
class LightBonus : public Bonus {
public:
    LightBonus();
    int32_t type() const override { return kLight; }
    void activate() override;

protected:
    const char* marker() const override { return "light"; }
    void act() override;
};

// Up to five arrows hit chosen chips: first those a goal counts, then ordinary ones.
class ArrowBonus : public Bonus {
public:
    static constexpr int kMaxTargets = 5;

    ArrowBonus(int32_t goal1, int32_t goal2);
    ~ArrowBonus() override;
    int32_t type() const override { return kArrow; }
    void activate() override;

    struct Targets {
        std::vector<Chip*> priority;
        std::vector<Chip*> ordinary;
    };
    // Every live chip of the board sorted into the two lists (chip manager order).
    Targets classify() const;
    // Up to five picks: from the priority list first, then from the ordinary list.
    static std::vector<Chip*> pick(Targets targets);
    // The arrow animation for a target in that row.
    static const char* animationFor(float row);

protected:
    const char* marker() const override { return "artem"; }
    void act() override;

private:
    int32_t mGoal1;
    int32_t mGoal2;
    AE::ISceneNode* mArrowScene = nullptr;
};

// Whether one of the two goal kinds is the kind.
inline bool hasGoalKind(int32_t goal1, int32_t goal2, int32_t kind) { return goal1 == kind || goal2 == kind; }
