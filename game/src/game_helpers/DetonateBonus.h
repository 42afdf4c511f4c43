#pragma once
// The detonate booster: it marks every bonus chip of the board with a flying scene, then sets the
// chips off one per quiet frame until none is left (bonus chips that the explosions make included).
// Bonus chips here: a behavior of type 10 ("Bomb") to 21 ("SuperStar"); "Storm" is not one.
#include <cstdint>

#include "Task.h"
#include "game_helpers/Bonus.h"

namespace AE {
class ISceneNode;
}
class Chip;

class DetonateBonus : public Bonus {
public:
    static constexpr float kMarkFlight = 0.7f;
    static constexpr float kTaskDelay = 1.0f;

    DetonateBonus();
    ~DetonateBonus() override;
    int32_t type() const override { return kDetonate; }
    // True while a live bonus chip is on the board.
    bool canActivate() const override;
    void activate() override;

    static bool isBonusChip(const Chip* chip);

protected:
    const char* marker() const override { return "ares"; }
    void act() override;

private:
    AE::ISceneNode* mDetonateScene = nullptr;
};

// Fires the bonus chips one per quiet frame (the board neither moved a chip in its last update nor
// is settling), then gives input back. It holds the board neither while waiting nor while running.
class DetonateTask : public Task {
public:
    DetonateTask(GameField* field, float delay);
    bool run(float dt) override;

    // Destroys the first live bonus chip of the board (chip manager order) with its neighbours hit;
    // false when there is none. The mode also calls it at the end of a level.
    static bool detonateNext(GameField* field);

private:
    GameField* mField;
};
