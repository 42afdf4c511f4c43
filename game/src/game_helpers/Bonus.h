#pragma once
// A booster: a one-shot power the player spends from the stock kept in the profile by clicking its
// button on the booster panel (BonusGoldHelper). Five kinds: 0 comet ("gefest"), 1 group
// ("afrodita"), 2 lightning ("zeus"), 3 arrow ("artemida"), 4 detonate ("ares").
//
// Every use has two phases. activate() plays a short announcing scene in the middle of the board,
// takes input away from the player and spends one booster; when the scene ends,
// onSceneEffectFinished() does the work on the board through timed tasks and field effects, and a
// final task gives input back (and switches the panel on again).
#include <cstdint>

#include "Task.h"
#include "Vector2.h"
#include "game_level/FieldEffects.h"

class BonusGoldHelper;
class GameField;
class GameLevel;

class Bonus : public SceneEffectListener {
public:
    enum Type : int32_t { kComet = 0, kGroup = 1, kLight = 2, kArrow = 3, kDetonate = 4 };
    static constexpr int32_t kTypeCount = 5;
    static constexpr const char* kScene = "bonus_effects_scene_xml";
    static constexpr int32_t kLayer = 1000;

    Bonus() = default;
    Bonus(const Bonus&) = delete;
    Bonus& operator=(const Bonus&) = delete;
    // Leaves its announcing scene, if that still plays, without a listener.
    ~Bonus() override;

    // The common activation (announcing scene, input locked) and the spending of one booster of
    // the type from the profile.
    virtual void activate();
    virtual int32_t type() const = 0;
    // Whether the booster has something to act on; the panel keeps an owned booster's button
    // enabled exactly while this holds.
    virtual bool canActivate() const { return true; }

    void setOwner(BonusGoldHelper* owner) { mOwner = owner; }
    BonusGoldHelper* owner() const { return mOwner; }

    // The board of the level the booster acts in (its panel's level, else the current one).
    GameField* field() const;
    GameLevel* level() const;
    // The announcing scene still plays.
    bool isAnnouncing() const { return mEffect != nullptr; }

    void onSceneEffectFinished(SceneEffect* effect) override;

    // The centre of the board in board pixels where the announcing scene plays: half the width,
    // half the rows plus one more row when the row count is odd.
    static TK::Vector2<float> announceCentre(const GameField& board);

protected:
    // The announcing scene's marker.
    virtual const char* marker() const = 0;
    // The second phase.
    virtual void act() = 0;
    // The common activation: the announcing scene and this booster as its listener.
    void announce();
    // Panel off, input locked, refill and falling off (comet, lightning and arrow).
    void holdBoard();
    // Spends one booster of the type from the profile.
    void spend();

private:
    BonusGoldHelper* mOwner = nullptr;
    SceneEffect* mEffect = nullptr;
};

// What a booster does when its work on the board is done: the level's input back, refill and
// falling on again, the panel enabled and its counts redrawn. The panel is looked up through the
// level's mode when the task runs, so a task left over from a panel that has gone touches nothing.
class UnlockerTask : public Task {
public:
    UnlockerTask(GameField* field, float delay) : Task(delay), mField(field) {}
    bool run(float dt) override;

    // The level's input back, the panel on and its counts redrawn (shared by the group and
    // detonate tasks, which leave refill and falling alone).
    static void giveInputBack(GameField* field);

private:
    GameField* mField;
};

// The booster panel of the board's level (through the level's mode), or null.
BonusGoldHelper* boosterPanel(GameField* field);

// A sound resource by name for the boosters, looked up once per sound manager and never released
// while it lives: {name, group 0, volume 1.0, not looped, priority 1000}.
int boosterSound(const char* name);
