// The booster panel as a level helper on a small real board, with plain-node scenes for the panel
// and its buttons: the buttons it builds from the profile, the count and lock nodes, what a click
// does (the tutorial's events, the offer to buy and its end, firing, nothing during a lesson), the
// low-limit hint once per level, the enabling by the booster's answer once the board is at rest,
// and the clock of a time level started by a booster. The buy window is the mode's (levelplay).
#include "boardhelpers/BoosterSupport.h"

#include "game_helpers/BoosterPanelListener.h"
#include "store/Store.h"
#include "tutorial/TutorialList.h"

namespace hazardtest {
namespace {

using helpertest::hasPlayed;

// Hears the panel's events as "type:state" and may pretend a lesson is showing.
class RecordingTutorial : public TutorialList {
public:
    bool postEvent(GameEvent* event) override {
        if (auto* bonus = dynamic_cast<BonusEvent*>(event))
            events.push_back(std::to_string(bonus->getBonusType()) + ":" + std::to_string(bonus->getState()));
        delete event;
        return true;
    }
    bool isLessonActive() const override { return lesson; }
    std::vector<std::string> events;
    bool lesson = false;
};

// Sells boosters the way the game's mode does, without its window: records the offers ("type
// origin", " no close" when the close button is hidden) and whether it shows them.
class RecordingShop : public BoosterPanelListener {
public:
    bool onBoosterOffered(int32_t type, const std::string& origin, const TK::Vector2<float>& point,
                          bool hideClose) override {
        offers.push_back(std::to_string(type) + " " + origin + (hideClose ? " no close" : ""));
        points.push_back(point);
        return shows;
    }
    std::vector<std::string> offers;
    std::vector<TK::Vector2<float>> points;
    bool shows = true;
};

// A move limit whose lowness the test sets (no interface: its missing scenes are only logged).
class StubLimit : public MoveLimitHelper {
public:
    StubLimit() : MoveLimitHelper("none_ui", "None", 10, 0.5f) {}
    bool isLow() const override { return low; }
    bool low = false;
};

class PanelTest : public BoosterFixture {
protected:
    void SetUp() override {
        BoosterFixture::SetUp();
        addScene(BonusGoldHelper::kScene, helpertest::boosterPanelScene());
        for (const std::string& name : helpertest::boosterButtonSceneNames())
            addScene(name, helpertest::boosterButtonScene());
        store = std::make_unique<Store>();
    }
    void TearDown() override {
        mode.wholePanel = nullptr;
        mode.limit = nullptr;
        panel.reset();
        limit.reset();
        store.reset();
        BoosterFixture::TearDown();
    }
    // The panel of the level, built for the profile's unlocked boosters.
    BonusGoldHelper& makePanel(std::initializer_list<uint32_t> unlocked) {
        for (uint32_t type : unlocked)
            profile()->unlockBooster(type);
        panel = std::make_unique<BonusGoldHelper>(nullptr);
        panel->setListener(&shop);
        level->addHelper(panel.get());
        mode.wholePanel = panel.get();
        panel->reset();
        return *panel;
    }
    PlayerProfile* profile() { return properties->getProfile(); }
    bool enabled(int slot, const char* node) {
        AE::ISceneNode* slotNode = panel->getScene()->findNode("#bonus:" + std::to_string(slot));
        AE::ISceneNode* n = slotNode ? slotNode->findNode(node) : nullptr;
        return n && n->isEnabled();
    }
    void click(int32_t type) { panel->onButtonClicked(panel->getButton(panel->findSlot(type))); }

