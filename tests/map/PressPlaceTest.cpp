// A press and a release act where they were made, in the running game with the events a window
// system sends between two frames of a slow frame rate: a press on a target followed by a move away
// before the frame, a release on the target followed by a move away before the frame, and a click
// followed by a flood of moves (a fast mouse over a long frame) before the frame. Each is a click on
// the target: the widgets, the map's buttons and the board test each press and each release at the
// place its own event carries, and no button change is lost in the flood.
#include "MapTestSupport.h"
#include "TaskManager.h"
#include "dialogs/MapMenuWindow.h"
#include "dialogs/OptionsWindow.h"
#include "dialogs/ResetQuestionWindow.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/LimitHelper.h"
#include "modes/MapEpisode.h"
#include "support/BoardMoves.h"

namespace maptest {
namespace pressplace {

class PressPlaceFixture;

struct Target {
    const char* name;
    // Brings the game there; sets where the click is aimed and a place away from it, where a press
    // or a release acts on nothing.
    void (*open)(PressPlaceFixture&);
    // What a click on the target does has happened.
    bool (*clicked)(PressPlaceFixture&);
};

enum class Gesture { PressThenMoveAway, ReleaseThenMoveAway, ClickThenManyMoves };

struct Case {
    Target target;
    Gesture gesture;
};

void PrintTo(const Case& c, std::ostream* out) {
    static const char* const kGestures[] = {"PressThenMoveAway", "ReleaseThenMoveAway", "ClickThenManyMoves"};
    *out << c.target.name << "_" << kGestures[int(c.gesture)];
}

class PressPlaceFixture : public MapApplication {
public:
    // Events queued for the next frame, as the window system delivers them between two frames.
    static void send(const SDL_Event& event) {
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
    }
    static void moveTo(const TK::Point& at) { send(testsupport::mouseMotionEvent(at.x, at.y)); }
    static void button(uint32_t type, const TK::Point& at) { send(testsupport::mouseButtonEvent(type, at.x, at.y)); }

    TK::Point target;
    TK::Point away;
    int32_t movesBefore = 0;
};

const Target kTargets[] = {
    {"MainMenuOptions",
     [](PressPlaceFixture& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMainMenu());
         TK::UIWidget* options = t.menu()->getMenuWidget()->findChild("btnOptions");
         ASSERT_NE(options, nullptr);
         t.target = t.toWindow(PressPlaceFixture::widgetMiddle(options));
         t.away = t.toWindow(TK::Vector2<float>(60.0f, 700.0f));  // the grass
     },
     [](PressPlaceFixture&) {
         OptionsWindow* options = OptionsWindow::instancePointer();
         return options && options->getState() != DialogWindow::HIDDEN;
     }},
    {"StartWindowPlay",
     [](PressPlaceFixture& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         t.centreOn(t.buttonAt(0, 0));
         ASSERT_NO_FATAL_FAILURE(t.clickNode(t.buttonAt(0, 0)));
         ASSERT_TRUE(t.until(t.mode()->getPlayLevelWindow(), DialogWindow::SHOWN));
         TK::UIWidget* play = t.mode()->getPlayLevelWindow()->getWidget()->findChild("btnPlay");
         ASSERT_NE(play, nullptr);
         t.target = t.toWindow(PressPlaceFixture::widgetMiddle(play));
         t.away = TK::Point(t.target.x, t.target.y - 260);  // the window's text, no button
     },
     // Play hides the window and loads the level.
     [](PressPlaceFixture& t) {
         return GameLevel::current() && t.mode()->getPlayLevelWindow()->getState() == DialogWindow::HIDDEN;
     }},
    {"MapLevelButton",
     [](PressPlaceFixture& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         t.centreOn(t.buttonAt(0, 0));
         t.target = t.toWindow(t.onScreen(t.buttonAt(0, 0)));
         t.away = t.toWindow(TK::Vector2<float>(60.0f, 420.0f));  // the map beside the path
     },
     [](PressPlaceFixture& t) { return t.mode()->getPlayLevelWindow()->getState() != DialogWindow::HIDDEN; }},
    {"BoardGroup",
     [](PressPlaceFixture& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         t.centreOn(t.buttonAt(0, 0));
         ASSERT_NO_FATAL_FAILURE(t.enterFirstLevel());
         GameField* board = GameLevel::current()->getField();
         for (int i = 0; i < 600 && (board->isSettling() || board->hasFallingChips()); ++i)
             t.step();
         const std::vector<testsupport::BoardGroup> groups = testsupport::findGroups(board);
         ASSERT_FALSE(groups.empty());
         const TK::Point cell = groups.front().at;
         t.target = t.toWindow(board->cellToScreen(TK::Vector2<float>(float(cell.x) + 0.5f, float(cell.y) + 0.5f)));
         t.away = t.toWindow(TK::Vector2<float>(8.0f, 8.0f));  // the screen's corner, off the board
         t.movesBefore = t.mode()->getMoveLimitHelper()->getMovesLeft();
     },
     [](PressPlaceFixture& t) { return t.mode()->getMoveLimitHelper()->getMovesLeft() != t.movesBefore; }},
    {"EpisodeArrow",
     [](PressPlaceFixture& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         AE::ISceneNode* arrow = t.map()->getNextEpisodeButton()->getNode();
         t.centreOn(arrow);
         t.target = t.toWindow(t.onScreen(arrow));
         t.away = t.toWindow(TK::Vector2<float>(60.0f, 420.0f));
     },
     [](PressPlaceFixture& t) { return t.map()->getShownEpisode() == 1; }},
    // With none held, a click on a booster offers it for sale.
    {"Booster",
     [](PressPlaceFixture& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         GameProperties::getInstance()->getProfile()->unlockBooster(Bonus::kComet);
         t.centreOn(t.buttonAt(0, 0));
         ASSERT_NO_FATAL_FAILURE(t.enterFirstLevel());
         const TK::Vector2<float> centre = t.mode()->getBoosterPanel()->getButtonCenter(Bonus::kComet);
         ASSERT_GT(centre.x, 0.0f);
         t.target = t.toWindow(centre);
         t.away = t.toWindow(TK::Vector2<float>(8.0f, 8.0f));
     },
     [](PressPlaceFixture& t) { return t.mode()->getBoosterBuyWindow()->getState() != DialogWindow::HIDDEN; }},
};

class PressPlaceTest : public PressPlaceFixture, public ::testing::WithParamInterface<Case> {};

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Target& target : kTargets)
        for (Gesture gesture : {Gesture::PressThenMoveAway, Gesture::ReleaseThenMoveAway, Gesture::ClickThenManyMoves})
            cases.push_back({target, gesture});
    return cases;
}

