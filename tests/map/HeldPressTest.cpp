// Presses of the map's and the level's own buttons (scene nodes, not widgets), as a player makes
// them in the running game.
//
// Everything that keeps a press between its down edge and its release (the reset question's hold,
// the map's drag, a row of a list, a volume bar, a booster, an episode arrow), in the running game
// with the events a window system sends: the button goes down on the holder, the focus goes to
// another window where the button comes up (no release reaches the game), time passes, the focus
// comes back and the pointer moves. The holder has let go, nothing acted on the lost press, and a
// second click does what a first click does.
//
// A scene button, and the board, act only on the release of a press that began on them while they
// could be reached: a press that began elsewhere (on the interface, on the map being dragged, on
// the board, on a booster, on a window that then went) and is let go over them clicks nothing.
#include <cmath>

#include "MapTestSupport.h"
#include "MainWindow.h"
#include "dialogs/BlockerMessageWindow.h"
#include "dialogs/BuyBonusWindow.h"
#include "dialogs/BuyMovesTimeWindow.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "dialogs/OptionsWindow.h"
#include "dialogs/ResetQuestionWindow.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_helpers/Bonus.h"
#include "modes/MapEpisode.h"
#include "support/BoardMoves.h"
#include "ui/UISceneListItem.h"

namespace maptest {
namespace {

class HeldPressTest;

struct Holder {
    const char* name;
    // Brings the game to the holder; sets where the press lands and where the pointer goes later.
    void (*prepare)(HeldPressTest&);
    // The holder holds a press now (a pressed look, a hold counting, a drag following).
    bool (*holding)(HeldPressTest&);
    // What a click on the holder does has happened.
    bool (*acted)(HeldPressTest&);
    // The second click, as a player makes it (by default a press and a release at `then`).
    void (*click)(HeldPressTest&);
};

void PrintTo(const Holder& holder, std::ostream* out) { *out << holder.name; }

class HeldPressTest : public MapApplication, public ::testing::WithParamInterface<Holder> {
public:
    // A window event as the platform layer hands it to the main window.
    static void windowEvent(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        TK::shell::dispatchEvent(TK::platform::translateEvent(event));
    }
    TK::Vector2<float> camera() const { return map()->getCamera()->getPosition(); }