    RecordingTutorial tutorial;
    RecordingShop shop;
    std::unique_ptr<Store> store;
    std::unique_ptr<BonusGoldHelper> panel;
    std::unique_ptr<LimitHelper> limit;
};

const std::vector<std::string> kBoard = {"RGBRG", "GBRGB", "BRGBR"};

TEST_F(PanelTest, ButtonsFollowTheUnlockedListAndUnknownTypesAreLeftOut) {
    start(5, 3, boardtest::levelFromMap(kBoard));
    BonusGoldHelper& p = makePanel({3, 0, 7});
    ASSERT_EQ(p.getFilledSlots(), 2);
    EXPECT_EQ(p.getBooster(0)->type(), Bonus::kArrow);
    EXPECT_EQ(p.getBooster(1)->type(), Bonus::kComet);
    EXPECT_EQ(p.getBooster(2), nullptr);
    EXPECT_EQ(p.findSlot(Bonus::kLight), -1);
    EXPECT_EQ(p.getButtonNode(Bonus::kLight), nullptr);
    EXPECT_EQ(p.getButtonCenter(Bonus::kLight), TK::Vector2<float>());
    EXPECT_EQ(p.getButtonNode(Bonus::kComet)->getName(), "#bonus_root");
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(enabled(slot, "#lock_icon"), slot >= 2) << slot;
    // None held: the plus and buy marks; two held: the count.
    EXPECT_TRUE(enabled(0, "#plus") && enabled(0, "#buy"));
    EXPECT_FALSE(enabled(0, "#count") || enabled(0, "#active"));
    profile()->changeBoosterCount(Bonus::kComet, true);
    profile()->changeBoosterCount(Bonus::kComet, true);
    p.refresh();
    EXPECT_TRUE(enabled(1, "#count") && enabled(1, "#active"));
    EXPECT_FALSE(enabled(1, "#plus") || enabled(1, "#buy"));
    EXPECT_EQ(helpertest::textOf(p.getButtonNode(Bonus::kComet)->findNode("#count")), "2");
    // A new level rebuilds the buttons without leaving the old ones behind.
    p.reset();
    EXPECT_EQ(p.getFilledSlots(), 2);
    EXPECT_EQ(p.getScene()->findNode("#bonus:0")->getChildCount(), 2) << "the lock icon and one button";
}

TEST_F(PanelTest, AClickWithNoneHeldOffersTheBoosterAndTheOffersEndIsAnnouncedToTheTutorial) {
    start(5, 3, boardtest::levelFromMap(kBoard));
    BonusGoldHelper& p = makePanel({3, 0});
    click(Bonus::kComet);
    EXPECT_EQ(tutorial.events, (std::vector<std::string>{"0:0"}));
    EXPECT_EQ(shop.offers, (std::vector<std::string>{"0 bonus1"}));
    EXPECT_EQ(shop.points.back(), p.getButtonCenter(Bonus::kComet));
    EXPECT_TRUE(level->isInputLocked()) << "held until the offer ends";
    // Bought: the seller has delivered the booster.
    profile()->changeBoosterCount(Bonus::kComet, true);
    p.purchaseEnded(Bonus::kComet, true);
    EXPECT_EQ(tutorial.events, (std::vector<std::string>{"0:0", "0:1"}));
    EXPECT_TRUE(hasPlayed(p.getButtonNode(Bonus::kComet), "buy"));
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_TRUE(enabled(1, "#count"));
    // Closed without buying: no event, no purchase played.
    click(Bonus::kArrow);
    EXPECT_TRUE(level->isInputLocked());
    p.purchaseEnded(Bonus::kArrow, false);
    EXPECT_EQ(tutorial.events.back(), "3:0");
    EXPECT_FALSE(hasPlayed(p.getButtonNode(Bonus::kArrow), "buy"));
    EXPECT_FALSE(level->isInputLocked());
    // The lesson's offer hides the close button.
    p.openBuyWindow(Bonus::kArrow);
    EXPECT_EQ(shop.offers.back(), "3 bonus0 no close");
    p.purchaseEnded(Bonus::kArrow, false);
    // An offer the seller does not show holds nothing.
    shop.shows = false;
    click(Bonus::kArrow);
    EXPECT_EQ(shop.offers.size(), 4u);
    EXPECT_FALSE(level->isInputLocked());
}

TEST_F(PanelTest, AClickDuringALessonIsOnlyReportedAndOneHeldIsFiredOtherwise) {
    start(5, 3, boardtest::levelFromMap(kBoard));
    BonusGoldHelper& p = makePanel({2});
    profile()->changeBoosterCount(Bonus::kLight, true);
    tutorial.lesson = true;
    click(Bonus::kLight);
    EXPECT_EQ(tutorial.events, (std::vector<std::string>{"2:2"}));
    EXPECT_EQ(profile()->getBoosterCount(Bonus::kLight), 1);
    EXPECT_FALSE(level->isInputLocked());
    tutorial.lesson = false;
    click(Bonus::kLight);
    EXPECT_EQ(tutorial.events.size(), 2u);
    EXPECT_EQ(profile()->getBoosterCount(Bonus::kLight), 0);
    EXPECT_TRUE(level->isInputLocked());
    EXPECT_FALSE(p.isEnabled());
    EXPECT_TRUE(shop.offers.empty());
    // Locked input: a click is reported and does nothing else.
    click(Bonus::kLight);
    EXPECT_EQ(tutorial.events.back(), "2:0");
    EXPECT_TRUE(shop.offers.empty());
}

TEST_F(PanelTest, TheLowLimitHintPlaysOncePerLevel) {
    start(5, 3, boardtest::levelFromMap(kBoard));
    auto* stub = new StubLimit();
    limit.reset(stub);
    mode.limit = stub;
    BonusGoldHelper& p = makePanel({0, 1});
    frameCount(3);
    EXPECT_FALSE(p.isHintShown());
    stub->low = true;
    frame();
    EXPECT_TRUE(p.isHintShown());
    EXPECT_TRUE(hasPlayed(p.getScene(), "hotspot"));
    EXPECT_TRUE(hasPlayed(p.getButtonNode(Bonus::kGroup), "hotspot"));
    p.getScene()->stopMarker("hotspot", true);
    frame();
    EXPECT_FALSE(hasPlayed(p.getScene(), "hotspot")) << "once per level";
    p.reset();
    EXPECT_FALSE(p.isHintShown());
}

TEST_F(PanelTest, TheDetonateButtonIsEnabledOnlyWhileABonusChipIsOnTheBoard) {
    start(5, 3, levelWith(kBoard, {R"({ Type = "Bomb_R", PosX = 2, PosY = 2 })"}));
    BonusGoldHelper& p = makePanel({4});
    profile()->changeBoosterCount(Bonus::kDetonate, true);
    p.refresh();
    BoosterButton* button = p.getButton(0);
    frameCount(3);
    EXPECT_TRUE(button->isEnabled());
    // The bomb goes off; once the board has come to rest the button is disabled.
    field->destroyChip(chipAt(2, 2), true, false);
    untilStill();
    frameCount(2);
    EXPECT_FALSE(button->isEnabled()) << boardtest::picture(*field);
}

TEST_F(PanelTest, OnATimeLevelTheFirstBoosterStartsTheClock) {
    start(5, 3, boardtest::levelFromMap(kBoard));
    auto* timer = new TimerHelper("none_ui", "None", 30.0f, 1.0f);
    limit.reset(timer);
    mode.limit = timer;
    BonusGoldHelper& p = makePanel({2});
    profile()->changeBoosterCount(Bonus::kLight, true);
    EXPECT_FALSE(timer->isClockRunning());
    p.activateBooster(Bonus::kLight);
    EXPECT_TRUE(timer->isClockRunning());
    EXPECT_EQ(profile()->getBoosterCount(Bonus::kLight), 0);
}

}  // namespace
}  // namespace hazardtest