TEST_P(PressPlaceTest, APressAndItsReleaseActWhereTheyWereMade) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.target.open(*this));
    moveTo(away);
    steps(3);
    ASSERT_FALSE(c.target.clicked(*this));

    switch (c.gesture) {
    case Gesture::PressThenMoveAway:
        // Pressed on the target and moved off it before the frame; back on it, let go.
        moveTo(target);
        button(SDL_MOUSEBUTTONDOWN, target);
        moveTo(away);
        step();
        moveTo(target);
        step();
        button(SDL_MOUSEBUTTONUP, target);
        break;
    case Gesture::ReleaseThenMoveAway:
        // Pressed on the target; let go there and moved off it before the frame.
        moveTo(target);
        button(SDL_MOUSEBUTTONDOWN, target);
        step();
        button(SDL_MOUSEBUTTONUP, target);
        moveTo(away);
        break;
    case Gesture::ClickThenManyMoves:
        // A whole click on the target, then a fast mouse's 300 moves away before the frame.
        moveTo(target);
        button(SDL_MOUSEBUTTONDOWN, target);
        button(SDL_MOUSEBUTTONUP, target);
        for (int i = 1; i <= 300; ++i)
            moveTo(TK::Point(target.x + (away.x - target.x) * i / 300, target.y + (away.y - target.y) * i / 300));
        break;
    }
    for (int i = 0; i < 60 && !c.target.clicked(*this); ++i)
        step();
    EXPECT_TRUE(c.target.clicked(*this));
    expectNoLoggedError();
}

