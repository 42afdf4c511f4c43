// The labels of the level map and of the windows opened over it, as the player sees them on a full
// screen of 1920 x 1080: each drawn with the longest text it can show, its ink read back from the
// frame (the frame drawn with and without it) stands in the middle of what it labels, to a few
// pixels of the screen, and inside its frame. The level buttons' numbers on their round buttons,
// the top bar's counts beside their coins and star, the gate's star count on its wooden bar, and
// "Sounds" and "Music" beside their bars in the options, the map menu and the in-game menu.
#include "MapTestSupport.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/IngameMenuWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "game_level/GameLevel.h"
#include "support/CentredLabels.h"

using namespace maptest;

namespace {

// Frame pixels a label's middle may stand off: the frame is drawn at the design size (1280 x
// 720) and stretched by 1.5 onto the screen, so 2 of them are 3 pixels there.
constexpr int kOff = 2;

// The course's level titles run to two digits, the counts of the top bar to a 32-bit balance,
// the stars a gate asks for to two digits.
const char* const kLongestTitle = "10";
const char* const kLongestCount = "2147483647";
const char* const kLongestPrice = "40";

AE::TextSceneNode* textNode(AE::ISceneNode* scene, const char* name) {
    auto* text = dynamic_cast<AE::TextSceneNode*>(scene ? scene->findNode(name) : nullptr);
    EXPECT_NE(text, nullptr) << name;
    return text;
}

// A scene area (design units, the camera's place taken off) on the frame, whose pixels are design
// units on this screen.
DrawnRect onFrame(const SceneArea& area, const TK::Vector2<float>& camera) {
    return {int(std::floor(area.left - camera.x)), int(std::floor(area.top - camera.y)),
            int(std::ceil(area.right - camera.x)) - 1, int(std::ceil(area.bottom - camera.y)) - 1};
}

class LabelMiddles : public MapApplication {
public:
    void SetUp() override {
        MapApplication::SetUp();
        windowWidth = 1920;
        windowHeight = 1080;
    }

    // The label's ink with the given text (the text it shows when null).
    DrawnRect inkOf(AE::TextSceneNode* label, const char* text) {
        if (!label)
            return {};
        if (text) {
            label->setLocalized(false);
            label->setText(text);
        }
        return drawnRect(label);
    }

    // The label's ink stands in the middle of the box (across, down or both) and inside the frame.
    void expectLabel(const std::string& what, AE::TextSceneNode* label, const char* text, const DrawnRect& box,
                     bool across, bool down, const DrawnRect& frame) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(box.empty()) << "what it labels is drawn";
        const DrawnRect ink = inkOf(label, text);
        ASSERT_FALSE(ink.empty()) << "the label is drawn";
        EXPECT_TRUE(testsupport::middleNear(box, ink, across, down, kOff));
        EXPECT_TRUE(frame.holds(ink)) << "the ink " << ink.text() << " stays inside " << frame.text();
        if (HasFailure() && !wrote) {
            wrote = true;
            testsupport::writePng(renderedFrame(), testsupport::currentTestName());
        }
    }

    // "Sounds" and "Music" of a window's scene beside their bars, inside its panel.
    void expectVolumeLabels(const std::string& window, AE::ISceneNode* scene) {
        ASSERT_NE(scene, nullptr);
        const DrawnRect panel = drawnRect(scene->findNode("panel"));
        for (const auto& [label, bar] : {std::pair{"soundLabel", "#soundBar"}, std::pair{"musicLabel", "#musicBar"}})
            expectLabel(window + " " + label, textNode(scene, label), nullptr, drawnRect(scene->findNode(bar)), false,
                        true, panel);
    }

    bool wrote = false;
};

TEST_F(LabelMiddles, LevelNumbersStandInTheMiddleOfTheirButtons) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    ASSERT_EQ(TK::RenderSystem::getInstance()->getFrameTarget().getWidth(), 1280);
    const TK::Vector2<float> frameSize(1280.0f, 720.0f);
    int checked = 0;
    for (AE::ISceneNode* button : map()->getParts()[0].buttons) {
        const TK::Vector2<float> at = onScreen(button);
        if (at.x < 60.0f || at.y < 60.0f || at.x > frameSize.x - 60.0f || at.y > frameSize.y - 60.0f)
            continue;  // not wholly on the screen
        ++checked;
        const DrawnRect face = drawnRect(button->findNode("pulse"));
        expectLabel("level button at " + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)),
                    textNode(button, "text"), kLongestTitle, face, true, true, face);
    }
    EXPECT_GE(checked, 2) << "level buttons were on the screen";
    expectNoLoggedError();
}

