// What the main menu's and the map's faces, panels and bars hold stands in their middle, read from
// the frame at full screen on displays of 1920 x 1080 and 1366 x 768: the ink of the held group
// (drawn with and without it) against the drawing of what holds it. The menu's title on its plate;
// the gate's star and count on its wooden bar; the goals of a level's start window and of its
// no-moves window in the middle of the window, one goal alone or two as a pair, each text level
// with its picture; every button's caption on its face.
#include "MapTestSupport.h"
#include "PlayerProfile.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/NomovesLevelWindow.h"
#include "support/CentredLabels.h"
#include "support/HeldContent.h"

using namespace maptest;

namespace heldgroups {

using testsupport::Held;
using testsupport::nodesSwitch;

class HeldGroups : public MapApplication, public ::testing::WithParamInterface<TK::Point> {
public:
    void SetUp() override {
        MapApplication::SetUp();
        windowWidth = GetParam().x;
        windowHeight = GetParam().y;
    }

    // The frame written once when the test has failed.
    void writeOnFailure(const std::string& what) {
        if (HasFailure() && !wrote) {
            wrote = true;
            testsupport::writePng(renderedFrame(), testsupport::currentTestName() + "." + what);
        }
    }

    bool wrote = false;
};

// The title "Pelloran" stands in the middle of its plate, once the title has come down.
TEST_P(HeldGroups, TheMenusTitleStandsInTheMiddleOfItsPlate) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    steps(20);
    AE::ISceneNode* scene = menu()->getScene();
    ASSERT_NE(scene, nullptr);
    testsupport::expectHeldInTheMiddle(*this, {"the title on its plate", nodesSwitch({scene->findNode("plate")}),
                                               nodesSwitch({scene->findNode("name")})});
    writeOnFailure("menu");
    expectNoLoggedError();
}

// The gate's star and its count stand together in the middle of the gate's wooden bar, on every
// gate of the map.
TEST_P(HeldGroups, TheGatesStarAndCountStandInTheMiddleOfItsBar) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    int checked = 0;
    for (const auto& part : map()->getParts()) {
        AE::ISceneNode* blocker = part.blocker;
        if (!blocker)
            continue;
        SCOPED_TRACE("the gate of part " + std::to_string(checked + 1));
        centreOn(blocker);
        // The gate picture's wooden bar (tools/map_art): rows 40 to 57 of its 96, columns 20 to
        // 107 of its 128, on the frame (the camera's place taken off).
        const SceneArea gate = spriteArea(blocker->findNode("gate"));
        const TK::Vector2<float> camera = map()->getCamera()->getPosition();
        const DrawnRect bar = testsupport::designRect(
            gate.left + gate.width() * 20.0f / 128.0f - camera.x, gate.top + gate.height() * 40.0f / 96.0f - camera.y,
            gate.left + gate.width() * 108.0f / 128.0f - camera.x, gate.top + gate.height() * 58.0f / 96.0f - camera.y);
        const DrawnRect group = testsupport::drawnPart(*this, nodesSwitch({blocker->findNode("price")}));
        EXPECT_TRUE(testsupport::middleNear(bar, group, true, true, testsupport::kHeldMiddleOff))
            << "the star and its count on the bar";
        ++checked;
    }
    EXPECT_GE(checked, 1) << "the map has a gate";
    writeOnFailure("gate");
    expectNoLoggedError();
}