    TK::Point pressAt;
    TK::Point then;
    // What the holder's row keeps to tell a change by.
    TK::Vector2<float> cameraBefore;
    int32_t starsBefore = 0;
    ScrollBar* bar = nullptr;
    float barValueAt(const TK::Point& at) const {
        const float origin = bar->getRoot()->getWorldPosition().x;
        return std::clamp((float(at.x) - origin) / 300.0f, 0.0f, 1.0f);
    }
};

ResetQuestionWindow* resetQuestion() {
    OptionsWindow* options = OptionsWindow::instancePointer();
    return options ? options->getResetQuestion() : nullptr;
}

const Holder kHolders[] = {
    {"ResetQuestionHold",
     [](HeldPressTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMainMenu());
         OptionsWindow* options = OptionsWindow::instancePointer();
         ASSERT_NE(options, nullptr);
         ASSERT_NO_FATAL_FAILURE(t.clickWidget(t.menu()->getMenuWidget(), "btnOptions"));
         ASSERT_TRUE(t.until(options, DialogWindow::SHOWN));
         ASSERT_NO_FATAL_FAILURE(t.clickWidget(options->getWidget(), "btnReset"));
         ASSERT_TRUE(t.until(resetQuestion(), DialogWindow::SHOWN));
         const TK::Vector2<float> accept =
             resetQuestion()->getScene()->findNode("btnAccept")->getWorldPosition() + TK::Vector2<float>(90.0f, 25.0f);
         t.pressAt = t.toWindow(accept);
         t.then = TK::Point(t.pressAt.x + 6, t.pressAt.y);
     },
     [](HeldPressTest&) { return resetQuestion()->isHolding(); },
     [](HeldPressTest&) { return resetQuestion()->getResult() == 0; },
     [](HeldPressTest& t) {
         t.mouse(SDL_MOUSEMOTION, t.then.x, t.then.y);
         t.mouse(SDL_MOUSEBUTTONDOWN, t.then.x, t.then.y);
         for (int second = 0; second < 4 && resetQuestion()->getState() == DialogWindow::SHOWN; ++second) {
             gCalendar += 1;
             t.steps(30);
         }
         t.mouse(SDL_MOUSEBUTTONUP, t.then.x, t.then.y);
     }},
    {"MapDrag",
     [](HeldPressTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         t.centreOn(t.buttonAt(0, 3));
         t.cameraBefore = t.camera();
         // A place of the map with no button: between the screen's left edge and the path.
         t.pressAt = t.toWindow(TK::Vector2<float>(60.0f, 420.0f));
         t.then = TK::Point(t.pressAt.x, t.pressAt.y + 160);
     },
     [](HeldPressTest& t) { return t.map()->isDragging(); },
     [](HeldPressTest& t) { return std::fabs(t.camera().y - t.cameraBefore.y) > 40.0f; },
     [](HeldPressTest& t) {
         // A drag: the map follows the pointer while the button is down.
         t.mouse(SDL_MOUSEMOTION, t.pressAt.x, t.pressAt.y);
         t.mouse(SDL_MOUSEBUTTONDOWN, t.pressAt.x, t.pressAt.y);
         for (int i = 1; i <= 4; ++i)
             t.mouse(SDL_MOUSEMOTION, t.pressAt.x, t.pressAt.y + (t.then.y - t.pressAt.y) * i / 4);
         EXPECT_TRUE(t.map()->isDragging());
     }},
    {"ListRow",
     [](HeldPressTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         GameProperties::getInstance()->getProfile()->setSilver(100000);
         BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
         ASSERT_NO_FATAL_FAILURE(t.clickWidget(t.map()->getInterface(), "btnBuyStars"));
         ASSERT_TRUE(t.until(shop, DialogWindow::SHOWN));
         ASSERT_FALSE(shop->getRows().empty());
         AE::ISceneNode* buy = shop->getRows()[0]->getItem()->getNode()->findNode("#btn:purchaseItem");
         ASSERT_NE(buy, nullptr);
         t.pressAt = t.toWindow(buy->getWorldPosition() + buy->getSize() * 0.5f);
         t.then = TK::Point(t.pressAt.x + 3, t.pressAt.y + 2);
         t.starsBefore = GameProperties::getInstance()->getProfile()->getTotalStars();
     },
     [](HeldPressTest&) {
         BuyValutaWindow* shop = BuyValutaWindowSingleton::instancePointer();
         const TK::UISceneListItem::Element* row = shop->getRows()[0]->getItem()->getActiveElement();
         return row && row->state == TK::UISceneListItem::PRESSED;
     },
     [](HeldPressTest& t) {
         return GameProperties::getInstance()->getProfile()->getTotalStars() != t.starsBefore;
     },
     nullptr},
    {"VolumeBar",
     [](HeldPressTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         GameProperties::getInstance()->getProfile()->setMusicVolume(0.1f);
         t.map()->showMenu();
         ASSERT_TRUE(t.until(t.map()->getMapMenu(), DialogWindow::SHOWN));
         t.bar = &t.map()->getMapMenu()->getBars().getMusicBar();
         const TK::Vector2<float> origin = t.bar->getRoot()->getWorldPosition();
         t.pressAt = t.toWindow(origin + TK::Vector2<float>(90.0f, 0.0f));
         t.then = t.toWindow(origin + TK::Vector2<float>(240.0f, 0.0f));
     },
     [](HeldPressTest& t) { return t.bar->isHeld(); },
     [](HeldPressTest& t) { return std::fabs(t.bar->getValue() - t.barValueAt(t.then)) < 0.02f; },
     nullptr},
    {"Booster",
     [](HeldPressTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         PlayerProfile* profile = GameProperties::getInstance()->getProfile();
         profile->unlockBooster(Bonus::kComet);
         ASSERT_EQ(profile->getBoosterCount(Bonus::kComet), 0);
         ASSERT_NO_FATAL_FAILURE(t.enterFirstLevel());
         const TK::Vector2<float> centre = t.mode()->getBoosterPanel()->getButtonCenter(Bonus::kComet);
         ASSERT_GT(centre.x, 0.0f);
         t.pressAt = t.toWindow(centre);
         t.then = TK::Point(t.pressAt.x + 4, t.pressAt.y + 3);
     },
     [](HeldPressTest& t) {
         return t.mode()->getBoosterPanel()->getButton(0)->getState() == BoosterButton::kPressed;
     },
     // With none held, a click on the booster offers it for sale.
     [](HeldPressTest& t) { return t.mode()->getBoosterBuyWindow()->getState() != DialogWindow::HIDDEN; },
     nullptr},
    {"EpisodeArrow",
     [](HeldPressTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         AE::ISceneNode* arrow = t.map()->getNextEpisodeButton()->getNode();
         t.centreOn(arrow);
         t.pressAt = t.toWindow(arrow->getWorldPosition() - t.camera());
         t.then = TK::Point(t.pressAt.x + 4, t.pressAt.y + 3);
     },
     [](HeldPressTest& t) { return t.map()->getNextEpisodeButton()->getState() == MapEpisodeButton::kPressed; },
     [](HeldPressTest& t) { return t.map()->getShownEpisode() == 1; },
     nullptr},
};

TEST_P(HeldPressTest, APressCutShortByTheFocusEndsAndTheNextClickActs) {
    const Holder& holder = GetParam();
    ASSERT_NO_FATAL_FAILURE(holder.prepare(*this));
    steps(3);
    ASSERT_FALSE(holder.acted(*this)) << "acted before any press";

    mouse(SDL_MOUSEMOTION, pressAt.x, pressAt.y);
    mouse(SDL_MOUSEBUTTONDOWN, pressAt.x, pressAt.y);
    steps(2);
    ASSERT_TRUE(holder.holding(*this)) << "the press at (" << pressAt.x << ", " << pressAt.y << ") was not taken";
    const bool actedAtThePress = holder.acted(*this);

    // The focus goes with the button down; the button comes up in the other window.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    step();
    for (int second = 0; second < 4; ++second) {
        gCalendar += 1;
        steps(30);
    }
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    step();
    mouse(SDL_MOUSEMOTION, (pressAt.x + then.x) / 2, (pressAt.y + then.y) / 2);
    mouse(SDL_MOUSEMOTION, then.x, then.y);
    steps(30);
    EXPECT_FALSE(holder.holding(*this)) << "the press outlived the focus";
    EXPECT_EQ(holder.acted(*this), actedAtThePress) << "the lost press acted";

    // A second click does what a first does.
    if (holder.click) {
        holder.click(*this);
    } else {
        mouse(SDL_MOUSEBUTTONDOWN, then.x, then.y);
        mouse(SDL_MOUSEBUTTONUP, then.x, then.y);
    }
    for (int i = 0; i < 120 && !holder.acted(*this); ++i)
        step();
    EXPECT_TRUE(holder.acted(*this)) << "the click after the focus came back did nothing";
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldPressTest, ::testing::ValuesIn(kHolders),
                         [](const ::testing::TestParamInfo<Holder>& info) { return std::string(info.param.name); });

// A window that opens over the map while the map is dragged ends the drag: the pointer moved and
// let go under the window does not move the map, before or after the window goes.
TEST_F(HeldPressTest, ADragEndsWhenAWindowOpensOverTheMap) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    centreOn(buttonAt(0, 3));
    const TK::Point from = toWindow(TK::Vector2<float>(60.0f, 420.0f));
    mouse(SDL_MOUSEMOTION, from.x, from.y);
    mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
    mouse(SDL_MOUSEMOTION, from.x, from.y + 20);
    ASSERT_TRUE(map()->isDragging());
    steps(10);
    const TK::Vector2<float> held = camera();
    map()->showMenu();
    ASSERT_TRUE(until(map()->getMapMenu(), DialogWindow::SHOWN));
    for (int i = 1; i <= 4; ++i)
        mouse(SDL_MOUSEMOTION, from.x, from.y + 20 + 60 * i);
    mouse(SDL_MOUSEBUTTONUP, from.x, from.y + 260);
    map()->getMapMenu()->setResult(1);
    map()->getMapMenu()->hide();
    ASSERT_TRUE(until(map()->getMapMenu(), DialogWindow::HIDDEN));
    mouse(SDL_MOUSEMOTION, from.x, from.y - 200);
    steps(60);
    EXPECT_FALSE(map()->isDragging());
    EXPECT_NEAR(camera().y, held.y, 1.0f) << "the map followed a pointer whose press a window had ended";
    expectNoLoggedError();
}

