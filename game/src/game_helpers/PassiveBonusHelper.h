#pragma once
// Passive bonuses: bonuses the player took before a level (marked in the profile) that work once,
// when the level begins. Each plays the scene "bonus_effects_scene_xml" in the middle of the
// field, acts when it ends and clears its mark; they take turns, one at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include "Vector2.h"
#include "game_helpers/BoardHelper.h"
#include "game_level/FieldEffects.h"

class PassiveBonusHelper;

class PassiveBonus : public SceneEffectListener {
public:
    enum Kind : int32_t { kColor = 0, kMoves = 1, kBomb = 2 };
    static constexpr const char* kScene = "bonus_effects_scene_xml";
    static constexpr int32_t kSceneLayer = 1000;

    PassiveBonus() = default;
    PassiveBonus(const PassiveBonus&) = delete;
    PassiveBonus& operator=(const PassiveBonus&) = delete;
    // Leaves its scene, if it still plays, without a listener.
    ~PassiveBonus() override;

    virtual void update(float dt);
    virtual void draw() {}
    virtual TK::Vector2<float> getSize() const { return {}; }
    virtual int32_t kind() const = 0;
    // The level begins: the input stays locked until the bonus has acted.
    virtual void apply();
    virtual void onMove() {}

    void setOwner(PassiveBonusHelper* owner) { mOwner = owner; }
    void setPosition(const TK::Vector2<float>& position) { mPosition = position; }
    const TK::Vector2<float>& getPosition() const { return mPosition; }
    void setBlocked(bool blocked) { mBlocked = blocked; }
    bool isBlocked() const { return mBlocked; }
    bool isUsed() const { return mUsed; }
    bool isPlaying() const { return mPlaying; }
    bool isPending() const { return mPending; }
    // The bonus has acted: its mark in the profile is cleared and the others may go.
    void finish();

    void onSceneEffectFinished(SceneEffect* effect) override;

protected:
    // The scene marker the bonus plays.
    virtual const char* marker() const = 0;
    // What the bonus does when its scene has ended; it calls finish when done.
    virtual void act() = 0;
    // The colour and bomb bonuses hold the board while they play.
    virtual bool holdsBoard() const { return true; }
    // The bomb bonus starts only on a board at rest.
    virtual bool needsRest() const { return false; }
    bool boardAtRest() const;
    PassiveBonusHelper* owner() const { return mOwner; }

private:
    void start();

    PassiveBonusHelper* mOwner = nullptr;
    bool mBlocked = false;
    bool mUsed = false;
    bool mPlaying = false;
    bool mPending = false;
    TK::Vector2<float> mPosition;
    SceneEffect* mEffect = nullptr;
};

class PassiveBonusHelper : public BoardHelper {
public:
    static constexpr size_t kMaxBonuses = 3;
    static constexpr float kRowGap = 10.0f;

    ~PassiveBonusHelper() override;

    // Takes the bonus (at most three; a further one is deleted).
    void add(PassiveBonus* bonus);
    void setPosition(const TK::Vector2<float>& position);
    void applyAll();
    void onMove();
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    bool isPlaying() const;
    void blockOthers(PassiveBonus* bonus);
    void unblockOthers(PassiveBonus* bonus);

    void update(float dt) override;
    void drawAboveField() override;
    void reset() override;
    int32_t kind() const override { return kHelperPassiveBonus; }

    const std::vector<std::unique_ptr<PassiveBonus>>& getBonuses() const { return mBonuses; }
    // Where the bonus scenes play: the middle of the field, in board pixels.
    TK::Vector2<float> fieldCentre() const;

    // For the bonuses: the level's input and the board's flow.
    void lockLevelInput() { lockInput(); }
    void unlockLevelInput() { unlockInput(); }
    void setBoardRunning(bool running) { setBoardFlow(running); }

private:
    void layout();

    std::vector<std::unique_ptr<PassiveBonus>> mBonuses;
    bool mEnabled = true;
    TK::Vector2<float> mPanelPosition;
};
