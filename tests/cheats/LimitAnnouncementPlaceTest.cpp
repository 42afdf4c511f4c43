// The card that announces a level's moves or time as the level starts, before it flies to the
// counter, as the player sees it in the whole game on the bundled levels: read back from the frame
// (the frame drawn with and without it), it stands in the middle of the board as the level draws
// it, inside it. Full screen at 1920 x 1080 and 1366 x 768, on boards of two shapes.
#include <cstdlib>
#include <string>

#include "animationeditor/SceneNode.h"
#include "game_helpers/LimitHelper.h"
#include "support/TesterLevelFixture.h"

#include "EndBannerCheck.h"

namespace limitannouncementplacetest {

constexpr uint32_t kSeed = 5;

using endbanner::Display;

class LimitAnnouncementPlace : public testsupport::TesterLevelFixture, public ::testing::WithParamInterface<Display> {
protected:
    void SetUp() override {
        windowWidth = GetParam().width;
        windowHeight = GetParam().height;
        TesterLevelFixture::SetUp();
    }
};

TEST_P(LimitAnnouncementPlace, TheCardStandsInTheMiddleOfTheBoardAsItIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(startLevel(GetParam().level, kSeed, &TesterLevelFixture::announcing));
    LimitHelper* limit = mode->getLimitHelper();
    // The card has grown in and holds (from 0.4 s of its 0.8 s on).
    for (int i = 0; i < 14; ++i)
        step();
    ASSERT_EQ(limit->getState(), 0) << "the card still holds";
    const testsupport::DrawnRect card = drawnRect(limit->getPreview());
    const testsupport::DrawnRect board = endbanner::boardOnFrame(level);
    ASSERT_FALSE(card.empty()) << "the card is drawn";
    EXPECT_TRUE(board.holds(card)) << "the card at " << card.text() << " lies on the board at " << board.text();
    // Centred to a few pixels of the frame (the card's soft edge).
    EXPECT_LE(std::abs((card.left + card.right) - (board.left + board.right)), 6)
        << "the card at " << card.text() << " is centred across the board at " << board.text();
    EXPECT_LE(std::abs((card.top + card.bottom) - (board.top + board.bottom)), 6)
        << "the card at " << card.text() << " is centred down the board at " << board.text();
    if (HasFailure())
        testsupport::writePng(renderedFrame(), testsupport::currentTestName());
    ASSERT_NE(errors, nullptr);
    EXPECT_TRUE(errors->lines.empty()) << ::testing::PrintToString(errors->lines);
}

INSTANTIATE_TEST_SUITE_P(Displays, LimitAnnouncementPlace,
                         ::testing::Values(Display{1920, 1080, "course_01"}, Display{1920, 1080, "course_02"},
                                           Display{1366, 768, "course_01"}, Display{1366, 768, "course_02"}),
                         endbanner::displayName);

}  // namespace limitannouncementplacetest