// A start window's goals stand in the middle of the window: the one goal of the second level
// ("Walls: 6") alone, the two goals of the seventh as a pair; each goal's text level with its
// picture.
TEST_P(HeldGroups, TheStartWindowsGoalsStandInTheMiddleOfTheWindow) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    for (const size_t level : {size_t(1), size_t(6)}) {
        SCOPED_TRACE("the start window of level " + std::to_string(level + 1));
        PlayLevelWindow* start = openStartWindow(level);
        ASSERT_TRUE(start && start->getState() == DialogWindow::SHOWN);
        AE::ISceneNode* scene = start->getScene();
        std::vector<AE::ISceneNode*> slots;
        for (const char* name : {"#target1", "#target2"})
            if (AE::ISceneNode* slot = scene->findNode(name); slot && slot->isEnabled())
                slots.push_back(slot);
        ASSERT_EQ(slots.size(), level == 1 ? 1u : 2u) << "the level's goals are shown";
        testsupport::expectHeldInTheMiddle(*this, {"the goals in the window", nodesSwitch({scene->findNode("panel")}),
                                                   nodesSwitch(slots), true, false});
        for (AE::ISceneNode* slot : slots)
            testsupport::expectHeldInTheMiddle(*this, {slot->getName() + "'s text level with its picture",
                                                       nodesSwitch({slot->findNode("#icon")}),
                                                       nodesSwitch({slot->findNode("#text")}), false, true});
        writeOnFailure("level" + std::to_string(level + 1));
        start->hide();
        ASSERT_TRUE(until(start, DialogWindow::HIDDEN));
    }
    expectNoLoggedError();
}

// The no-moves window's goals stand in the middle of the window as the start window's do: one goal
// alone, two as a pair; each goal's progress level with its picture.
TEST_P(HeldGroups, TheNoMovesWindowsGoalsStandInTheMiddleOfTheWindow) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    const struct {
        const char* name;
        int32_t kind1, total1, kind2, total2;
    } cases[] = {{"one goal", 1, 6, 0, 0}, {"two goals", 1, 3, 2, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* window = new NomovesLevelWindow();
        LevelInfo seventh;
        seventh.title = "7";
        window->setLevelTitle(seventh);
        window->setLimitKind(false);
        window->setGoals(c.kind1, c.total1, c.kind2, c.total2, 0);
        window->showProgress(2, 12);
        ASSERT_TRUE(until(window, DialogWindow::SHOWN));
        steps(10);
        AE::ISceneNode* scene = window->getScene();
        std::vector<AE::ISceneNode*> slots;
        for (const char* name : {"target1", "target2"})
            if (AE::ISceneNode* slot = scene->findNode(name); slot && slot->isEnabled())
                slots.push_back(slot);
        ASSERT_EQ(slots.size(), c.kind2 ? 2u : 1u) << "the goals are shown";
        testsupport::expectHeldInTheMiddle(*this, {"the goals in the window", nodesSwitch({scene->findNode("panel")}),
                                                   nodesSwitch(slots), true, false});
        for (AE::ISceneNode* slot : slots)
            testsupport::expectHeldInTheMiddle(*this, {slot->getName() + "'s progress level with its picture",
                                                       nodesSwitch({slot->findNode("icon")}),
                                                       nodesSwitch({slot->findNode("text")}), false, true});
        writeOnFailure(std::string("nomoves ") + c.name);
        window->hide();
        ASSERT_TRUE(until(window, DialogWindow::HIDDEN));
        window->markForDeletion();
    }
    expectNoLoggedError();
}

// The frame's rectangle of a widget's area (in design units).
DrawnRect widgetArea(TK::UIWidget* widget) {
    const TK::Vector2<float> at = widget->getAbsolutePosition();
    const TK::Rect& area = widget->getCustomContentRect();
    return testsupport::designRect(at.x + area.left, at.y + area.top, at.x + area.right, at.y + area.bottom);
}