// The move counter's buy button sinks while pressed; its click opens the buy window over it, so the
// button comes to rest under that window, not under the pointer. Once the window is closed the
// button is drawn where it stood before the press, not still sunk.
TEST_F(HeldPressTest, TheBuyButtonStandsUpAgainAfterTheWindowItOpened) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
    TK::UIWidget* buy = mode()->getLimitHelper()->getWindow()->findChild("btnBuy");
    ASSERT_NE(buy, nullptr);
    const TK::Vector2<float> corner = buy->getAbsolutePosition() - buy->getOffset();
    const TK::Point from = toWindow(corner + TK::Vector2<float>(-4.0f, -6.0f));
    const TK::Point to = toWindow(corner + TK::Vector2<float>(36.0f, 38.0f));
    // The button's place and a margin around it, as drawn.
    const auto drawnButton = [&] {
        mouse(SDL_MOUSEMOTION, 5, 5);  // the pointer away, over no button
        steps(20);
        const testsupport::Image frame = drawnFrame();
        std::vector<uint8_t> pixels;
        for (int y = from.y; y < to.y; ++y)
            for (int x = from.x; x < to.x; ++x)
                pixels.insert(pixels.end(), frame.at(x, y), frame.at(x, y) + 3);
        return pixels;
    };
    const std::vector<uint8_t> before = drawnButton();
    // Held as long as a player's click is (a tenth of a second and more): the button sinks.
    const TK::Point at = toWindow(widgetMiddle(buy));
    mouse(SDL_MOUSEMOTION, at.x, at.y);
    mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    steps(5);
    mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
    BuyMovesTimeWindow* window = mode()->getLimitBuyWindow();
    ASSERT_TRUE(until(window, DialogWindow::SHOWN)) << "the buy button opens its window";
    ASSERT_NO_FATAL_FAILURE(clickWidget(window->getWidget(), "btnClose"));
    ASSERT_TRUE(until(window, DialogWindow::HIDDEN));
    EXPECT_TRUE(drawnButton() == before) << "the button is drawn sunk after its window closed";
    expectNoLoggedError();
}