// The board's presses are those begun on its drawn cells: the grid reaches past them (the first
// level's grid is much wider than its cells as drawn), and a press on that dark room beside the
// board, let go over a group, plays nothing, with either button; a press begun on a drawn cell and
// let go over the group plays it.
TEST_F(PressPlaceFixture, TheBoardTakesOnlyPressesBegunOnItsDrawnCells) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    centreOn(buttonAt(0, 0));
    ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
    GameField* board = GameLevel::current()->getField();
    const auto settle = [&] {
        for (int i = 0; i < 600 && (board->isSettling() || board->hasFallingChips() || board->getTaskManager()->hasTasks());
             ++i)
            step();
    };
    const auto inWindow = [&](float x, float y) { return toWindow(board->cellToScreen(TK::Vector2<float>(x, y))); };
    struct Press {
        const char* name;
        uint8_t button;
        int column;  // from the row's first drawn cell
        bool plays;
    } presses[] = {
        {"left, on the room left of the board", SDL_BUTTON_LEFT, -1, false},
        {"right, on the room left of the board", SDL_BUTTON_RIGHT, -1, false},
        {"left, two cells out", SDL_BUTTON_LEFT, -2, false},
        {"left, on the first drawn cell", SDL_BUTTON_LEFT, 0, true},
        {"right, on the first drawn cell", SDL_BUTTON_RIGHT, 0, true},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        settle();
        steps(5);
        const std::vector<testsupport::BoardGroup> groups = testsupport::findGroups(board);
        ASSERT_FALSE(groups.empty());
        const TK::Point group = groups.back().at;
        int first = 0;
        while (first < board->getGridWidth() && board->getSolidity(first, group.y) < 1)
            ++first;
        ASSERT_GE(first + p.column, 0) << "the grid has room left of the drawn cells";
        ASSERT_TRUE(board->isInside(first + p.column, group.y));
        const TK::Point pressAt = inWindow(float(first + p.column) + 0.5f, float(group.y) + 0.5f);
        const TK::Point releaseAt = inWindow(float(group.x) + 0.5f, float(group.y) + 0.5f);
        const int32_t moves = mode()->getMoveLimitHelper()->getMovesLeft();
        const TK::Point clickedBefore = board->getLastClickedCell();

        moveTo(pressAt);
        send(testsupport::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, pressAt.x, pressAt.y, p.button));
        step();
        moveTo(releaseAt);
        step();
        send(testsupport::mouseButtonEvent(SDL_MOUSEBUTTONUP, releaseAt.x, releaseAt.y, p.button));
        steps(3);
        if (p.plays) {
            EXPECT_EQ(mode()->getMoveLimitHelper()->getMovesLeft(), moves - 1);
            EXPECT_EQ(board->getLastClickedCell(), group);
        } else {
            EXPECT_EQ(mode()->getMoveLimitHelper()->getMovesLeft(), moves);
            EXPECT_EQ(board->getLastClickedCell(), clickedBefore) << "the board took a press begun off its cells";
        }
    }
    expectNoLoggedError();
}

// What keeps a press from its down edge (the reset question's hold, a volume bar) takes a press made
// on it and followed by a move away before the frame.
struct Holder {
    const char* name;
    void (*open)(PressPlaceFixture&);
    bool (*holding)(PressPlaceFixture&);
};

void PrintTo(const Holder& holder, std::ostream* out) { *out << holder.name; }

ResetQuestionWindow* resetQuestion() {
    OptionsWindow* options = OptionsWindow::instancePointer();
    return options ? options->getResetQuestion() : nullptr;
}

ScrollBar* musicBar(PressPlaceFixture& t) { return &t.map()->getMapMenu()->getBars().getMusicBar(); }

const Holder kHolders[] = {
    {"ResetQuestionHold",
     [](PressPlaceFixture& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMainMenu());
         ASSERT_NO_FATAL_FAILURE(t.clickWidget(t.menu()->getMenuWidget(), "btnOptions"));
         ASSERT_TRUE(t.until(OptionsWindow::instancePointer(), DialogWindow::SHOWN));
         ASSERT_NO_FATAL_FAILURE(t.clickWidget(OptionsWindow::instancePointer()->getWidget(), "btnReset"));
         ASSERT_TRUE(t.until(resetQuestion(), DialogWindow::SHOWN));
         AE::ISceneNode* accept = resetQuestion()->getScene()->findNode("btnAccept");
         t.target = t.toWindow(accept->getWorldPosition() + TK::Vector2<float>(90.0f, 25.0f));
         t.away = TK::Point(t.target.x, t.target.y - 200);
     },
     [](PressPlaceFixture&) { return resetQuestion()->isHolding(); }},
    {"VolumeBar",
     [](PressPlaceFixture& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         t.map()->showMenu();
         ASSERT_TRUE(t.until(t.map()->getMapMenu(), DialogWindow::SHOWN));
         const TK::Vector2<float> origin = musicBar(t)->getRoot()->getWorldPosition();
         t.target = t.toWindow(origin + TK::Vector2<float>(90.0f, 0.0f));
         t.away = TK::Point(t.target.x, t.target.y - 200);
     },
     [](PressPlaceFixture& t) { return musicBar(t)->isHeld(); }},
};

class HoldPlaceTest : public PressPlaceFixture, public ::testing::WithParamInterface<Holder> {};

TEST_P(HoldPlaceTest, AHoldBeginsWhereItsPressWasMade) {
    const Holder& holder = GetParam();
    ASSERT_NO_FATAL_FAILURE(holder.open(*this));
    moveTo(away);
    steps(3);
    ASSERT_FALSE(holder.holding(*this));
    moveTo(target);
    button(SDL_MOUSEBUTTONDOWN, target);
    moveTo(away);
    step();
    EXPECT_TRUE(holder.holding(*this));
    button(SDL_MOUSEBUTTONUP, away);
    step();
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Targets, PressPlaceTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

INSTANTIATE_TEST_SUITE_P(Holders, HoldPlaceTest, ::testing::ValuesIn(kHolders),
                         [](const ::testing::TestParamInfo<Holder>& info) { return std::string(info.param.name); });

}  // namespace pressplace
}  // namespace maptest
