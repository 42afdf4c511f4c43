// Where the level's own effects show, read back from the frames of the whole game on the bundled
// content: the warning that pulses while five moves or fewer are left, through the tester's
// automatic play (the board's cascades) and when five more moves fly in after "Continue" on the
// out-of-moves window, also with the counter moved elsewhere by the layout, and the end effect's
// banner. The warning glows around the moves counter wherever it stands and nothing of it reaches
// the screen's bottom-right corner; the banner's words read on the board.
#include <algorithm>
#include <string>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "RenderSystem.h"
#include "animationeditor/SceneNode.h"
#include "dialogs/NomovesLevelWindow.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "game_level/MoveWarning.h"
#include "support/BoardMoves.h"
#include "support/FramePixels.h"
#include "support/TesterLevelFixture.h"

#include "EndBannerCheck.h"

namespace leveleffectplacestest {

constexpr uint32_t kSeed = 5;
// The warning's frames are drawn from this many moves left on; the rest of the level is stepped.
constexpr int kDrawnFrom = 6;

struct Box {
    int left, top, right, bottom;
};

// The screen's bottom-right corner, below the booster panel (design pixels): the backdrop alone.
constexpr Box kCorner = {1090, 585, 1280, 720};

// A pixel of a warm, bright colour: the warning's yellow to red, or a chip's.
bool warm(const uint8_t* p) { return p[0] >= 120 && p[0] >= p[2] + 80; }

// The pulse for five moves left is yellow.
bool pulseYellow(const uint8_t* p) { return p[0] >= 200 && p[1] >= 200 && p[2] <= 140; }

class LevelEffectPlaces : public testsupport::TesterLevelFixture {
protected:
    // The frame the device drew last.
    static testsupport::Image lastFrame() {
        const TK::GL::Framebuffer& target = TK::RenderSystem::getInstance()->getFrameTarget();
        return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    }
    int movesLeft() const { return mode->getMoveLimitHelper()->getMovesLeft(); }
    int shownWarning() const { return level->getMoveWarning()->getShownValue(); }
    // The counter's box: the "moves" anchor and the limit window's 160 x 80.
    Box counterBox() const {
        const TK::Vector2<float> at = level->getLayoutPoint("moves").position;
        return {int(at.x), int(at.y), int(at.x) + 160, int(at.y) + 80};
    }

    // One frame: drawn and read back once few moves are left, else only stepped. The corner must
    // show nothing warm; the yellow pixels of the warning for five moves left that show around the
    // counter (and were not there before the warning) are summed up.
    void playFrame() {
        if (movesLeft() > kDrawnFrom && !level->isEffectPlaying()) {
            step();
            return;
        }
        frame(kStep);
        const testsupport::Image image = lastFrame();
        int cornerWarm = 0;
        for (int y = kCorner.top; y < std::min(kCorner.bottom, image.height); ++y)
            for (int x = kCorner.left; x < std::min(kCorner.right, image.width); ++x)
                cornerWarm += warm(image.at(x, y));
        if (cornerWarm > 0 && !cornerShot) {
            cornerShot = true;
            ADD_FAILURE() << cornerWarm << " warm pixels in the bottom-right corner with " << movesLeft()
                          << " moves left (warning " << shownWarning() << "): "
                          << testsupport::writePng(image, testsupport::currentTestName() + ".corner");
        }
        if (shownWarning() == 5 && !beforeFive.rgba.empty()) {
            const Box counter = counterBox();
            const Box near = grown(counter, 40);
            for (int y = near.top; y < near.bottom; ++y)
                for (int x = near.left; x < near.right; ++x)
                    if (pulseYellow(image.at(x, y)) && !pulseYellow(beforeFive.at(x, y))) {
                        ++yellowCount;
                        yellowX += x;
                        yellowY += y;
                        yellowLeft += x < counter.left;
                        yellowRight += x >= counter.right;
                        yellowAbove += y < counter.top;
                        yellowBelow += y >= counter.bottom;
                    }
        } else if (shownWarning() != 5) {
            beforeFive = image;
        }
        // The end effect's banner, read once it has swollen in.
        if (level->isEffectPlaying() && ++effectFrames == 12)
            banner = endbanner::read(*this, level, windowWidth);
    }
    // Whenever the board rests, its smallest group is clicked, while `more` holds; every frame is
    // played as above.
    template <class More>
    void playSmallestGroupsWhile(More&& more) {
        GameField* field = level->getField();
        for (int move = 0; move < 400 && more(); ++move) {
            for (int i = 0; i < 600 && !ready(); ++i)
                playFrame();
            const TK::Point smallest = testsupport::smallestGroup(field);
            if (smallest.x >= 0)
                field->onCellClicked(smallest, true);
            playFrame();
        }
    }
    static Box grown(const Box& b, int by) { return {b.left - by, b.top - by, b.right + by, b.bottom + by}; }