class SlideOntoTest;

struct Slide {
    const char* name;
    // Brings the game to the button; sets where the press begins and the button's point.
    void (*prepare)(SlideOntoTest&);
    // Runs with the press held at its first point (a window that took it goes).
    void (*whileHeld)(SlideOntoTest&);
    // What a click on the button does has happened.
    bool (*acted)(SlideOntoTest&);
};

void PrintTo(const Slide& slide, std::ostream* out) { *out << slide.name; }

class SlideOntoTest : public MapApplication, public ::testing::WithParamInterface<Slide> {
public:
    TK::Point at(AE::ISceneNode* mapNode) const { return toWindow(onScreen(mapNode)); }
    // Where the button is now (a map's button moves with the map).
    TK::Point button() const { return node ? at(node) : onto; }
    // The first episode's first part finished, the second closed by a gate the player cannot pay.
    void closeTheSecondPart() {
        for (auto& level : mode()->getEpisodes()[0]->parts[0]->levels) {
            level->finished = true;
            level->bestScore = level->stars[0];
        }
        mode()->getEpisodes()[0]->parts[1]->blocker = 1;
        map()->showEpisode(0);
        ASSERT_TRUE(untilState(MainModeMapState::kName));
    }

    // The first level at rest, with the comet booster in the panel (`stock` of them held); the
    // slide goes onto the middle of the board's first group.
    void toALevelsGroup(int stock) {
        ASSERT_NO_FATAL_FAILURE(toMap());
        PlayerProfile* profile = GameProperties::getInstance()->getProfile();
        profile->unlockBooster(Bonus::kComet);
        for (int i = 0; i < stock; ++i)
            profile->changeBoosterCount(Bonus::kComet, true);
        ASSERT_NO_FATAL_FAILURE(enterFirstLevel());
        GameField* board = GameLevel::current()->getField();
        for (int i = 0; i < 600 && (!board->isAppearanceFinished() || board->isSettling() || board->hasFallingChips()); ++i)
            step();
        const std::vector<testsupport::BoardGroup> groups = testsupport::findGroups(board);
        ASSERT_FALSE(groups.empty());
        const TK::Point cell = groups.front().at;
        onto = toWindow(board->cellToScreen(TK::Vector2<float>(float(cell.x) + 0.5f, float(cell.y) + 0.5f)));
        movesBefore = mode()->getMoveLimitHelper()->getMovesLeft();
        scoreBefore = mode()->getScore();
    }
    // A move was played on the board.
    bool movePlayed() const {
        return mode()->getMoveLimitHelper()->getMovesLeft() != movesBefore || mode()->getScore() != scoreBefore;
    }

