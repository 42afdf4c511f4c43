#pragma once
// The group booster: it lifts the plain chips of the board out of their cells, lays them back
// colour by colour in a snake order from the bottom row (right to left, then left to right one row
// up, and so on), and flies each chip to its new cell along a curve for 1.3 s.
#include <cstdint>
#include <vector>

#include "Point.h"
#include "Task.h"
#include "Vector2.h"
#include "game_helpers/Bonus.h"

class Chip;

class GroupBonus : public Bonus {
public:
    GroupBonus();
    int32_t type() const override { return kGroup; }
    // The announcing scene and the input lock; the task switches the panel off later.
    void activate() override;

protected:
    const char* marker() const override { return "group"; }
    void act() override;
};

class GroupBonusTask : public Task {
public:
    static constexpr float kDuration = 1.3f;
    // The curve's control points lie this many cells right of the start and left of the target.
    static constexpr float kBend = 12.0f;

    struct Entry {
        TK::Vector2<float> start;
        Chip* chip;
    };

    // Lifts and lays the chips back at once (the panel off, the board's hint reset); run() flies them.
    explicit GroupBonusTask(GameField* field);
    bool run(float dt) override;

    const std::vector<Entry>& getEntries() const { return mEntries; }
    // Where each lifted chip was laid, in laying order ("x:y").
    const std::vector<TK::Point>& getPlaces() const { return mPlaces; }

private:
    void lift(std::vector<int>& groups);
    void layBack(const std::vector<int>& groups);

    GameField* mField;
    float mRemaining = kDuration;
    std::vector<Entry> mEntries;
    std::vector<TK::Point> mPlaces;
};