TEST_F(LabelMiddles, TopBarCountsStandBesideTheMiddleOfTheirIcons) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    AE::ISceneNode* gui = map()->getGui();
    ASSERT_NE(gui, nullptr);
    const DrawnRect plate = drawnRect(gui->findNode("panelPlate"));
    const struct {
        const char* label;
        const char* icon;
        const char* nextIcon;  // the icon the count must end before, or null
    } counts[] = {{"#silver", "#silverIconSprite", "#goldIconSprite"},
                  {"#gold", "#goldIconSprite", "#starIconSprite"},
                  {"#stars", "#starIconSprite", nullptr}};
    for (const auto& count : counts) {
        DrawnRect frame = plate;
        if (count.nextIcon)
            frame.right = std::min(frame.right, drawnRect(gui->findNode(count.nextIcon)).left - 1);
        expectLabel(count.label, textNode(gui, count.label), kLongestCount, drawnRect(gui->findNode(count.icon)),
                    false, true, frame);
    }
    expectNoLoggedError();
}

TEST_F(LabelMiddles, TheGateStarCountStandsOnItsWoodenBar) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    AE::ISceneNode* blocker = map()->getParts()[1].blocker;
    ASSERT_NE(blocker, nullptr);
    centreOn(blocker);
    const TK::Vector2<float> camera = map()->getCamera()->getPosition();
    // The gate picture's wooden bar (tools/map_art): rows 40 to 57 of its 96, columns 20 to 107
    // of its 128.
    const SceneArea gate = spriteArea(blocker->findNode("gate"));
    const SceneArea bar{gate.left + gate.width() * 20.0f / 128.0f, gate.top + gate.height() * 40.0f / 96.0f,
                        gate.left + gate.width() * 108.0f / 128.0f, gate.top + gate.height() * 58.0f / 96.0f};
    const DrawnRect star = drawnRect(blocker->findNode("priceStar"));
    expectLabel("the gate's price", textNode(blocker, "#stars"), kLongestPrice, onFrame(bar, camera), false, true,
                onFrame(bar, camera));
    expectLabel("the gate's price beside its star", textNode(blocker, "#stars"), kLongestPrice, star, false, true,
                onFrame(bar, camera));
    expectNoLoggedError();
}

TEST_F(LabelMiddles, VolumeLabelsStandBesideTheMiddleOfTheirBars) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    OptionsWindow* options = OptionsWindow::instancePointer();
    ASSERT_NE(options, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnOptions"));
    ASSERT_TRUE(until(options, DialogWindow::SHOWN));
    steps(20);  // the widgets have faded in
    ASSERT_NO_FATAL_FAILURE(expectVolumeLabels("options", options->getScene()));
    ASSERT_NO_FATAL_FAILURE(clickWidget(options->getWidget(), "btnClose"));
    ASSERT_TRUE(until(options, DialogWindow::HIDDEN));

    ASSERT_NO_FATAL_FAILURE(menuToMap());
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    map()->showMenu();
    ASSERT_TRUE(until(map()->getMapMenu(), DialogWindow::SHOWN));
    steps(20);
    ASSERT_NO_FATAL_FAILURE(expectVolumeLabels("map menu", map()->getMapMenu()->getScene()));
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getMapMenu()->getWidget(), "btnClose"));
    ASSERT_TRUE(until(map()->getMapMenu(), DialogWindow::HIDDEN));

    ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
    IngameMenuWindow* ingame = mode()->getIngameMenu();
    ASSERT_NE(ingame, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickWidget(GameLevel::current()->getInterface(), "btnMenu"));
    ASSERT_TRUE(until(ingame, DialogWindow::SHOWN));
    steps(20);
    ASSERT_NO_FATAL_FAILURE(expectVolumeLabels("in-game menu", ingame->getScene()));
    expectNoLoggedError();
}


// Every label of the main menu and of the map screen that its own alignment centres, across or
// down, drawn with the longest text it can show: its ink stands in the middle of its box and inside
// it. The main menu; the map's top bar and its buttons' captions; the level buttons, the gate and
// the episode's banner in sight on the map, at its start and with the gate in the middle.
TEST_F(LabelMiddles, EveryCentredLabelOfTheMenuAndTheMapStandsInTheMiddleOfItsBox) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    EXPECT_GE(
        testsupport::expectCentredLabels(*this, {menu()->getScene()}, menu()->getMenuWidget(), {}, "the main menu"), 1);
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    const std::map<std::string, std::string> counts = {
        {"#silver", kLongestCount}, {"#gold", kLongestCount}, {"#stars", kLongestCount}};
    EXPECT_GE(testsupport::expectCentredLabels(*this, {map()->getGui()}, map()->getInterface(), counts, "the top bar"),
              1);
    const std::map<std::string, std::string> titles = {{"text", kLongestTitle}, {"#stars", kLongestPrice}};
    const auto onMap = [&](const std::string& what) {
        return testsupport::expectCentredLabels(*this, {map()->getEpisodeScene()}, nullptr, titles, what,
                                                map()->getCamera()->getPosition());
    };
    EXPECT_GE(onMap("the map at its start"), 2);
    AE::ISceneNode* blocker = map()->getParts()[1].blocker;
    ASSERT_NE(blocker, nullptr);
    centreOn(blocker);
    EXPECT_GE(onMap("the map at the gate"), 1);
    expectNoLoggedError();
}

}  // namespace
