// The booster lesson played in the whole game application on the bundled content: the first arrow
// booster on the course's seventh level. The window points at the arrow's button, the button's
// click hides it, the price is given once and remembered in the profile, the buy window opens
// without its close button, the purchase brings the second window, whose button click fires the
// arrow and ends the lesson; a profile that was given the price before, or holds an arrow, skips
// the lesson. A buy window opened by the arrow's own click before the level began holds the lesson
// back until it is closed.
#include <string>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "SaveStream.h"
#include "dialogs/BuyBonusWindow.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "lessons/LessonSession.h"
#include "modes/MainMode.h"
#include "store/Store.h"
#include "tutorial/BonusTutorialLesson.h"

using namespace lessontest;

namespace {

class BonusLessonInLevel : public LessonSession {
public:
    void SetUp() override {
        LessonSession::SetUp();
        ASSERT_NO_FATAL_FAILURE(startGame());
        booster = sequence("tutorial_booster_lua");
        ASSERT_NE(booster, nullptr);
        lesson = dynamic_cast<BonusTutorialLesson*>(booster->getCurrentLesson());
        ASSERT_NE(lesson, nullptr);
        ASSERT_EQ(lesson->getBonusType(), Bonus::kArrow);
        profile = GameProperties::getInstance()->getProfile();
        // Won the sixth level: the arrow is unlocked.
        profile->unlockBooster(Bonus::kArrow);
    }
    // The seventh level, with its booster panel.
    void playSeventh() {
        ASSERT_NO_FATAL_FAILURE(playLevel(1, 2));
        panel = BonusTutorialLesson::panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_GE(panel->findSlot(Bonus::kArrow), 0);
    }
    void clickArrow() { clickBooster(Bonus::kArrow); }
    void clickBooster(int32_t type) {
        const TK::Vector2<float> centre = panel->getButtonCenter(type);
        clickAt(int(centre.x), int(centre.y));
        mouse(SDL_MOUSEMOTION, 5, 5);  // away, so that the button goes back to regular
    }
    // The buy window's Buy, then frames until the lesson points at the button to fire it.
    void buyInTheOpenWindow() {
        click(mode->getBoosterBuyWindow(), "btnBuy");
        for (int i = 0; i < 600 && lesson->getPhase() != BonusTutorialLesson::kPointToUse; ++i)
            step();
        ASSERT_EQ(lesson->getPhase(), BonusTutorialLesson::kPointToUse);
    }
    // The seventh level played, and the arrow clicked while the board's chips still fall in: the buy
    // window opens with its close button, before the level has begun and its lesson could show.
    // Then frames until the level has begun under the window: the lesson waits.
    BuyBonusWindow* openBuyWindowBeforeTheLevelBegins(int32_t type = Bonus::kArrow) {
        profile->unlockBooster(uint32_t(type));
        EXPECT_TRUE(mode->playLevel(0, 1, 2));
        for (int i = 0; i < 600 && !(GameLevel::current() && currentState() == GameLevel::kStateName &&
                                     GameLevel::current()->getField() && !GameLevel::current()->isInputLocked() &&
                                     !GameLevel::current()->isFading() && BonusTutorialLesson::panel());
             ++i)
            step();
        level = GameLevel::current();
        panel = BonusTutorialLesson::panel();
        if (!panel || mode->isLevelBegun()) {
            ADD_FAILURE() << "no panel before the level began";
            return nullptr;
        }
        clickBooster(type);
        BuyBonusWindow* buy = mode->getBoosterBuyWindow();
        if (!buy || !until(buy, DialogWindow::SHOWN)) {
            ADD_FAILURE() << "the booster's click opened no buy window";
            return nullptr;
        }
        EXPECT_EQ(buy->getBonus(), type);
        EXPECT_FALSE(buy->isCloseHidden());
        for (int i = 0; i < 600 && !(mode->isLevelBegun() && mode->getLimitHelper()->getState() == 2); ++i)
            step();
        EXPECT_TRUE(mode->isLevelBegun());
        steps(60);
        EXPECT_EQ(lesson->getState(), TutorialLesson::WAITING) << "the lesson showed over the buy window";
        EXPECT_EQ(lesson->getWindow(), nullptr);
        return buy;
    }
    std::unique_ptr<PlayerProfile> savedProfile() {
        const std::vector<uint8_t> block = savedProfileBlock("profile");
        SaveReader in(block);
        auto saved = std::make_unique<PlayerProfile>();
        EXPECT_TRUE(saved->read(in));
        return saved;
    }

