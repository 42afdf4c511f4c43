#pragma once
// What the player and the game are doing, told to the tutorial. A sender creates the event with
// new and hands it to TutorialList::postEvent, which owns it from then on and deletes it after
// every tutorial sequence has seen it (or one has consumed it).
#include <cstdint>
#include <string>

#include "Chip.h"

class PlayLevelWindow;

class GameEvent {
public:
    enum Kind : int32_t {
        kBeginLevel = 0,          // BeginLevelGameEvent
        kDestroyChip = 1,         // DestroyChipGameEvent
        kOrientationChanged = 2,  // plain GameEvent: the screen turned
        kPlayLevelWindow = 3,     // PlayLevelWindowGameEvent
        kBonus = 4,               // BonusEvent
        kLevelFinished = 5,       // LevelFinishedEvent
    };

    explicit GameEvent(int32_t kind) : mKind(kind) {}
    virtual ~GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    int32_t getKind() const { return mKind; }
    // A receiver that consumes the event keeps it from the sequences after its own.
    bool isConsumed() const { return mConsumed; }
    void setConsumed(bool consumed) { mConsumed = consumed; }
    // What postEvent answers; true unless a receiver says otherwise.
    bool getResult() const { return mResult; }
    void setResult(bool result) { mResult = result; }

private:
    int32_t mKind;
    bool mConsumed = false;
    bool mResult = true;
};

// A level began (or its move or time limit started): the main mode's key of the level, its file
// name, the mode's suffix and "_lua".
class BeginLevelGameEvent : public GameEvent {
public:
    explicit BeginLevelGameEvent(std::string levelKey) : GameEvent(kBeginLevel), mLevelKey(std::move(levelKey)) {}
    const std::string& getLevelKey() const { return mLevelKey; }

private:
    std::string mLevelKey;
};

// The board destroyed a chip.
class DestroyChipGameEvent : public GameEvent {
public:
    explicit DestroyChipGameEvent(const DestroyedChipInfo& info) : GameEvent(kDestroyChip), mInfo(info) {}
    const DestroyedChipInfo& getInfo() const { return mInfo; }

private:
    DestroyedChipInfo mInfo;
};

// The level start dialog has played its "show" marker.
class PlayLevelWindowGameEvent : public GameEvent {
public:
    explicit PlayLevelWindowGameEvent(PlayLevelWindow* window) : GameEvent(kPlayLevelWindow), mWindow(window) {}
    PlayLevelWindow* getWindow() const { return mWindow; }

private:
    PlayLevelWindow* mWindow;  // not owned
};

// A booster button of the level: state 0 clicked with none owned, 2 clicked with some owned,
// 1 one bought through the buy dialog.
class BonusEvent : public GameEvent {
public:
    BonusEvent(int32_t bonusType, int32_t state) : GameEvent(kBonus), mBonusType(bonusType), mState(state) {}
    int32_t getBonusType() const { return mBonusType; }
    int32_t getState() const { return mState; }

private:
    int32_t mBonusType;
    int32_t mState;
};

// A level's result was taken over from the remote progress; the key is formed as for a begun
// level.
class LevelFinishedEvent : public GameEvent {
public:
    explicit LevelFinishedEvent(std::string levelKey) : GameEvent(kLevelFinished), mLevelKey(std::move(levelKey)) {}
    const std::string& getLevelKey() const { return mLevelKey; }

private:
    std::string mLevelKey;
};