// The map's top bar spreads its three balances (each a picture and its number) over its plate:
// each stands in the middle of its own slot (the area that takes its clicks) across, whatever the
// others hold, its number level with its picture, and the three in the middle of the plate down;
// the slots lie evenly apart, the middle one on the plate's middle. So with a star count of one
// digit and of two, and once the silver has grown by digits.
TEST_P(HeldGroups, TheTopBarsBalancesStandSpreadInTheMiddleOfItsPlate) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    steps(10);
    AE::ISceneNode* gui = map()->getGui();
    ASSERT_NE(gui, nullptr);
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    const struct {
        const char* icon;
        const char* number;
        const char* area;
    } balances[] = {{"#silverIcon", "#silver", "btnBuySilver"},
                    {"#goldIcon", "#gold", "btnBuyGold"},
                    {"#starIcon", "#stars", "btnBuyStars"}};
    std::vector<DrawnRect> slots;
    for (const auto& balance : balances)
        slots.push_back(widgetArea(map()->getInterface()->findChild(balance.area)));
    const auto middle = [](const DrawnRect& r) { return r.left + r.right; };  // twice the middle
    EXPECT_EQ(middle(slots[1]) - middle(slots[0]), middle(slots[2]) - middle(slots[1]))
        << "the slots " << slots[0].text() << ", " << slots[1].text() << ", " << slots[2].text() << " evenly apart";
    const DrawnRect plate = testsupport::drawnPart(*this, nodesSwitch({gui->findNode("panelPlate")}));
    EXPECT_TRUE(testsupport::middleNear(plate, slots[1], true, false, testsupport::kHeldMiddleOff))
        << "the middle slot on the plate";

    struct State {
        const char* name;
        int32_t stars;  // the star count shown (below 0: as the day's profile has it)
        int32_t silver;
    };
    for (const State& state : {State{"the day's balances", -1, -1}, State{"one star", 1, -1},
                               State{"twelve stars", 12, -1}, State{"silver of seven digits", 12, 1234567}}) {
        SCOPED_TRACE(state.name);
        if (state.stars >= 0)
            profile->addStars(state.stars - profile->getTotalStars(), 0);
        if (state.silver >= 0)
            profile->setSilver(state.silver);
        steps(2);
        ASSERT_EQ(dynamic_cast<AE::TextSceneNode*>(gui->findNode("#stars"))->getText().size(),
                  state.stars < 0 ? 1 : std::to_string(state.stars).size());
        std::vector<AE::ISceneNode*> all;
        for (size_t i = 0; i < std::size(balances); ++i) {
            const auto& balance = balances[i];
            SCOPED_TRACE(balance.number);
            AE::ISceneNode* icon = gui->findNode(balance.icon);
            AE::ISceneNode* number = gui->findNode(balance.number);
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(number, nullptr);
            all.insert(all.end(), {icon, number});
            testsupport::expectHeldInTheMiddle(*this, {std::string(balance.number) + " level with its picture",
                                                       nodesSwitch({icon}), nodesSwitch({number}), false, true});
            const DrawnRect ink = testsupport::drawnPart(*this, nodesSwitch({icon, number}));
            EXPECT_TRUE(slots[i].holds(ink)) << "the balance " << ink.text() << " in its slot " << slots[i].text();
            EXPECT_TRUE(testsupport::middleNear(slots[i], ink, true, false, testsupport::kHeldMiddleOff))
                << "the balance on its slot's middle";
        }
        testsupport::expectHeldInTheMiddle(*this, {"the balances on the plate",
                                                   nodesSwitch({gui->findNode("panelPlate")}), nodesSwitch(all),
                                                   false, true});
    }
    writeOnFailure("top bar");
    expectNoLoggedError();
}

// Every button of the main menu and of the map's interface holds its caption in the middle of its
// face.
TEST_P(HeldGroups, TheMenusAndTheMapsButtonsHoldTheirCaptionsInTheMiddle) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    steps(20);
    EXPECT_GE(testsupport::expectButtonsHoldTheirContentInTheMiddle(*this, menu()->getMenuWidget(), "the menu's"), 4);
    writeOnFailure("menu");
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    steps(20);
    EXPECT_GE(testsupport::expectButtonsHoldTheirContentInTheMiddle(*this, map()->getInterface(), "the map's"), 1);
    writeOnFailure("map");
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(FullScreens, HeldGroups, ::testing::Values(TK::Point(1920, 1080), TK::Point(1366, 768)),
                         displayName);

}  // namespace heldgroups