    TK::Point from;
    TK::Point onto;
    AE::ISceneNode* node = nullptr;  // the map node of the button, when it is one
    int32_t movesBefore = 0;
    int32_t scoreBefore = 0;
};

const Slide kSlides[] = {
    {"FromTheMenuButtonOntoALevel",
     [](SlideOntoTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         t.centreOn(t.buttonAt(0, 0));
         t.from = t.toWindow(t.widgetMiddle(t.map()->getInterface()->findChild("btnMapMenu")));
         t.node = t.buttonAt(0, 0);
     },
     nullptr,
     [](SlideOntoTest& t) { return t.mode()->getPlayLevelWindow()->getState() != DialogWindow::HIDDEN; }},
    {"FromAWindowThatWentOntoALevel",
     [](SlideOntoTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         t.centreOn(t.buttonAt(0, 0));
         t.map()->showMenu();
         ASSERT_TRUE(t.until(t.map()->getMapMenu(), DialogWindow::SHOWN));
         t.node = t.buttonAt(0, 0);
         t.from = t.button();
     },
     [](SlideOntoTest& t) {
         // Closed as its close button closes it (result 1: back to the map).
         t.map()->getMapMenu()->setResult(1);
         t.map()->getMapMenu()->hide();
         ASSERT_TRUE(t.until(t.map()->getMapMenu(), DialogWindow::HIDDEN));
     },
     [](SlideOntoTest& t) { return t.mode()->getPlayLevelWindow()->getState() != DialogWindow::HIDDEN; }},
    {"FromADragOntoTheNextEpisodeArrow",
     [](SlideOntoTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         AE::ISceneNode* arrow = t.map()->getNextEpisodeButton()->getNode();
         // The map at its top left bound: a drag toward the arrow, down and to the right, pushes
         // the map against the bound, and the arrow comes to rest under the pointer.
         t.centreOn(arrow);
         t.map()->getCamera()->setPosition(t.map()->insideBounds(TK::Vector2<float>(-1e4f, -1e4f)));
         t.step();
         t.node = arrow;
         t.from = TK::Point(t.button().x - 200, t.button().y - 150);
     },
     nullptr,
     [](SlideOntoTest& t) { return t.map()->getShownEpisode() != 0; }},
    {"FromADragOntoAGate",
     [](SlideOntoTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         ASSERT_NO_FATAL_FAILURE(t.closeTheSecondPart());
         AE::ISceneNode* gate = t.map()->getParts()[1].blocker->findNode("gate");
         // The map at its bottom bound: a drag up toward the gate pushes it against the bound.
         t.centreOn(gate);
         t.map()->getCamera()->setPosition(
             t.map()->insideBounds(TK::Vector2<float>(t.map()->getCamera()->getPosition().x, 1e4f)));
         t.step();
         t.node = gate;
         t.from = TK::Point(t.button().x, t.button().y + 150);
     },
     nullptr,
     [](SlideOntoTest& t) { return t.map()->getBlockerMessage()->getState() != DialogWindow::HIDDEN; }},
    {"FromBesideAVolumeBarOntoIt",
     [](SlideOntoTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         GameProperties::getInstance()->getProfile()->setMusicVolume(0.1f);
         t.map()->showMenu();
         ASSERT_TRUE(t.until(t.map()->getMapMenu(), DialogWindow::SHOWN));
         const TK::Vector2<float> origin = t.map()->getMapMenu()->getBars().getMusicBar().getRoot()->getWorldPosition();
         t.from = t.toWindow(origin + TK::Vector2<float>(-40.0f, 0.0f));
         t.onto = t.toWindow(origin + TK::Vector2<float>(240.0f, 0.0f));
     },
     nullptr,
     [](SlideOntoTest&) { return GameProperties::getInstance()->getProfile()->getMusicVolume() > 0.15f; }},
    {"FromTheBoardOntoABooster",
     [](SlideOntoTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toMap());
         GameProperties::getInstance()->getProfile()->unlockBooster(Bonus::kComet);
         ASSERT_NO_FATAL_FAILURE(t.enterFirstLevel());
         t.onto = t.toWindow(t.mode()->getBoosterPanel()->getButtonCenter(Bonus::kComet));
         // The middle of the screen, on the board.
         t.from = t.toWindow(TK::Vector2<float>(640.0f, 360.0f));
     },
     nullptr,
     [](SlideOntoTest& t) { return t.mode()->getBoosterBuyWindow()->getState() != DialogWindow::HIDDEN; }},
    {"FromABoosterToBuyOntoAGroup",
     [](SlideOntoTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toALevelsGroup(0));
         t.from = t.toWindow(t.mode()->getBoosterPanel()->getButtonCenter(Bonus::kComet));
     },
     nullptr, [](SlideOntoTest& t) { return t.movePlayed(); }},
    {"FromAHeldBoosterOntoAGroup",
     [](SlideOntoTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toALevelsGroup(1));
         t.from = t.toWindow(t.mode()->getBoosterPanel()->getButtonCenter(Bonus::kComet));
     },
     nullptr, [](SlideOntoTest& t) { return t.movePlayed(); }},
    {"FromTheLevelsMenuButtonOntoAGroup",
     [](SlideOntoTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toALevelsGroup(0));
         t.from = t.toWindow(t.widgetMiddle(GameLevel::current()->getInterface()->findChild("btnMenu")));
     },
     nullptr, [](SlideOntoTest& t) { return t.movePlayed(); }},
    {"FromTheMovesBuyButtonOntoAGroup",
     [](SlideOntoTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.toALevelsGroup(0));
         t.from = t.toWindow(t.widgetMiddle(t.mode()->getLimitHelper()->getWindow()->findChild("btnBuy")));
     },
     nullptr, [](SlideOntoTest& t) { return t.movePlayed(); }},
};

