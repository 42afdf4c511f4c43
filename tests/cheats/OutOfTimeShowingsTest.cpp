// The window that follows a clock running out ("Out of time!") as the player meets it on a time
// level of the bundled content, three times: one move starts the clock and the window shows when it
// runs out; its "Continue" buys seconds and the clock runs out again; its "End level" gives the
// level up, the fail window's "Replay" and the start window's "Play" begin the level anew, and its
// clock runs out once more. Every showing at rest draws what the first drew where each of the
// window's buttons stands, read back from the frame.
#include <string>
#include <vector>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "dialogs/FailLevelWindow.h"
#include "dialogs/NomovesLevelWindow.h"
#include "support/BoardMoves.h"
#include "support/TesterLevelFixture.h"
#include "support/WindowShowing.h"

namespace outoftimeshowingstest {

constexpr uint32_t kSeed = 5;

class OutOfTimeShowings : public testsupport::TesterLevelFixture {
protected:
    bool until(DialogWindow* window, int state, int frames) {
        for (int i = 0; i < frames && window->getState() != state; ++i)
            step();
        return window->getState() == state;
    }
    // One move on the board at rest starts the clock; frames until it has run out and the window
    // has shown and its widgets' own fade (0.2 s) is over: the window as the player sees it.
    testsupport::Showing moveAndRunOutOfTime(NomovesLevelWindow* window) {
        for (int i = 0; i < 300 && !ready(); ++i)
            step();
        const TK::Point smallest = testsupport::smallestGroup(level->getField());
        EXPECT_GE(smallest.x, 0);
        level->getField()->onCellClicked(smallest, true);
        EXPECT_TRUE(until(window, DialogWindow::SHOWN, 3000)) << "the clock runs out";
        EXPECT_TRUE(window->isTimeLimit()) << "the window says the time is out";
        for (int i = 0; i < 12; ++i)
            step();
        return testsupport::showingOf(*this, window);
    }
};

TEST_F(OutOfTimeShowings, TheWindowDrawsAtEveryShowingWhatItDrewAtTheFirst) {
    ASSERT_NO_FATAL_FAILURE(startLevel("booster_lightning", kSeed));
    GameProperties::getInstance()->getProfile()->setSilver(500);  // enough for more seconds
    NomovesLevelWindow* outOfTime = mode->getNomovesWindow();
    ASSERT_NE(outOfTime, nullptr);
    const testsupport::Showing first = moveAndRunOutOfTime(outOfTime);

    // "Continue": the seconds bought run down in turn.
    ASSERT_NO_FATAL_FAILURE(clickButton(outOfTime->getWidget(), "btnContinue"));
    ASSERT_TRUE(until(outOfTime, DialogWindow::HIDDEN, 600));
    ASSERT_EQ(outOfTime->getResult(), 1) << "seconds were bought";
    testsupport::expectAsFirst(first, moveAndRunOutOfTime(outOfTime), "out of time after seconds bought");

    // "End level", then the fail window's "Replay" and the start window's "Play".
    ASSERT_NO_FATAL_FAILURE(clickButton(outOfTime->getWidget(), "btnEndLevel"));
    FailLevelWindow* fail = mode->getFailWindow();
    ASSERT_TRUE(until(fail, DialogWindow::SHOWN, 600));
    ASSERT_NO_FATAL_FAILURE(clickButton(fail->getWidget(), "btnReplay"));
    PlayLevelWindow* start = mode->getPlayLevelWindow();
    ASSERT_TRUE(until(start, DialogWindow::SHOWN, 3000));
    ASSERT_NO_FATAL_FAILURE(clickButton(start->getWidget(), "btnPlay"));
    ASSERT_TRUE(untilLevelBegins(begun, [this] { step(); })) << "the level begins again";
    level = GameLevel::current();
    testsupport::expectAsFirst(first, moveAndRunOutOfTime(outOfTime), "out of time in the level played again");
    ASSERT_NE(errors, nullptr);
    EXPECT_TRUE(errors->lines.empty()) << ::testing::PrintToString(errors->lines);
}

}  // namespace outoftimeshowingstest
