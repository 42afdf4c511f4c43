// The level map over the whole course as a player goes through it, the tester build's key O
// shortening the way (it finishes the current level on the map) and a level played aimed at its
// goals as the tester's automatic player does: the gate before the first episode's second part
// opening and the bridge behind it; the last level won, the final movie, the progress reset from
// the main menu's options and the map afterwards, whose arrows and level buttons open no level
// that the reset closed.
#include "dialogs/MapMenuWindow.h"
#include "dialogs/OptionsWindow.h"
#include "dialogs/ResetQuestionWindow.h"
#include "dialogs/WinLevelWindow.h"
#include "map/MapTestSupport.h"
#include "modes/MapEpisode.h"
#include "TaskManager.h"
#include "support/BoardMoves.h"

using namespace maptest;

namespace {

using V2 = TK::Vector2<float>;

class MapProgress : public MapApplication {
public:
    // Frames until no gate opens, no walk, award or arrow's rebuild runs (a gate that the player
    // has reached starts opening at the next frame).
    void settleMap() {
        steps(2);
        for (int i = 0; i < 600; ++i) {
            MainModeMapState* m = map();
            if (currentState() == MainModeMapState::kName && m->isInitialised() && m->getBlockerState() == 0 &&
                m->getMoveState() == 0 && !m->isAwardsActive() && !m->isMovePending() &&
                TK::JobManager::getInstance()->getJobCount() == 0)
                break;
            step();
        }
        steps(20);
    }
    // The tester's key O, once per level: the current level finished with a high score.
    void finishWithKeyO(int levels) {
        for (int i = 0; i < levels; ++i) {
            tap(SDL_SCANCODE_O);
            settleMap();
        }
    }
    // The camera brought over the node (as a drag would), then a press and release on it.
    void clickOnMap(AE::ISceneNode* node) {
        map()->getCamera()->setPosition(map()->centredOn(node->getWorldPosition()));
        step();
        clickNode(node);
    }
    // An arrow clicked, and frames until the other episode's map is built.
    void clickArrow(MapEpisodeButton* arrow, int32_t episode) {
        ASSERT_NE(arrow, nullptr);
        clickOnMap(arrow->getNode());
        for (int i = 0; i < 2000 && !(map()->isInitialised() && map()->getShownEpisode() == episode); ++i)
            step();
        ASSERT_TRUE(untilState(MainModeMapState::kName));
        ASSERT_EQ(map()->getShownEpisode(), episode);
        settleMap();
    }
    PlayLevelWindow* startWindow() const { return mode()->getPlayLevelWindow(); }
    // The level's start window shown from its button; its play starts the level, which is played
    // to its win; "Next" closes the win window. With topUp the tester's key M gives five moves more
    // whenever they run low, so that the play wins whatever the board deals.
    void playToWinFromButton(AE::ISceneNode* button, const LevelInfo* level, bool topUp = false) {
        ASSERT_NO_FATAL_FAILURE(clickOnMap(button));
        ASSERT_NO_FATAL_FAILURE(playOpenedLevelToWin(level, topUp, "btnNext"));
    }
    // The same from the start window that a click has opened, the win window closed by its button
    // leaveBy ("btnNext" or "btnClose").
    void playOpenedLevelToWin(const LevelInfo* level, bool topUp, const char* leaveBy) {
        ASSERT_TRUE(until(startWindow(), DialogWindow::SHOWN));
        ASSERT_EQ(startWindow()->getLevel(), level);
        ASSERT_NO_FATAL_FAILURE(clickWidget(startWindow()->getWidget(), "btnPlay"));
        ASSERT_TRUE(untilLevelBegun());
        // Each time the board rests, the group that does most for the goals still open; the game's
        // own moves play out the rest once they are met.
        GameField* field = GameLevel::current()->getField();
        for (int i = 0; i < 20000 && mode()->getOutcome() == MainMode::Outcome::kNone; ++i) {
            step();
            if (mode()->isLimitEnded() || mode()->isNoMovesShown() || !field->isAppearanceFinished() ||
                field->isSettling() || field->getTaskManager()->hasTasks() || field->hasFallingChips() ||
                GameLevel::current()->isInputLocked())
                continue;
            if (topUp && mode()->getMoveLimitHelper()->isLow()) {
                tap(SDL_SCANCODE_M);
                continue;
            }
            const TK::Point at = testsupport::aimedGroup(field, mode()->getGoalsHelper());
            if (at.x >= 0)
                field->onCellClicked(at, true);
        }
        ASSERT_EQ(mode()->getOutcome(), MainMode::Outcome::kWon);
        WinLevelWindow* win = mode()->getWinWindow();
        ASSERT_TRUE(until(win, DialogWindow::SHOWN));
        for (int i = 0; i < 300 && win->getPhase() != 2; ++i)
            step();
        ASSERT_NO_FATAL_FAILURE(clickWidget(win->getWidget(), leaveBy));
    }
    // The bridge of the first episode's map is drawn (all but opaque), or not at all.
    bool bridgeShown() const {
        AE::ISceneNode* bridge = map()->getEpisodeScene()->findNode("bridge");
        return bridge && bridge->isEnabled() && bridge->getDerivedColor().getAlpha() > 240;
    }
    bool bridgeHidden() const {
        AE::ISceneNode* bridge = map()->getEpisodeScene()->findNode("bridge");
        return bridge && (!bridge->isEnabled() || bridge->getDerivedColor().getAlpha() == 0);
    }
    // Every level button of the shown map clicked, after the reset: only the first level's start
    // window shows (and is closed again); every other button opens nothing.
    void expectOnlyTheFirstLevelOpens(const std::string& where) {
        SCOPED_TRACE(where);
        const auto& parts = map()->getParts();
        for (size_t p = 0; p < parts.size(); ++p)
            for (size_t i = 0; i < parts[p].buttons.size(); ++i) {
                SCOPED_TRACE("button " + std::to_string(p) + "." + std::to_string(i));
                const LevelInfo* level = parts[p].part->levels[i].get();
                ASSERT_NO_FATAL_FAILURE(clickOnMap(parts[p].buttons[i]));
                steps(20);
                if (level != mode()->findLevel(0)) {
                    EXPECT_EQ(startWindow()->getState(), DialogWindow::HIDDEN) << "a closed level opened";
                    continue;
                }
                ASSERT_TRUE(until(startWindow(), DialogWindow::SHOWN));
                EXPECT_EQ(startWindow()->getLevel(), level);
                ASSERT_NO_FATAL_FAILURE(clickWidget(startWindow()->getWidget(), "btnClose"));
                ASSERT_TRUE(until(startWindow(), DialogWindow::HIDDEN));
            }
        EXPECT_EQ(currentState(), MainModeMapState::kName);
    }
    // Whether the pin is drawn standing on the level's button: its tip, 2 texels above the
    // picture's bottom, on the button's "#user".
    ::testing::AssertionResult pinDrawnOn(size_t part, size_t level) {
        const DrawnRect pin = drawnRect(map()->getPlayer());
        const V2 stand = userOf(part, level) - map()->getCamera()->getPosition();
        if (!pin.empty() && std::abs(float(pin.left + pin.right) / 2.0f - stand.x) <= 3.0f &&
            float(pin.bottom) <= stand.y && float(pin.bottom) >= stand.y - 8.0f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the pin is drawn at " << pin.text() << ", not over (" << stand.x << ", " << stand.y << ")";
    }
    // Frames of the map standing by itself: no start window opens.
    void expectNothingOpensByItself(const std::string& where) {
        for (int i = 0; i < 90; ++i) {
            step();
            if (startWindow()->getState() != DialogWindow::HIDDEN) {
                ADD_FAILURE() << where << ": a start window opened by itself for "
                              << (startWindow()->getLevel() ? startWindow()->getLevel()->file : "(none)");
                return;
            }
        }
    }
};

// The gate between levels 4 and 5 opens once level 4 is finished, and from the next map on the
// bridge behind it shows: on the first episode's map, also when it is seen from the second.
TEST_F(MapProgress, TheBridgeShowsOnceTheGateToTheSecondPartIsOpen) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    steps(20);
    EXPECT_TRUE(bridgeHidden()) << "the first part is not passed";
    finishWithKeyO(3);
    EXPECT_TRUE(bridgeHidden());
    finishWithKeyO(1);
    EXPECT_FALSE(mode()->getEpisodes()[0]->parts[1]->locked) << "the gate opened";

