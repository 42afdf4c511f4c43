#pragma once
// The level the board belongs to.
//
// Stand-in: only what the board uses is here (the level's mode, its board fade-in factor, the
// input lock and the background animation the board asks for); level play grows it into the
// level state.
#include <string>

class Mode;

class GameLevel {
public:
    Mode* getMode() const { return mMode; }
    void setMode(Mode* mode) { mMode = mode; }
    float getFade() const { return mFade; }
    void setFade(float fade) { mFade = fade; }

    // Locks nest: the input is free again once every lock was undone.
    void lockInput() { ++mInputLocks; }
    void unlockInput() {
        if (mInputLocks > 0)
            --mInputLocks;
    }
    bool isInputLocked() const { return mInputLocks > 0; }

    // Plays the named animation of the level's background scene (none is loaded yet: the name is
    // kept).
    void playBackgroundAnimation(const std::string& name) { mBackgroundAnimation = name; }
    const std::string& getBackgroundAnimation() const { return mBackgroundAnimation; }

private:
    Mode* mMode = nullptr;
    int mInputLocks = 0;
    std::string mBackgroundAnimation;
    float mFade = 1.0f;
};