    // The warning's yellow showed on every side of the counter's panel, around its middle.
    void expectHaloAroundCounter() const {
        const Box c = counterBox();
        EXPECT_GT(yellowLeft, 40) << "the warning shows left of the counter";
        EXPECT_GT(yellowRight, 40) << "the warning shows right of the counter";
        EXPECT_GT(yellowAbove, 40) << "the warning shows above the counter";
        EXPECT_GT(yellowBelow, 40) << "the warning shows below the counter";
        const long long count = std::max(yellowCount, 1LL);
        const double x = double(yellowX) / double(count), y = double(yellowY) / double(count);
        EXPECT_NEAR(x, (c.left + c.right) / 2.0, 12.0) << "the warning's middle is the counter's";
        EXPECT_NEAR(y, (c.top + c.bottom) / 2.0, 12.0) << "the warning's middle is the counter's";
    }
    void forgetYellow() { yellowCount = yellowX = yellowY = yellowLeft = yellowRight = yellowAbove = yellowBelow = 0; }

    testsupport::Image beforeFive;
    long long yellowCount = 0, yellowX = 0, yellowY = 0;
    long long yellowLeft = 0, yellowRight = 0, yellowAbove = 0, yellowBelow = 0;
    bool cornerShot = false;
    int effectFrames = 0;
    endbanner::Reading banner;
};

TEST_F(LevelEffectPlaces, TheWarningGlowsAroundTheCounterThroughAutomaticPlayAndTheBannerTheBoard) {
    ASSERT_NO_FATAL_FAILURE(startLevel("booster_comet", kSeed));
    tap(SDL_SCANCODE_A);
    ASSERT_TRUE(mode->isAutoPlay());
    for (int i = 0; i < 6000 && mode->getOutcome() == MainMode::Outcome::kNone; ++i)
        playFrame();
    ASSERT_EQ(mode->getOutcome(), MainMode::Outcome::kWon);
    EXPECT_EQ(movesLeft(), 0) << "the level's own moves played out what was left";
    expectHaloAroundCounter();
    EXPECT_EQ(level->getCurrentEffect(), kEffectWin);
    EXPECT_TRUE(endbanner::readsOnTheBoard(banner)) << "the win's banner";
}

TEST_F(LevelEffectPlaces, TheWarningGlowsAroundTheCounterWhenFiveMoreMovesFlyIn) {
    ASSERT_NO_FATAL_FAILURE(startLevel("booster_comet", kSeed));
    playSmallestGroupsWhile([this] { return !mode->getMoveLimitHelper()->isExhausted(); });
    NomovesLevelWindow* nomoves = mode->getNomovesWindow();
    ASSERT_NE(nomoves, nullptr);
    for (int i = 0; i < 6000 && nomoves->getState() != DialogWindow::SHOWN; ++i)
        playFrame();
    ASSERT_EQ(nomoves->getState(), DialogWindow::SHOWN);
    forgetYellow();  // the pulse of the countdown is not the one looked at
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    profile->setSilver(profile->getSilver() + nomoves->getPrice());
    nomoves->continueClicked();
    for (int i = 0; i < 120 && movesLeft() != 5; ++i)
        playFrame();
    ASSERT_EQ(movesLeft(), 5) << "five more moves flew in";
    for (int i = 0; i < 60; ++i)
        playFrame();
    expectHaloAroundCounter();
}

// The counter stands elsewhere: its anchor moved and the level's interface laid out again, as
// another background places it. The warning comes up around the counter where it now stands.
TEST_F(LevelEffectPlaces, TheWarningGlowsAroundTheCounterWhereverTheLayoutPutsIt) {
    ASSERT_NO_FATAL_FAILURE(startLevel("booster_comet", kSeed));
    AE::ISceneNode* anchor = level->getBackground2()->findNode("@h:moves");
    ASSERT_NE(anchor, nullptr);
    anchor->setPosition(TK::Vector2<float>(40.0f, 580.0f));
    level->getBackground2()->update(0.0f);
    mode->layoutInterface(false);
    ASSERT_EQ(counterBox().top, 580) << "the counter's anchor moved";
    playSmallestGroupsWhile([this] { return movesLeft() > 5; });
    ASSERT_EQ(movesLeft(), 5);
    for (int i = 0; i < 60; ++i)
        playFrame();
    expectHaloAroundCounter();
}

}  // namespace leveleffectplacestest
