// Every goal kind of the map's levels shows its picture in the start window opened from the map:
// at the first opening, at a second, and after a level played and left for the map again. The
// picture's ink is read from the frame (drawn with and without it) and must fill its place in the
// goal's slot; the pictures come from two sheets, one of which ("board_tiles") the map itself
// never draws.
#include "MapTestSupport.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/IngameMenuWindow.h"
#include "dialogs/LevelDialogSupport.h"

using namespace maptest;

namespace {

// The smallest ink of a goal's picture, in frame pixels (each is drawn 48 square).
constexpr int kPictureInk = 36;

class GoalPictures : public MapApplication {
public:
    // Each level's start window, opened in turn: every goal it shows has its picture drawn.
    void expectEveryGoalsPicture(const std::string& when) {
        SCOPED_TRACE(when);
        const struct {
            size_t level;  // 0-based over the map
            std::vector<int32_t> kinds;
        } levels[] = {
            {1, {leveldialog::kWalls}},       {2, {leveldialog::kTiles}},
            {3, {leveldialog::kFalling}},     {4, {leveldialog::kStrongWalls}},
            {6, {leveldialog::kWalls, leveldialog::kTiles}},
        };
        for (const auto& l : levels) {
            SCOPED_TRACE("the start window of level " + std::to_string(l.level + 1));
            PlayLevelWindow* start = openStartWindow(l.level);
            ASSERT_TRUE(start && start->getState() == DialogWindow::SHOWN);
            AE::ISceneNode* scene = start->getScene();
            const DrawnRect window = drawnRect(scene->findNode("panel"));
            const char* const slots[] = {"#target1", "#target2"};
            for (size_t i = 0; i < l.kinds.size(); ++i) {
                SCOPED_TRACE(std::string("the picture of goal kind ") + std::to_string(l.kinds[i]));
                AE::ISceneNode* slot = scene->findNode(slots[i]);
                ASSERT_TRUE(slot && slot->isEnabled());
                const DrawnRect ink = drawnRect(slot->findNode("#icon"));
                EXPECT_GE(ink.right - ink.left + 1, kPictureInk) << ink.text();
                EXPECT_GE(ink.bottom - ink.top + 1, kPictureInk) << ink.text();
                EXPECT_TRUE(window.holds(ink)) << ink.text() << " in " << window.text();
                EXPECT_TRUE(drawnRect(slot->findNode("#text")).meets(
                    {window.left, ink.top, window.right, ink.bottom}))
                    << "the goal's text beside it";
            }
            if (HasFailure())
                testsupport::writePng(renderedFrame(), testsupport::currentTestName() + "." + when + ".level" +
                                                           std::to_string(l.level + 1));
            start->hide();
            ASSERT_TRUE(until(start, DialogWindow::HIDDEN));
        }
    }
};

TEST_F(GoalPictures, EveryGoalKindShowsItsPictureInTheStartWindowFromTheMap) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    ASSERT_NO_FATAL_FAILURE(expectEveryGoalsPicture("first opening"));
    ASSERT_NO_FATAL_FAILURE(expectEveryGoalsPicture("second opening"));

    // The first level played, then left for the map through the in-game menu.
    map()->showEpisode(0);
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    centreOn(buttonAt(0, 0));
    ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
    ASSERT_NO_FATAL_FAILURE(clickWidget(GameLevel::current()->getInterface(), "btnMenu"));
    IngameMenuWindow* menu = mode()->getIngameMenu();
    ASSERT_TRUE(until(menu, DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu->getWidget(), "btnMap"));
    ASSERT_TRUE(until(menu->getConfirmWindow(), DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(menu->getConfirmWindow()->getWidget(), "btnAccept"));
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    ASSERT_NO_FATAL_FAILURE(expectEveryGoalsPicture("after a level"));
    expectNoLoggedError();
}

}  // namespace