    // The map menu to the main menu, and Play: the map built again.
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMapMenu"));
    ASSERT_TRUE(until(map()->getMapMenu(), DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getMapMenu()->getWidget(), "btnMainMenu"));
    ASSERT_TRUE(untilState(MainMenu::kName));
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    settleMap();
    EXPECT_TRUE(bridgeShown());

    // The first episode finished and the second's first level too: its map, then back.
    finishWithKeyO(4);
    ASSERT_EQ(mode()->getCurrentEpisode(), 1);
    ASSERT_NO_FATAL_FAILURE(clickArrow(map()->getNextEpisodeButton(), 1));
    ASSERT_NO_FATAL_FAILURE(clickArrow(map()->getPrevEpisodeButton(), 0));
    EXPECT_TRUE(bridgeShown()) << "the first episode seen from the second";
    expectNoLoggedError();
}

// Levels 1 to 8 finished, the last level won by play, "Next", the final movie, then the progress
// reset from the options: the map that follows shows the first episode around the first level,
// and neither an arrow, nor a level button, nor anything left over from before the reset opens a
// level that the reset closed.
TEST_F(MapProgress, AfterAResetTheMapOpensOnTheFirstLevelAndOpensNothingClosed) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    finishWithKeyO(8);
    ASSERT_EQ(mode()->getCurrentEpisode(), 1);
    ASSERT_EQ(mode()->getCurrentLevelIndex(), 1);
    ASSERT_NO_FATAL_FAILURE(clickArrow(map()->getNextEpisodeButton(), 1));
    ASSERT_NO_FATAL_FAILURE(playToWinFromButton(buttonAt(0, 1), mode()->findLevel(8)));
    // The final movie, then the main menu.
    ASSERT_TRUE(untilState(MainMenu::kName));
    TK::VideoPlayer::getInstance()->clearQueue();
    steps(15);

