// The booster panel as a level helper on a small real board, with plain-node scenes for the panel
// and its buttons: the buttons it builds from the profile, the count and lock nodes, what a click
// does (the tutorial's events, buying, firing, nothing during a lesson), the low-limit hint once
// per level, the enabling by the booster's answer once the board is at rest, and the clock of a
// time level started by a booster.
#include "boardhelpers/BoosterSupport.h"

#include "dialogs/BuyBonusWindow.h"
#include "store/Store.h"
#include "tutorial/TutorialList.h"

namespace hazardtest {
namespace {

using helpertest::hasPlayed;
using helpertest::plainNode;
using helpertest::textNode;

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
        std::string slots;
        for (int i = 0; i < 5; ++i)
            slots += plainNode("#bonus:" + std::to_string(i), {}, plainNode("#lock_icon"));
        addScene(BonusGoldHelper::kScene,
                 helpertest::scene(plainNode("halo", {0, 6}) + slots,
                                   {{"hotspot", "halo", 0, 6}, {"ver", "halo", 0, 0}, {"hor", "halo", 0, 0}}));
        const std::string button = helpertest::scene(
            plainNode("body", {0, 6}, textNode("#count") + plainNode("#plus") + plainNode("#buy") + plainNode("#active")) +
                plainNode("#center"),
            {{"regular", "body", 0, 0}, {"enable", "body", 0, 0}, {"disable", "body", 1, 1}, {"hotspot", "body", 0, 6},
             {"buy", "body", 0, 6}, {"regular>select", "body", 0, 1}, {"select>pressed", "body", 1, 2},
             {"pressed>regular", "body", 2, 0}, {"select>regular", "body", 1, 0}});
        for (const char* key : {"gefest", "afrodita", "zeus", "artemida", "ares"})
            addScene(std::string(key) + "_bonus_button_xml", button);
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

TEST_F(PanelTest, AClickWithNoneHeldOpensTheBuyWindowAndABuyIsAnnouncedToTheTutorial) {
    start(5, 3, boardtest::levelFromMap(kBoard));
    BonusGoldHelper& p = makePanel({3, 0});
    const Reward price = store->boosterPrice(Bonus::kComet);
    profile()->setSilver(price.amount + 5);
    click(Bonus::kComet);
    EXPECT_EQ(tutorial.events, (std::vector<std::string>{"0:0"}));
    BuyBonusWindow* buy = p.getBuyWindow();
    // Without a UI description the window shows at once.
    ASSERT_EQ(buy->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(buy->getBonus(), Bonus::kComet);
    EXPECT_EQ(buy->getOriginName(), "bonus1");
    EXPECT_TRUE(level->isInputLocked());
    buy->buyClicked();
    EXPECT_EQ(buy->getResult(), 1);
    EXPECT_EQ(tutorial.events, (std::vector<std::string>{"0:0", "0:1"}));
    EXPECT_TRUE(hasPlayed(p.getButtonNode(Bonus::kComet), "buy"));
    EXPECT_FALSE(level->isInputLocked());
    EXPECT_EQ(profile()->getBoosterCount(Bonus::kComet), 1);
    EXPECT_EQ(profile()->getSilver(), 5);
    EXPECT_TRUE(enabled(1, "#count"));
    // Closed without buying: no event.
    click(Bonus::kArrow);
    buy->closeClicked();
    EXPECT_EQ(tutorial.events.back(), "3:0");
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
    EXPECT_EQ(p.getBuyWindow()->getState(), DialogWindow::HIDDEN);
    // Locked input: a click is reported and does nothing else.
    click(Bonus::kLight);
    EXPECT_EQ(tutorial.events.back(), "2:0");
    EXPECT_EQ(p.getBuyWindow()->getState(), DialogWindow::HIDDEN);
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