    TutorialSequence* booster = nullptr;
    BonusTutorialLesson* lesson = nullptr;
    PlayerProfile* profile = nullptr;
    BonusGoldHelper* panel = nullptr;
};

TEST_F(BonusLessonInLevel, TheFirstArrowIsGivenBoughtAndFiredThroughTheLessonsTwoWindows) {
    const int32_t silver = profile->getSilver();
    const Reward price = Store::getInstance()->boosterPrice(Bonus::kArrow);
    ASSERT_EQ(price.currency, 1);
    ASSERT_NO_FATAL_FAILURE(playSeventh());

    // The first window points at the arrow's button; board clicks are held back while it shows.
    ASSERT_EQ(lesson->getState(), TutorialLesson::SHOWING);
    ASSERT_NE(lesson->getWindow(), nullptr);
    EXPECT_EQ(lesson->getWindow()->getTarget(), panel->getButtonCenter(Bonus::kArrow));
    EXPECT_TRUE(TutorialList::getInstance()->isLessonActive());
    steps(30);
    EXPECT_FALSE(TutorialList::getInstance()->isClickAllowed(TK::Point(8, 8)));

    // The button's click hides the window; the price is given once, remembered and saved, and the
    // buy window opens without its close button.
    clickArrow();
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(lesson));
    EXPECT_EQ(lesson->getPhase(), BonusTutorialLesson::kBuying);
    EXPECT_EQ(lesson->getState(), TutorialLesson::SHOWING) << "the panel still leaves the buying to the lesson";
    EXPECT_EQ(profile->getSilver(), silver + price.amount);
    EXPECT_TRUE(profile->hasMarker("MoneyHasBeenIssued:artemoda"));
    const std::unique_ptr<PlayerProfile> granted = savedProfile();
    EXPECT_EQ(granted->getSilver(), silver + price.amount);
    EXPECT_TRUE(granted->hasMarker("MoneyHasBeenIssued:artemoda"));
    BuyBonusWindow* buy = mode->getBoosterBuyWindow();
    for (int i = 0; i < 600 && buy->getState() != DialogWindow::SHOWN; ++i)
        step();
    ASSERT_EQ(buy->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(buy->getBonus(), Bonus::kArrow);
    EXPECT_TRUE(buy->isCloseHidden());

    // Buying brings the second window at the button.
    ASSERT_NO_FATAL_FAILURE(buyInTheOpenWindow());
    EXPECT_EQ(profile->getSilver(), silver) << "the given price paid for it";
    EXPECT_EQ(profile->getBoosterCount(Bonus::kArrow), 1);
    EXPECT_EQ(profile->getBoosterPurchase(Bonus::kArrow).count, 1) << "the purchase count starts again";
    ASSERT_NE(lesson->getWindow(), nullptr);
    EXPECT_EQ(lesson->getWindow()->getTarget(), panel->getButtonCenter(Bonus::kArrow));

    // The button's click fires the arrow through the lesson and ends it.
    steps(30);
    untilSettled();
    clickArrow();
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(lesson));
    EXPECT_EQ(lesson->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(lesson->getPhase(), BonusTutorialLesson::kUsed);
    EXPECT_EQ(profile->getBoosterCount(Bonus::kArrow), 0) << "the arrow was fired";
    EXPECT_TRUE(booster->isComplete());
    EXPECT_FALSE(TutorialList::getInstance()->isLessonActive());
    EXPECT_EQ(savedPlace("tutorial_booster_lua"), 1);
    EXPECT_EQ(savedProfile()->getBoosterCount(Bonus::kArrow), 0);
}

// The parameter is the booster clicked before the level begins: the lesson's own or another.
class EarlyBuyWindow : public BonusLessonInLevel, public ::testing::WithParamInterface<int32_t> {};

TEST_P(EarlyBuyWindow, ABoosterClickedBeforeTheLevelBeginsOpensItsBuyWindowAndTheLessonWaitsForItsClose) {
    const int32_t silver = profile->getSilver();
    const Reward price = Store::getInstance()->boosterPrice(Bonus::kArrow);
    ASSERT_EQ(price.currency, 1);
    BuyBonusWindow* buy = nullptr;
    ASSERT_NO_FATAL_FAILURE(buy = openBuyWindowBeforeTheLevelBegins(GetParam()));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(profile->getSilver(), silver);

    // The window's close button closes it; then the lesson shows at the arrow.
    ASSERT_NO_FATAL_FAILURE(clickButton(buy, "btnClose"));
    ASSERT_TRUE(until(buy, DialogWindow::HIDDEN));
    for (int i = 0; i < 120 && !(lesson->getWindow() && lesson->getWindow()->isFullyShown()); ++i)
        step();
    ASSERT_EQ(lesson->getState(), TutorialLesson::SHOWING);
    ASSERT_NE(lesson->getWindow(), nullptr);
    ASSERT_TRUE(lesson->getWindow()->isFullyShown());
    EXPECT_EQ(lesson->getPhase(), BonusTutorialLesson::kPointToBuy);
    EXPECT_EQ(lesson->getWindow()->getTarget(), panel->getButtonCenter(Bonus::kArrow));

    // The arrow's click it asks for: the price given once, the buy window without its close
    // button, the purchase, the second window, the arrow fired.
    steps(30);
    clickArrow();
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(lesson));
    EXPECT_EQ(lesson->getPhase(), BonusTutorialLesson::kBuying);
    EXPECT_EQ(profile->getSilver(), silver + price.amount);
    ASSERT_TRUE(until(buy, DialogWindow::SHOWN));
    EXPECT_TRUE(buy->isCloseHidden());
    ASSERT_NO_FATAL_FAILURE(buyInTheOpenWindow());
    EXPECT_EQ(profile->getSilver(), silver) << "the price was given once and paid";
    steps(30);
    untilSettled();
    clickArrow();
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(lesson));
    EXPECT_EQ(lesson->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(profile->getBoosterCount(Bonus::kArrow), 0) << "the arrow was fired";
    EXPECT_EQ(profile->getSilver(), silver);
}

