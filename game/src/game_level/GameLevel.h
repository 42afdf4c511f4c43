#pragma once
// The level the board belongs to.
//
// Stand-in: only what the board uses is here (the level's mode and its board fade-in factor);
// level play grows it into the level state.
class Mode;

class GameLevel {
public:
    Mode* getMode() const { return mMode; }
    void setMode(Mode* mode) { mMode = mode; }
    float getFade() const { return mFade; }
    void setFade(float fade) { mFade = fade; }

private:
    Mode* mMode = nullptr;
    float mFade = 1.0f;
};