    ASSERT_NO_FATAL_FAILURE(resetFromOptions());
    for (const auto& episode : mode()->getEpisodes())
        for (const auto& part : episode->parts)
            EXPECT_EQ(part->locked, part.get() != mode()->getEpisodes()[0]->parts[0].get());
    EXPECT_FALSE(mode()->findLevel(0)->finished);

    // Play: the intro and its scene again, then the map.
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    if (map()->isDailyRewardDue()) {
        ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    }
    settleMap();
    MainModeMapState* m = map();
    EXPECT_EQ(m->getShownEpisode(), 0) << "the episode of the player's current level";
    EXPECT_TRUE(m->getPlayer()->isEnabled());
    expectNothingOpensByItself("the first map after the reset");
    if (m->getShownEpisode() == 0) {
        EXPECT_EQ(m->getPlayer()->getWorldPosition().x, userOf(0, 0).x) << "the player stands at the first level";
        EXPECT_EQ(m->getPlayer()->getWorldPosition().y, userOf(0, 0).y);
        EXPECT_EQ(m->getCamera()->getPosition(), m->centredOn(buttonAt(0, 0)->getWorldPosition()))
            << "the camera on the first level, not where the map was left";
        ASSERT_NO_FATAL_FAILURE(expectOnlyTheFirstLevelOpens("episode 1"));
        ASSERT_NO_FATAL_FAILURE(clickArrow(map()->getNextEpisodeButton(), 1));
    }
    expectNothingOpensByItself("the second episode");
    ASSERT_NO_FATAL_FAILURE(expectOnlyTheFirstLevelOpens("episode 2"));
    ASSERT_NO_FATAL_FAILURE(clickArrow(map()->getPrevEpisodeButton(), 0));
    expectNothingOpensByItself("back on the first episode");
    ASSERT_NO_FATAL_FAILURE(expectOnlyTheFirstLevelOpens("episode 1, back"));
    EXPECT_EQ(currentState(), MainModeMapState::kName) << "no level was played";
    expectNoLoggedError();
}