TEST_P(SlideOntoTest, APressThatBeganElsewhereClicksNothingAndItsOwnClicks) {
    const Slide& slide = GetParam();
    ASSERT_NO_FATAL_FAILURE(slide.prepare(*this));
    steps(3);
    ASSERT_FALSE(slide.acted(*this)) << "acted before any press";
    mouse(SDL_MOUSEMOTION, from.x, from.y);
    mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
    if (slide.whileHeld) {
        ASSERT_NO_FATAL_FAILURE(slide.whileHeld(*this));
    }
    TK::Point p = from;
    const auto moveTo = [&](const TK::Point& to) {
        const TK::Point start = p;
        for (int i = 1; i <= 4; ++i) {
            p = TK::Point(start.x + (to.x - start.x) * i / 4, start.y + (to.y - start.y) * i / 4);
            mouse(SDL_MOUSEMOTION, p.x, p.y);
        }
    };
    // A map's button moves with the map being dragged, until the map stops at its bound.
    for (int i = 0; i < 3; ++i)
        moveTo(button());
    const TK::Point over = button();
    ASSERT_LE(std::abs(over.x - p.x) + std::abs(over.y - p.y), 12) << "the button did not stay under the pointer";
    mouse(SDL_MOUSEMOTION, over.x, over.y);
    mouse(SDL_MOUSEBUTTONUP, over.x, over.y);
    steps(60);
    EXPECT_FALSE(slide.acted(*this)) << "the release of a press that began elsewhere clicked";
    // The button's own click still acts.
    if (!slide.acted(*this)) {
        const TK::Point own = button();
        mouse(SDL_MOUSEMOTION, own.x, own.y);
        mouse(SDL_MOUSEBUTTONDOWN, own.x, own.y);
        mouse(SDL_MOUSEBUTTONUP, own.x, own.y);
        for (int i = 0; i < 120 && !slide.acted(*this); ++i)
            step();
        EXPECT_TRUE(slide.acted(*this)) << "a click of its own at (" << own.x << ", " << own.y << ") did nothing";
    }
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(SceneButtons, SlideOntoTest, ::testing::ValuesIn(kSlides),
                         [](const ::testing::TestParamInfo<Slide>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace maptest
