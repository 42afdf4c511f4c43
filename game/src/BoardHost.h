#pragma once
// What the board asks of the level that holds it: the level's fade-in, the lock on the player's
// clicks, the background's animations, and the rules of the mode that plays the level. The level
// state implements it; the host made last is the current one until it is destroyed.
#include <string>

class BoardRules;
class GameField;

class BoardHost {
public:
    // The current host, or null.
    static BoardHost* current() { return sCurrentHost; }

    // The fade-in, 0..1; the board's particle layers and effects are drawn with it.
    virtual float getFade() const = 0;
    // Locks nest: clicks reach the board only while no lock is held.
    virtual void lockInput() = 0;
    virtual void unlockInput() = 0;
    virtual bool isInputLocked() const = 0;
    virtual void playBackgroundAnimation(const std::string& markerName) = 0;
    virtual GameField* getField() const = 0;
    // The rules of the mode that plays the level, or null.
    virtual BoardRules* getRules() const = 0;

protected:
    BoardHost() { sCurrentHost = this; }
    BoardHost(const BoardHost&) = delete;
    BoardHost& operator=(const BoardHost&) = delete;
    ~BoardHost() {
        if (sCurrentHost == this)
            sCurrentHost = nullptr;
    }

private:
    static inline BoardHost* sCurrentHost = nullptr;
};
