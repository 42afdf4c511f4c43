// The level map's buttons and its windows' buttons taken with a tap: the pointer moved, pressed and
// released before the next frame (a touch screen's tap, a quick click at the end of a fast move).
// Each does what a click made over three frames does, and its press starts no drag of the map.
#include "MapTestSupport.h"
#include "dialogs/BlockerMessageWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "modes/MapEpisode.h"

namespace maptest {
namespace {

class MapTapTest;

struct TapCase {
    const char* name;
    // Readies the map and sets the design point to tap.
    void (*prepare)(MapTapTest&);
    // What the tap does; frames run until it holds.
    bool (*done)(MapTapTest&);
};

void PrintTo(const TapCase& tap, std::ostream* out) { *out << tap.name; }

class MapTapTest : public MapApplication, public ::testing::WithParamInterface<TapCase> {
public:
    // The episode built anew.
    void showEpisode(int32_t index) {
        map()->showEpisode(index);
        ASSERT_TRUE(untilState(MainModeMapState::kName));
    }
    // The camera brought over the map node, which is then the point to tap.
    void aimAt(AE::ISceneNode* node) {
        ASSERT_NE(node, nullptr);
        map()->getCamera()->setPosition(map()->centredOn(node->getWorldPosition()));
        step();
        target = node->getWorldPosition() - map()->getCamera()->getPosition();
    }
    void aimAt(TK::UIWidget* root, const std::string& name) {
        TK::UIWidget* widget = root ? root->findChild(name) : nullptr;
        ASSERT_NE(widget, nullptr) << name;
        target = widgetMiddle(widget);
    }
    bool shownAgain(int32_t episode) {
        return currentState() == MainModeMapState::kName && map()->isInitialised() &&
               map()->getShownEpisode() == episode;
    }

    TK::Vector2<float> target;
};

const TapCase kTapCases[] = {
    {"NextEpisodeArrow",
     [](MapTapTest& t) { t.aimAt(t.map()->getNextEpisodeButton()->getNode()); },
     [](MapTapTest& t) { return t.shownAgain(1); }},
    {"PreviousEpisodeArrow",
     [](MapTapTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.showEpisode(1));
         t.aimAt(t.map()->getPrevEpisodeButton()->getNode());
     },
     [](MapTapTest& t) { return t.shownAgain(0); }},
    {"LevelButton",
     [](MapTapTest& t) { t.aimAt(t.buttonAt(0, 0)); },
     [](MapTapTest& t) { return t.mode()->getPlayLevelWindow()->getState() == DialogWindow::SHOWN; }},
    // The first part finished, the second closed by a blocker the player cannot pay yet.
    {"Blocker",
     [](MapTapTest& t) {
         for (auto& level : t.mode()->getEpisodes()[0]->parts[0]->levels) {
             level->finished = true;
             level->bestScore = level->stars[0];
         }
         t.mode()->getEpisodes()[0]->parts[1]->blocker = 1;
         ASSERT_NO_FATAL_FAILURE(t.showEpisode(0));
         t.aimAt(t.map()->getParts()[1].blocker->findNode("gate"));
     },
     [](MapTapTest& t) { return t.map()->getBlockerMessage()->getState() == DialogWindow::SHOWN; }},
    {"MenuButton",
     [](MapTapTest& t) { t.aimAt(t.map()->getInterface(), "btnMapMenu"); },
     [](MapTapTest& t) { return t.map()->getMapMenu()->getState() == DialogWindow::SHOWN; }},
    {"WindowClose",
     [](MapTapTest& t) {
         t.map()->showMenu();
         ASSERT_TRUE(t.until(t.map()->getMapMenu(), DialogWindow::SHOWN));
         t.aimAt(t.map()->getMapMenu()->getWidget(), "btnClose");
     },
     [](MapTapTest& t) {
         return t.map()->getMapMenu()->getState() == DialogWindow::HIDDEN && t.shownAgain(0);
     }},
};

TEST_P(MapTapTest, ATapWhereThePointerArrivesClicks) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    ASSERT_NO_FATAL_FAILURE(GetParam().prepare(*this));
    steps(3);
    ASSERT_FALSE(GetParam().done(*this)) << "done before the tap";
    const TK::Point at = toWindow(target);
    tapFrameAt(at.x, at.y);
    EXPECT_FALSE(map()->isDragging()) << "the press is the button's, not the map's";
    int frames = 0;
    for (; frames < 300 && !GetParam().done(*this); ++frames)
        step();
    EXPECT_TRUE(GetParam().done(*this)) << "the tap at (" << target.x << ", " << target.y << ") was lost";
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Buttons, MapTapTest, ::testing::ValuesIn(kTapCases),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace maptest