INSTANTIATE_TEST_SUITE_P(Boosters, EarlyBuyWindow, ::testing::Values(Bonus::kArrow, Bonus::kComet),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == Bonus::kArrow ? std::string("Arrow") : std::string("Comet");
                         });

TEST_F(BonusLessonInLevel, AnArrowBoughtBeforeTheLevelBeginsEndsTheLessonOnceItsWindowClosesWithNoPriceGiven) {
    const int32_t silver = profile->getSilver();
    const Reward price = Store::getInstance()->boosterPrice(Bonus::kArrow);
    ASSERT_GE(silver, price.amount);
    BuyBonusWindow* buy = nullptr;
    ASSERT_NO_FATAL_FAILURE(buy = openBuyWindowBeforeTheLevelBegins());
    ASSERT_NE(buy, nullptr);
    click(buy, "btnBuy");
    ASSERT_TRUE(until(buy, DialogWindow::HIDDEN));
    steps(30);
    EXPECT_EQ(lesson->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(lesson->getWindow(), nullptr);
    EXPECT_TRUE(booster->isComplete());
    EXPECT_FALSE(TutorialList::getInstance()->isLessonActive());
    EXPECT_FALSE(profile->hasMarker("MoneyHasBeenIssued:artemoda"));
    EXPECT_EQ(profile->getSilver(), silver - price.amount) << "the player's own silver paid, nothing given";
    EXPECT_EQ(profile->getBoosterCount(Bonus::kArrow), 1);
}

TEST_F(BonusLessonInLevel, AnArrowHeldOrAPriceGivenBeforeEndsTheLessonWithoutShowing) {
    // Cases in order on one profile: first one arrow held, then none held but the marker set.
    for (const char* name : {"an arrow held", "price given before"}) {
        SCOPED_TRACE(name);
        booster->restart();
        if (name[0] == 'a') {
            profile->changeBoosterCount(Bonus::kArrow, true);
        } else {
            profile->changeBoosterCount(Bonus::kArrow, false);
            profile->setMarker("MoneyHasBeenIssued:artemoda", "true");
        }
        const int32_t silver = profile->getSilver();
        ASSERT_NO_FATAL_FAILURE(playSeventh());
        EXPECT_EQ(lesson->getState(), TutorialLesson::FINISHED);
        EXPECT_EQ(lesson->getWindow(), nullptr);
        EXPECT_TRUE(booster->isComplete());
        EXPECT_EQ(profile->getSilver(), silver);
        EXPECT_FALSE(TutorialList::getInstance()->isLessonActive());
    }
}

}  // namespace