// A part's last level finished, on a fresh profile full screen at 1920 x 1080 and 1366 x 768: by
// the tester's key O, or won by play from its button through the win window's "Next" back to the
// map. The gate behind the part opens and, with no new build of the map, the player walks on: the
// opened part's first level is drawn open where it stands and the pin is drawn over it.
enum class Finish { kKeyO, kWon };

class PartOpening : public MapProgress, public ::testing::WithParamInterface<std::tuple<TK::Point, Finish>> {};

TEST_P(PartOpening, TheOpenedPartShowsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(toMapOn(std::get<0>(GetParam())));
    finishWithKeyO(3);
    ASSERT_EQ(mode()->getCurrentLevelIndex(), 3);
    MainModeMapState* m = map();
    const MapPart& second = *mode()->getEpisodes()[0]->parts[1];
    ASSERT_TRUE(second.locked);
    if (std::get<1>(GetParam()) == Finish::kKeyO) {
        tap(SDL_SCANCODE_O);
    } else {
        ASSERT_NO_FATAL_FAILURE(playToWinFromButton(buttonAt(0, 3), mode()->findLevel(3), true));
        ASSERT_TRUE(untilState(MainModeMapState::kName));
    }
    settleMap();
    ASSERT_EQ(map(), m);
    EXPECT_FALSE(second.locked) << "the gate opened";
    ASSERT_EQ(mode()->getCurrentPart(), 1);
    ASSERT_EQ(mode()->getCurrentLevelIndex(), 0);
    if (startWindow()->getState() != DialogWindow::HIDDEN) {
        ASSERT_TRUE(until(startWindow(), DialogWindow::SHOWN));
        ASSERT_NO_FATAL_FAILURE(clickWidget(startWindow()->getWidget(), "btnClose"));
        ASSERT_TRUE(until(startWindow(), DialogWindow::HIDDEN));
    }

    // Drawn with the camera over the opened part's first level: its face blue, not the closed
    // grey, and the pin standing on it.
    AE::ISceneNode* next = buttonAt(1, 0);
    m->getCamera()->setPosition(m->centredOn(next->getWorldPosition()));
    for (int i = 0; i < 12; ++i)
        step(true);
    const testsupport::Image image = drawnFrame();
    const V2 at = onScreen(next);
    const uint8_t* face = image.at(int(at.x) - 20, int(at.y) + 10);
    EXPECT_GT(int(face[2]), int(face[0]) + 60)
        << "the level's face is " << int(face[0]) << "," << int(face[1]) << "," << int(face[2]) << ": still closed";
    EXPECT_TRUE(pinDrawnOn(1, 0));
    if (HasFailure())
        testsupport::writePng(image, testsupport::currentTestName());
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(
    Displays, PartOpening,
    ::testing::Combine(::testing::Values(TK::Point(1920, 1080), TK::Point(1366, 768)),
                       ::testing::Values(Finish::kKeyO, Finish::kWon)),
    [](const ::testing::TestParamInfo<std::tuple<TK::Point, Finish>>& info) {
        const TK::Point size = std::get<0>(info.param);
        return std::to_string(size.x) + "x" + std::to_string(size.y) +
               (std::get<1>(info.param) == Finish::kKeyO ? "_KeyO" : "_Won");
    });

// The first episode's last level won by play, full screen at 1920 x 1080 and 1366 x 768, on a
// profile brought to it by the tester's key O, the map dragged to its top left stop before the
// level's button is clicked; the win window closed. The map that follows shows the first episode
// (the gate that closes the second stands at its end) and never the levels around the first; from
// where it was left the camera goes to that gate, which opens in view with the arrow to the second
// episode beside it. The arrow then shows the second episode with the pin on its first level.
class EpisodeEnd : public MapProgress, public ::testing::WithParamInterface<TK::Point> {
public:
    // Whether the node's place lies on the shown part of the map.
    bool inView(AE::ISceneNode* node) const {
        const V2 at = onScreen(node);
        const V2 size = TK::getDesignSize();
        return at.x >= 0.0f && at.y >= 0.0f && at.x < size.x && at.y < size.y;
    }
};

TEST_P(EpisodeEnd, TheGateToTheNextEpisodeOpensInViewAfterItsLastWin) {
    ASSERT_NO_FATAL_FAILURE(toMapOn(GetParam()));
    finishWithKeyO(6);
    ASSERT_EQ(mode()->getCurrentPart(), 1);
    ASSERT_EQ(mode()->getCurrentLevelIndex(), 2);
    MapPart& nextEpisode = *mode()->getEpisodes()[1]->parts[0];
    ASSERT_TRUE(nextEpisode.locked);

    // Dragged twice toward the bottom right from the meadow in the middle: the map rests at its top
    // left stop, where the last level's button shows.
    const V2 meadow(300.0f, 200.0f);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(map()->mapTargetAt(int(map()->screenToMap(meadow).x), int(map()->screenToMap(meadow).y)).kind,
                  MainModeMapState::MapTarget::kNone);
        dragFromTo(meadow, V2(1200.0f, 700.0f));
        settleMap();
    }
    const V2 corner = map()->insideBounds(V2(-1.0e6f, -1.0e6f));
    ASSERT_EQ(map()->getCamera()->getPosition(), V2(std::trunc(corner.x), std::trunc(corner.y)));
    AE::ISceneNode* last = buttonAt(1, 2);
    ASSERT_TRUE(inView(last));
    ASSERT_NO_FATAL_FAILURE(clickNode(last));
    ASSERT_NO_FATAL_FAILURE(playOpenedLevelToWin(mode()->findLevel(6), true, "btnClose"));
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    ASSERT_EQ(mode()->getCurrentEpisode(), 1);
    MainModeMapState* m = map();
    ASSERT_EQ(m->getShownEpisode(), 0) << "the episode at whose end the gate stands";
    AE::ISceneNode* gate = m->getParts().back().blocker;
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(m->getNextEpisodeButton(), nullptr);
    const V2 atGate = m->centredOn(gate->getWorldPosition());

    // Frame by frame until the gate has opened: never the first level in view; while the gate's
    // opening plays the camera stands over it, and it is drawn there with the arrow.
    bool openingSeen = false;
    for (int i = 0; i < 600; ++i) {
        ASSERT_FALSE(inView(buttonAt(0, 0))) << "the map shows the first levels, frame " << i;
        if (!nextEpisode.locked && m->getBlockerState() == 0)
            break;
        if (m->getBlockerState() == 2 && !openingSeen) {
            openingSeen = true;
            EXPECT_EQ(m->getCamera()->getPosition(), atGate) << "the gate opens out of view";
            const DrawnRect drawnGate = drawnRect(gate);
            const DrawnRect arrow = drawnRect(m->getNextEpisodeButton()->getNode());
            const DrawnRect screen{0, 0, int(TK::getDesignSize().x) - 1, int(TK::getDesignSize().y) - 1};
            EXPECT_TRUE(screen.holds(drawnGate)) << "the gate is drawn at " << drawnGate.text();
            EXPECT_TRUE(screen.holds(arrow)) << "the arrow is drawn at " << arrow.text();
        }
        step();
    }
    EXPECT_TRUE(openingSeen) << "the gate's opening never played";
    EXPECT_FALSE(nextEpisode.locked) << "the gate opened";
    settleMap();
    EXPECT_EQ(m->getCamera()->getPosition(), atGate);
    EXPECT_EQ(gate->findNode("gate")->getDerivedColor().getAlpha(), 0) << "the gate is gone";

    // The arrow clicked where it shows: the second episode with the pin on its first level, in view.
    AE::ISceneNode* arrow = m->getNextEpisodeButton()->getNode();
    ASSERT_TRUE(inView(arrow));
    ASSERT_NO_FATAL_FAILURE(clickNode(arrow));
    for (int i = 0; i < 2000 && !(map()->isInitialised() && map()->getShownEpisode() == 1); ++i)
        step();
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    settleMap();
    ASSERT_EQ(map()->getShownEpisode(), 1);
    EXPECT_TRUE(inView(buttonAt(0, 0)));
    EXPECT_TRUE(map()->getPlayer()->isEnabled());
    EXPECT_TRUE(pinDrawnOn(0, 0));
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, EpisodeEnd, ::testing::Values(TK::Point(1920, 1080), TK::Point(1366, 768)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
