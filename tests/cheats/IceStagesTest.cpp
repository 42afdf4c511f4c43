// Ice on the bundled ice level, played with the mouse in the running game: the spread from an ice
// block freezes the chips next to it one stage per move (1, 2, 3), and every group the player then
// destroys next to a fully frozen chip takes one stage of its ice off (3, 2, 1, a plain chip).
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "InputManager.h"
#include "platform/Events.h"
#include "support/BoardMoves.h"
#include "support/ScriptedInput.h"
#include "support/TesterLevelFixture.h"

namespace icestagestest {

constexpr uint32_t kSeed = 20261215;

// The ice stage of a chip: 0 none, 1..3 IceChip1..3.
int frost(const Chip* chip) {
    for (int stage = 3; stage >= 1; --stage)
        if (chip->hasBehaviorType(BT_ICE_CHIP1 + stage - 1))
            return stage;
    return 0;
}

bool hasIce(const Chip* chip) { return chip && (chip->hasBehaviorType(BT_ICE) || frost(chip) > 0); }

int distance(const TK::Point& a, const TK::Point& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

class IceStages : public testsupport::TesterLevelFixture {
protected:
    Chip* chipAt(const TK::Point& p) const {
        Cell* cell = level->getField()->getCell(p.x, p.y);
        return cell ? cell->chip : nullptr;
    }
    // A press and release of the left button over the cell's centre on screen, then frames until
    // the board rests.
    void clickCell(const TK::Point& cell) {
        GameField* field = level->getField();
        const float size = float(field->getCellSize());
        const TK::Vector2<float> origin = level->getRenderer()->getOrigin();
        const int x = int(origin.x + (float(cell.x) + 0.5f) * size);
        const int y = int(origin.y + (float(cell.y) + 0.5f) * size);
        for (const SDL_Event& event : {testsupport::mouseMotionEvent(x, y),
                                       testsupport::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y),
                                       testsupport::mouseButtonEvent(SDL_MOUSEBUTTONUP, x, y)}) {
            TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
            step();
        }
        for (int i = 0; i < 600 && !ready(); ++i)
            step();
        ASSERT_TRUE(ready());
    }
    // A group of the board none of whose cells lies within two cells of the ice block or next to
    // a chip with ice: destroying it neither hits nor moves the chips the test watches.
    bool farGroup(const TK::Point& ice, testsupport::BoardGroup* found) {
        for (const testsupport::BoardGroup& group : testsupport::findGroups(level->getField())) {
            bool far = true;
            for (const TK::Point& c : group.cells) {
                far = far && distance(c, ice) > 2;
                for (const TK::Point& n : {TK::Point(c.x + 1, c.y), TK::Point(c.x - 1, c.y), TK::Point(c.x, c.y + 1),
                                           TK::Point(c.x, c.y - 1)})
                    far = far && !hasIce(chipAt(n));
            }
            if (far) {
                *found = group;
                return true;
            }
        }
        return false;
    }
    // A group with a cell next to the given cell.
    bool groupNextTo(const TK::Point& cell, testsupport::BoardGroup* found) {
        for (const testsupport::BoardGroup& group : testsupport::findGroups(level->getField()))
            for (const TK::Point& c : group.cells)
                if (distance(c, cell) == 1) {
                    *found = group;
                    found->at = c;
                    return true;
                }
        return false;
    }
};

TEST_F(IceStages, SpreadFreezesStageByStageAndEachHitTakesOneStageOff) {
    ASSERT_NO_FATAL_FAILURE(startLevel("bonus_ice", kSeed));
    const TK::Point ice(8, 8);
    ASSERT_TRUE(chipAt(ice) && chipAt(ice)->hasBehaviorType(BT_ICE));
    const TK::Point around[4] = {{9, 8}, {7, 8}, {8, 9}, {8, 7}};

    // Three moves away from the ice: its four neighbours freeze one stage per move.
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE("spread " + std::to_string(stage));
        testsupport::BoardGroup group;
        ASSERT_TRUE(farGroup(ice, &group));
        ASSERT_NO_FATAL_FAILURE(clickCell(group.at));
        for (const TK::Point& p : around) {
            ASSERT_NE(chipAt(p), nullptr);
            EXPECT_EQ(frost(chipAt(p)), stage) << p.x << "," << p.y;
            EXPECT_TRUE(chipAt(p)->hasBehaviorType(BT_SIMPLE));
        }
    }

    // A fully frozen neighbour with a group beside it: each group destroyed there takes one stage.
    TK::Point target(-1, -1);
    testsupport::BoardGroup group;
    for (const TK::Point& p : around)
        if (target.x < 0 && groupNextTo(p, &group))
            target = p;
    ASSERT_GE(target.x, 0) << "no group next to a frozen neighbour of the ice";
    Chip* frozen = chipAt(target);
    for (int stage = 2; stage >= 0; --stage) {
        SCOPED_TRACE("hit down to stage " + std::to_string(stage));
        if (stage < 2) {
            ASSERT_TRUE(groupNextTo(target, &group)) << "no group next to the frozen chip";
        }
        ASSERT_NO_FATAL_FAILURE(clickCell(group.at));
        ASSERT_EQ(chipAt(target), frozen) << "the frozen chip stays in its cell";
        EXPECT_FALSE(frozen->destroyed);
        EXPECT_EQ(frost(frozen), stage);
        EXPECT_TRUE(frozen->hasBehaviorType(BT_SIMPLE));
    }
    EXPECT_TRUE(errors->lines.empty()) << ::testing::PrintToString(errors->lines);
}

}  // namespace icestagestest
