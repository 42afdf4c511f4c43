#pragma once
// What the player and the game are doing, told to the tutorial. A sender creates the event with
// new and hands it to TutorialList::postEvent, which owns it from then on.
#include <cstdint>

class GameEvent {
public:
    // Kind 2: the screen turned between portrait and landscape.
    static constexpr int32_t kOrientationChanged = 2;

    explicit GameEvent(int32_t kind) : mKind(kind) {}
    virtual ~GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    int32_t getKind() const { return mKind; }
    bool isConsumed() const { return mConsumed; }
    void setConsumed(bool consumed) { mConsumed = consumed; }
    bool getResult() const { return mResult; }
    void setResult(bool result) { mResult = result; }

private:
    int32_t mKind;
    bool mConsumed = false;
    bool mResult = true;
};
