#pragma once
// Whole levels played through the level state, the real board and the main mode with its helpers:
// a mode that records the end effects as they finish and the booking of the win, and a fixture
// that plays a level text to the point where its limit is counting.
#include <string>
#include <vector>

#include "helpers/HelperTestSupport.h"

namespace levelplaytest {

using helpertest::MarkerSpec;
using helpertest::plainNode;
using helpertest::scene;
using helpertest::textNode;

inline const char* effectName(int effect) {
    static const char* const kNames[] = {"win", "fail", "no more moves", "no possible moves", "time up"};
    return effect >= 0 && effect <= 4 ? kNames[effect] : "?";
}

// The main mode, recording the end effects as they finish and the booking of the win.
class PlayedMode : public MainMode {
public:
    PlayedMode() : MainMode("") {}
    void onEffectPlayed(GameLevelEffect effect) override {
        events.push_back(std::string("played ") + effectName(effect));
        MainMode::onEffectPlayed(effect);
    }
    std::vector<std::string> events;

protected:
    void bookWin() override {
        events.push_back("booked " + std::to_string(getScore()));
        MainMode::bookWin();
    }
};

class LevelPlay : public helpertest::HelperFixture {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        addMainModeScenes();
    }
    void TearDown() override {
        mode.onStateDeactivated(GameLevel::kStateName);
        HelperFixture::TearDown();
    }

    // Plays the level text as "play_lua": loaded on a job, then frames until the board has begun
    // and the limit's announcement has reached the counter.
    void play(const std::string& levelText) {
        if (level)
            leave();
        mode.events.clear();
        playInMode(mode, levelText);
    }
    // Leaves the level state the way the state manager does.
    void leave() {
        mode.onStateDeactivated(level->getName());
        level.reset();
        jobs.reset();
    }
    // Frames until the level has an outcome (at most the given seconds of play).
    void untilOutcome(float seconds = 40.0f) {
        for (float t = 0.0f; t < seconds && mode.getOutcome() == MainMode::Outcome::kNone; t += kFrame)
            frame();
    }
    // A click released over a cell, through the mouse and the level state.
    void clickCell(int x, int y) {
        LevelFixture::clickCell(x, y);
        untilStill();
    }

    PlayedMode mode;
};

// A level of the board tests' map with extra entries of its table "GameField".
inline std::string levelText(const std::vector<std::string>& map, const std::string& extra,
                      const std::vector<std::string>& solidity = {}) {
    std::string text = boardtest::levelFromMap(map, R"("Simple_R", "Simple_G", "Simple_B")", solidity);
    const size_t brace = text.find("GameField = {") + std::string("GameField = {").size();
    return text.insert(brace, "\n  " + extra + ",");
}

// One wall in the bottom-left corner, a red pair beside it and a blue pair far from it.
inline const std::vector<std::string> kWallInCorner = {"RRGGBB", "GGBBRR", "RRGGBB", "GGBBRR", "WRRGBB"};

}  // namespace levelplaytest
