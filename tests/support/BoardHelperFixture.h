#pragma once
// A board in a real level state for the tests of the helpers that watch it: the level tests' level
// state (level/LevelTestSupport.h) started on a board of the test's own size, chip prototypes and
// level, with a mode of the test's that records what the board tells it, and the board driven frame
// by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameField.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TaskManager.h"
#include "level/LevelTestSupport.h"

namespace testsupport {

class BoardHelperFixture : public leveltest::LevelFixture {
protected:
    static constexpr float kFrame = 0.016f;

    // A level state whose board holds the level, at rest after its fade-in, the mode's calls so
    // far forgotten. With chipLooks the chips read their looks (a sprite manager exists while they
    // are made, and goes before the board is made without one).
    void startBoard(leveltest::RecordingMode& mode, int width, int height, const std::string& levelText,
                    const std::string& prototypes, bool chipLooks = false);

    // One frame of the level state: helpers in priority order, the board and its effects.
    void frame(float dt = kFrame) { LevelFixture::frame(dt); }
    void frameCount(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }
    void click(int x, int y) { field->onCellClicked(TK::Point(x, y), true); }
    Chip* chipAt(int x, int y) const {
        Cell* cell = field->getCell(x, y);
        return cell ? cell->chip : nullptr;
    }
    // Frames until the board is still and no task waits (at most the given number).
    void untilStill(int limit = 600);

    std::unique_ptr<TK::SpriteManager<TK::Sprite>> spriteManager;
    GameField* field = nullptr;
};

}  // namespace testsupport
