// The level map in the whole game application on the bundled content: the first build, a level
// played from its button and won back to the map with the award flights, the walk and the next
// level open, a restart that finds the saved progress, scrolling as frame tables, blockers and the
// daily reward over several days.
#include "MapTestSupport.h"
#include "platform/Events.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/BlockerMessageWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "dialogs/WinLevelWindow.h"
#include "map/DailyReward.h"
#include "modes/MapEpisode.h"
#include "store/Store.h"
#include "support/HeldContent.h"

using namespace maptest;

namespace {

using V2 = TK::Vector2<float>;

class LevelMapTest : public MapApplication {
public:
    static std::string text(AE::ISceneNode* node) {
        auto* t = dynamic_cast<AE::TextSceneNode*>(node);
        if (!t)
            return "(none)";
        std::string out;
        for (char16_t c : t->getText())
            out += char(c);
        return out;
    }
};

TEST_F(LevelMapTest, TheFirstMapShowsTheCurrentEpisodeAroundTheFirstLevel) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    MainModeMapState* m = map();
    EXPECT_EQ(m->getShownEpisode(), 0);
    ASSERT_EQ(m->getParts().size(), 3u) << "two parts and the next episode's first";
    EXPECT_EQ(m->getParts()[0].buttons.size(), 4u);
    EXPECT_EQ(m->getParts()[1].buttons.size(), 3u);
    EXPECT_TRUE(m->getParts()[2].buttons.empty());
    EXPECT_EQ(m->getParts()[0].blocker, nullptr);
    ASSERT_NE(m->getParts()[1].blocker, nullptr);
    ASSERT_NE(m->getParts()[2].blocker, nullptr);
    EXPECT_EQ(m->getEpisodeScene()->findNode("#course_01"), buttonAt(0, 0)) << "the clone takes the placeholder's name";
    EXPECT_EQ(text(m->getParts()[1].blocker->findNode("#stars")), "0");

    // Bounds: the scene's 2560 x 1280 less the window; the camera starts on the first level.
    const auto& b = m->getBounds();
    EXPECT_EQ(std::vector<float>({b.left, b.top, b.right, b.bottom}), std::vector<float>({0, 0, 1280, 560}));
    EXPECT_EQ(m->getOverscroll().x, 60.0f);
    EXPECT_EQ(m->getOverscroll().y, 60.0f);
    const V2 camera = m->getCamera()->getPosition();
    EXPECT_EQ(camera.x, 0.0f);
    EXPECT_EQ(camera.y, 560.0f) << "level 1 at (240, 1080) less half the window, inside the bounds";

    // The first level is open, the others closed; the player stands at the first.
    EXPECT_FALSE(closed(buttonAt(0, 0)));
    EXPECT_TRUE(closed(buttonAt(0, 1)));
    EXPECT_TRUE(closed(buttonAt(1, 0)));
    EXPECT_EQ(text(buttonAt(0, 2)->findNode("text")), "3");
    EXPECT_TRUE(m->getPlayer()->isEnabled());
    EXPECT_EQ(m->getPlayer()->getWorldPosition().x, userOf(0, 0).x);
    EXPECT_EQ(m->getPlayer()->getWorldPosition().y, userOf(0, 0).y);
    ASSERT_NE(m->getNextEpisodeButton(), nullptr);
    EXPECT_EQ(m->getPrevEpisodeButton(), nullptr);
    expectNoLoggedError();

    // Drawn: the first level's blue face where its button stands.
    for (int i = 0; i < 10; ++i)
        step(true);
    const testsupport::Image image = drawnFrame();
    const V2 face = onScreen(buttonAt(0, 0));
    EXPECT_TRUE(testsupport::pixelNear(image, int(face.x), int(face.y) + 10, {20, 50, 130, -1}, 60));
}

// Gold stars are what a level has earned. Drawn on the real map, a level never played (the
// current one, which carries the mark of the player's place under its button, and a closed one)
// shows no gold around its button; the mark is drawn all the same. A level won with three stars
// shows its gold.
TEST_F(LevelMapTest, OnlyAWonLevelShowsGoldStars) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    LevelInfo& second = *mode()->getEpisodes()[0]->parts[0]->levels[1];
    // The filled star's colours (255, 170..215, 20..60) over whatever lies below.
    const auto goldAround = [this](AE::ISceneNode* button, const testsupport::Image& image) {
        const V2 at = onScreen(button);
        int gold = 0;
        for (int y = int(at.y) - 75; y <= int(at.y) + 60; ++y)
            for (int x = int(at.x) - 50; x <= int(at.x) + 50; ++x) {
                const uint8_t* p = image.at(x, y);
                gold += p[0] > 200 && p[1] > 130 && p[2] < 110 ? 1 : 0;
            }
        return gold;
    };
    const auto drawnAt = [this](AE::ISceneNode* button) {
        map()->getCamera()->setPosition(map()->centredOn(button->getWorldPosition()));
        for (int i = 0; i < 12; ++i)
            step(true);
        return drawnFrame();
    };
    testsupport::Image image = drawnAt(buttonAt(0, 0));
    EXPECT_EQ(goldAround(buttonAt(0, 0), image), 0) << "the current level, never played, shows gold";
    EXPECT_EQ(goldAround(buttonAt(0, 1), image), 0) << "a closed level shows gold";
    const DrawnRect mark = drawnRect(buttonAt(0, 0)->findNode("mark"));
    const V2 at = onScreen(buttonAt(0, 0));
    EXPECT_TRUE(!mark.empty() && mark.top > int(at.y) && mark.left < int(at.x) && mark.right > int(at.x))
        << "the player's place is marked under the button at " << mark.text();
    if (HasFailure())
        testsupport::writePng(image, testsupport::currentTestName() + ".never_played");

    // The first level won with three stars: the player stands at the second.
    LevelInfo& first = *mode()->findLevel(0);
    first.finished = true;
    first.bestScore = first.stars[2];
    mode()->updateCurrentLevel();
    map()->showEpisode(0);
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    image = drawnAt(buttonAt(0, 0));
    EXPECT_GT(goldAround(buttonAt(0, 0), image), 200) << "three stars earned";
    EXPECT_EQ(goldAround(buttonAt(0, 1), image), 0) << "the current level, never played, shows gold";
    EXPECT_FALSE(second.finished);
    if (HasFailure())
        testsupport::writePng(image, testsupport::currentTestName() + ".won");
}

// The whole course of one level: its button opens the start dialog, the level is won, the win
// dialog's "next" brings the map back with the stars and the silver flying, the player walking on
// and the next level's start dialog; a restart finds the progress saved.
TEST_F(LevelMapTest, ALevelWonFromTheMapFliesItsAwardsWalksOnAndIsSavedForTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    ASSERT_NO_FATAL_FAILURE(clickNode(buttonAt(0, 1)));
    steps(5);
    EXPECT_NE(start->getState(), DialogWindow::SHOWN) << "a closed level opens nothing";
    ASSERT_NO_FATAL_FAILURE(clickNode(buttonAt(0, 0)));
    ASSERT_TRUE(until(start, DialogWindow::SHOWN));
    EXPECT_EQ(start->getLevel(), mode()->findLevel(0));
    ASSERT_NO_FATAL_FAILURE(clickWidget(start->getWidget(), "btnPlay"));
    ASSERT_TRUE(untilLevelBegun());
    EXPECT_EQ(mode()->getLevelKey(), "course_01_lua");
    ASSERT_TRUE(playToWin());

    WinLevelWindow* win = mode()->getWinWindow();
    ASSERT_TRUE(until(win, DialogWindow::SHOWN));
    for (int i = 0; i < 200 && win->getPhase() != 2; ++i)
        step();
    const int32_t stars = mode()->getStarsGained();
    const int32_t reward = mode()->getReward();
    ASSERT_GT(stars, 0);
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    ASSERT_NO_FATAL_FAILURE(clickWidget(win->getWidget(), "btnNext"));
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    MainModeMapState* m = map();

    // Awards: each star flies 0.42 s (13 frames of 1/30 s) and the stars text counts up as each
    // lands; the silver follows after a 0.9 s pause; the walk waits for them.
    ASSERT_TRUE(m->isAwardsActive());
    AE::ISceneNode* starsText = m->getGui()->findNode("#stars");
    EXPECT_EQ(text(starsText), std::to_string(profile->getTotalStars() - stars));
    std::vector<int> starLandings;
    int silverFrames = 0, frames = 0;
    const V2 from = buttonAt(0, 0)->findNode("#center")->getWorldPosition();
    bool startedAtLevel = false;
    for (; frames < 400 && m->isAwardsActive(); ++frames) {
        const std::string before = text(starsText);
        step();
        if (m->getAwardStar()->isEnabled() && m->getPendingStars() == stars - 1 && !startedAtLevel) {
            const V2 at = m->getAwardStar()->getWorldPosition();
            startedAtLevel = std::abs(at.x - from.x) < 60 && std::abs(at.y - from.y) < 60;
        }
        if (text(starsText) != before && m->getAwardStar()->isEnabled() == false)
            starLandings.push_back(frames);
        else if (text(starsText) != before)
            starLandings.push_back(frames);
        silverFrames += m->getAwardSilver()->isEnabled() ? 1 : 0;
        EXPECT_EQ(m->getMoveState(), 1) << "the camera waits for the awards";
    }
    EXPECT_TRUE(startedAtLevel) << "the first star starts at the level won";
    ASSERT_EQ(int(starLandings.size()), stars);
    for (size_t i = 1; i < starLandings.size(); ++i)
        EXPECT_EQ(starLandings[i] - starLandings[i - 1], 13) << "one flight of 0.42 s per star";
    if (reward > 0) {
        EXPECT_EQ(silverFrames, 27 + 13) << "0.9 s of pause, then one flight";
    }
    EXPECT_EQ(text(starsText), std::to_string(profile->getTotalStars()));
    EXPECT_EQ(text(m->getGui()->findNode("#silver")), std::to_string(profile->getSilver()));

    // The walk: 0.6 s of camera, the next level's "show", 0.6 s of walking.
    int walkFrames = 0;
    for (; walkFrames < 200 && m->getMoveState() != 0; ++walkFrames)
        step();
    EXPECT_GE(walkFrames, 36);
    EXPECT_EQ(m->getPlayer()->getWorldPosition().x, userOf(0, 1).x);
    EXPECT_EQ(m->getPlayer()->getWorldPosition().y, userOf(0, 1).y);
    EXPECT_FALSE(closed(buttonAt(0, 1))) << "the next level is open";
    // "Next" opens the next level's start dialog once the walk has ended.
    ASSERT_TRUE(until(start, DialogWindow::SHOWN));
    EXPECT_EQ(start->getLevel(), mode()->findLevel(1));
    ASSERT_NO_FATAL_FAILURE(clickWidget(start->getWidget(), "btnClose"));
    ASSERT_TRUE(until(start, DialogWindow::HIDDEN));
    EXPECT_EQ(currentState(), MainModeMapState::kName);
    const int32_t best = mode()->findLevel(0)->bestScore;

    // A new start of the program finds the level won and stands at the second.
    closeGame();
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    EXPECT_TRUE(mode()->findLevel(0)->finished);
    EXPECT_EQ(mode()->findLevel(0)->bestScore, best);
    EXPECT_EQ(map()->getPlayer()->getWorldPosition().x, userOf(0, 1).x);
    EXPECT_FALSE(closed(buttonAt(0, 1)));
    EXPECT_TRUE(closed(buttonAt(0, 2)));
    steps(10);
    const std::string starName = "s" + std::to_string(mode()->findLevel(0)->getStarsForScore(-1));
    EXPECT_GT(buttonAt(0, 0)->findNode(starName)->getDerivedColor().getAlpha(), 200) << "its stars show";
    if (starName != "s3") {
        EXPECT_LT(buttonAt(0, 0)->findNode("s3")->getDerivedColor().getAlpha(), 50) << "and no more";
    }
}

// A drag moves the camera with the pointer; a release leaves inertia of 0.78 of the last frame's
// speed, which decays by 4.33 per second and stops below 60 units per second.
TEST_F(LevelMapTest, ADragScrollsAndItsReleaseGlidesToRestAsTheFrameTableSays) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    MainModeMapState* m = map();
    auto cameraX = [&] { return m->getCamera()->getPosition().x; };
    mouse(SDL_MOUSEMOTION, 700, 400);
    mouse(SDL_MOUSEBUTTONDOWN, 700, 400);
    ASSERT_TRUE(m->isDragging());
    const float x0 = cameraX();
    for (int i = 1; i <= 3; ++i) {
        mouse(SDL_MOUSEMOTION, 700 - 10 * i, 400);
        EXPECT_EQ(cameraX(), x0 + 10.0f * float(i)) << "the map follows the pointer";
    }
    mouse(SDL_MOUSEBUTTONUP, 670, 400);  // released where it last was: no speed
    EXPECT_FALSE(m->isDragging());
    EXPECT_FALSE(m->isInertia()) << "a release without motion in the last frame leaves no inertia";

    // Drag again and release in the frame that moved 20 units: 20 / 0.033 x 0.78 units/s (the
    // game's step is at most 0.033 s), of which the release frame already glides its part.
    mouse(SDL_MOUSEBUTTONDOWN, 670, 400);
    const float dt = GameApplication::kMaxTimeStep;
    double velocity = 20.0 / dt * 0.78;
    float expected = cameraX();
    TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(testsupport::mouseMotionEvent(650, 400)));
    TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(testsupport::mouseButtonEvent(SDL_MOUSEBUTTONUP, 650, 400)));
    std::vector<float> table;
    for (int i = 0; i < 60 && (i == 0 || m->isInertia()); ++i) {
        step();
        const double s = velocity * dt;
        expected = std::trunc(float(expected + s));
        velocity -= s * 4.33;
        if (std::abs(velocity) < 60.0)
            velocity = 0.0;
        EXPECT_EQ(cameraX(), expected) << "frame " << i;
        EXPECT_NEAR(m->getVelocity().x, velocity, 0.05) << "frame " << i;
        table.push_back(cameraX());
    }
    EXPECT_FALSE(m->isInertia());
    EXPECT_EQ(velocity, 0.0);
    EXPECT_GT(table.size(), 3u);
}

// Pulled past the left edge the camera stops at the overscroll; released, it returns at 300 units
// per second (10 per frame) and lands exactly on the edge.
TEST_F(LevelMapTest, PastTheEdgeTheMapStopsAtTheOverscrollAndSpringsBack) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    MainModeMapState* m = map();
    ASSERT_EQ(m->getCamera()->getPosition().x, 0.0f);
    mouse(SDL_MOUSEMOTION, 300, 400);
    mouse(SDL_MOUSEBUTTONDOWN, 300, 400);
    mouse(SDL_MOUSEMOTION, 340, 400);
    EXPECT_EQ(m->getCamera()->getPosition().x, -40.0f);
    mouse(SDL_MOUSEMOTION, 500, 400);
    EXPECT_EQ(m->getCamera()->getPosition().x, -60.0f) << "the overscroll is the limit";
    std::vector<float> table;
    mouse(SDL_MOUSEBUTTONUP, 500, 400);
    for (int i = 0; i < 10; ++i) {
        table.push_back(m->getCamera()->getPosition().x);
        step();
    }
    EXPECT_EQ(table, (std::vector<float>{-50, -40, -30, -20, -10, 0, 0, 0, 0, 0})) << "the release frame springs too";
    EXPECT_FALSE(m->isSpringBack());
}

// The blocker in front of the second part opens for its price once the first part is finished:
// the camera travels 0.6 s to it, "open" plays, the part opens (saved) and the player walks from
// the last level of the first part to the first of the second. A blocker the player cannot pay
// shows its message when clicked.
TEST_F(LevelMapTest, AFinishedPartOpensItsBlockerAndAnUnpaidBlockerShowsItsMessage) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    MapPart& first = *mode()->getEpisodes()[0]->parts[0];
    MapPart& second = *mode()->getEpisodes()[0]->parts[1];
    for (auto& level : first.levels) {
        level->finished = true;
        level->bestScore = level->stars[0];
    }
    second.blocker = 1;  // 40 stars: more than the player has
    map()->showEpisode(0);
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    MainModeMapState* m = map();
    EXPECT_EQ(m->getBlockerState(), 0) << "not paid: it stays closed";
    EXPECT_TRUE(second.locked);
    EXPECT_EQ(text(m->getParts()[1].blocker->findNode("#stars")), "40");
    // The player stands at the last level before the blocker.
    EXPECT_EQ(m->getPlayer()->getWorldPosition().x, userOf(0, 3).x);
    AE::ISceneNode* gate = m->getParts()[1].blocker;
    m->getCamera()->setPosition(V2(std::trunc(gate->getWorldPosition().x - 640.0f), 400.0f));
    step();
    ASSERT_NO_FATAL_FAILURE(clickNode(gate->findNode("gate")));
    ASSERT_TRUE(until(m->getBlockerMessage(), DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(m->getBlockerMessage()->getWidget(), "btnClose"));
    ASSERT_TRUE(until(m->getBlockerMessage(), DialogWindow::HIDDEN));

    // Paid (blocker 0 costs nothing) after the last level of the first part was won: the walk
    // waits for the blocker.
    m->setMoveRequest(false, true);
    step();
    EXPECT_FALSE(m->isMovePending());
    EXPECT_EQ(m->getMoveState(), 0);
    second.blocker = 0;
    step();
    ASSERT_EQ(m->getBlockerState(), 1);
    const V2 target(std::trunc(gate->getWorldPosition().x - 640.0f), std::clamp(gate->getWorldPosition().y - 360.0f, 0.0f, 560.0f));
    int travel = 0;
    for (; travel < 60 && m->getBlockerState() == 1; ++travel)
        step();
    EXPECT_EQ(travel, 18) << "0.6 s at 30 frames a second";
    EXPECT_NEAR(m->getCamera()->getPosition().x, target.x, 1.0f);
    for (int i = 0; i < 200 && (m->getBlockerState() != 0 || m->getMoveState() != 0); ++i)
        step();
    EXPECT_FALSE(second.locked) << "the part is open";
    EXPECT_EQ(m->getPlayer()->getWorldPosition().x, userOf(1, 0).x) << "the player walked on";
    EXPECT_FALSE(closed(buttonAt(1, 0)));
    EXPECT_FALSE(savedProfileBlock("MainMode").empty());
    std::vector<uint8_t> bytes;
    SaveWriter out(bytes);
    mode()->save(out);
    EXPECT_EQ(savedProfileBlock("MainMode"), bytes) << "the opened part is saved";
}

// The daily reward by the calendar: due at the first map of each day; the run grows by one while
// yesterday's was taken (at most five), else starts again; only a due reward is granted.
TEST(DailyRewardRule, TheRunOfDays) {
    using dailyreward::decide;
    const int64_t day = 20000;
    const auto midnight = [](int64_t d) { return uint64_t(d) * 86400; };
    struct Case {
        const char* name;
        uint64_t storedDay;
        uint32_t storedCount;
        int64_t now;
        bool due;
        uint32_t count;
    };
    const Case cases[] = {
        {"never taken", 0, 0, noonOf(day), true, 1},
        {"taken yesterday", midnight(day - 1), 1, noonOf(day), true, 2},
        {"yesterday, just after midnight", midnight(day - 1), 3, day * 86400, true, 4},
        {"a run of five stays five", midnight(day - 1), 5, noonOf(day), true, 5},
        {"a day missed", midnight(day - 2), 4, noonOf(day), true, 1},
        {"already today", midnight(day), 2, noonOf(day), false, 2},
        {"just before midnight", midnight(day), 2, day * 86400 + 86399, false, 2},
        {"stored within yesterday", midnight(day - 1) + 7, 2, noonOf(day), true, 3},
        {"stored within today", midnight(day) + 7, 2, noonOf(day), false, 2},
        {"the clock set back", midnight(day + 3), 2, noonOf(day), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = decide(c.storedDay, c.storedCount, c.now);
        EXPECT_EQ(d.due, c.due);
        EXPECT_EQ(d.count, c.count);
        EXPECT_EQ(d.day, c.due ? midnight(c.now / 86400) : c.storedDay);
    }
}

TEST_F(LevelMapTest, TheDailyRewardIsGrantedOncePerDayAndItsRunIsSaved) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    struct Day {
        int64_t day;
        bool due;
        uint32_t count;
    };
    // Days 20000 to 20006 in a row, the same day again, then a day missed.
    const Day days[] = {{20000, true, 1}, {20000, false, 1}, {20001, true, 2}, {20002, true, 3}, {20003, true, 4},
                        {20004, true, 5}, {20005, true, 5}, {20007, true, 1}};
    int64_t lastDue = 0;
    for (const Day& d : days) {
        SCOPED_TRACE(d.day);
        gCalendar = noonOf(d.day);
        if (currentState() == MainModeMapState::kName) {
            states()->setState(MainMenu::kName);
            ASSERT_TRUE(untilState(MainMenu::kName));
        }
        const int32_t silver = profile->getSilver();
        const int32_t gold = profile->getGold();
        ASSERT_NO_FATAL_FAILURE(menuToMap());
        EXPECT_EQ(map()->isDailyRewardDue(), d.due);
        if (!d.due) {
            EXPECT_EQ(profile->getDailyRewardCount(), d.count);
            EXPECT_EQ(profile->getDailyRewardDay(), uint64_t(lastDue) * 86400) << "the last due day's midnight";
            steps(5);
            EXPECT_NE(map()->getDailyRewardWindow()->getState(), DialogWindow::SHOWN);
            continue;
        }
        // The day counts as taken once its reward is paid, not before.
        EXPECT_EQ(profile->getDailyRewardDay(), uint64_t(lastDue) * 86400) << "the previous due day's midnight";
        ASSERT_NO_FATAL_FAILURE(takeDailyReward());
        lastDue = d.day;
        EXPECT_EQ(profile->getDailyRewardCount(), d.count);
        EXPECT_EQ(profile->getDailyRewardDay(), uint64_t(lastDue) * 86400) << "the last due day's midnight";
        int32_t addSilver = 0, addGold = 0;
        for (const Reward& r : Store::getInstance()->everydayReward(int(d.count)))
            (r.currency == 1 ? addSilver : addGold) += r.amount;
        EXPECT_EQ(profile->getSilver(), silver + addSilver);
        EXPECT_EQ(profile->getGold(), gold + addGold);
        EXPECT_FALSE(map()->isDailyRewardDue());
    }
    // Shown again without being due (as the tester's key does), it grants nothing.
    const int32_t silver = profile->getSilver();
    map()->getDailyRewardWindow()->setup();
    ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    EXPECT_EQ(profile->getSilver(), silver);
}

// The reward's day is kept as the seconds of its UTC midnight whatever the profile started from: a
// fresh one that took its first reward, a progress reset (which counts its own day as taken) and
// one an older version saved with a day number, which must keep its run.
TEST_F(LevelMapTest, TheDailyRewardIsDueTheNextDayAfterAFreshStartAResetOrAnOldSave) {
    ASSERT_NO_FATAL_FAILURE(toMainMenu());
    GameProperties* properties = GameProperties::getInstance();
    PlayerProfile* profile = properties->getProfile();
    PlayerProfile::setClock(&calendar);
    struct ProfileClock {
        ~ProfileClock() { PlayerProfile::setClock(nullptr); }
    } profileClock;
    const int64_t day = 20000;
    const auto midnight = [](int64_t d) { return uint64_t(d) * 86400; };
    // The map built on a day, its reward taken if due, and back to the menu.
    bool due = false;
    const auto visit = [&](int64_t onDay) {
        gCalendar = noonOf(onDay);
        ASSERT_NO_FATAL_FAILURE(menuToMap());
        due = map()->isDailyRewardDue();
        if (due) {
            ASSERT_NO_FATAL_FAILURE(takeDailyReward());
        }
        states()->setState(MainMenu::kName);
        ASSERT_TRUE(untilState(MainMenu::kName));
    };
    enum Start { kFresh, kReset, kOldSave };
    struct Case {
        const char* name;
        Start start;
        int64_t later;
        uint32_t count;
    };
    const Case cases[] = {
        {"fresh, a day later", kFresh, 1, 2},   {"fresh, two days later", kFresh, 2, 1},
        {"reset, a day later", kReset, 1, 1},   {"reset, two days later", kReset, 2, 1},
        {"old save, a day later", kOldSave, 1, 4}, {"old save, two days later", kOldSave, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCalendar = noonOf(day);
        properties->resetAll();
        if (c.start == kReset) {
            properties->resetComponents();
        } else if (c.start == kOldSave) {
            profile->setDailyRewardDay(uint64_t(day));
            profile->setDailyRewardCount(3);
            ASSERT_TRUE(properties->saveProfile());
            ASSERT_TRUE(properties->loadProfile(profile->getId()));
        }
        completeTutorials();
        ASSERT_NO_FATAL_FAILURE(visit(day));
        EXPECT_EQ(due, c.start == kFresh) << "the first map of the starting day";
        EXPECT_EQ(profile->getDailyRewardDay(), midnight(day));
        EXPECT_EQ(profile->getDailyRewardCount(), c.start == kFresh ? 1u : c.start == kReset ? 0u : 3u);

        ASSERT_NO_FATAL_FAILURE(visit(day + c.later));
        EXPECT_TRUE(due);
        EXPECT_EQ(profile->getDailyRewardCount(), c.count);
        EXPECT_EQ(profile->getDailyRewardDay(), midnight(day + c.later));
    }
}

// The arrows lead between the episodes; the second episode is all closed and has no player.
TEST_F(LevelMapTest, TheEpisodeArrowsSwitchEpisodes) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    MapEpisodeButton* next = map()->getNextEpisodeButton();
    ASSERT_NE(next, nullptr);
    AE::ISceneNode* arrow = next->getNode();
    map()->getCamera()->setPosition(V2(0.0f, 0.0f));
    step();
    const V2 at = onScreen(arrow);
    mouse(SDL_MOUSEMOTION, int(at.x), int(at.y));
    EXPECT_EQ(next->getState(), MapEpisodeButton::kSelected);
    mouse(SDL_MOUSEBUTTONDOWN, int(at.x), int(at.y));
    EXPECT_EQ(next->getState(), MapEpisodeButton::kPressed);
    mouse(SDL_MOUSEMOTION, int(at.x) - 200, int(at.y));
    EXPECT_EQ(next->getState(), MapEpisodeButton::kRegular) << "leaving the arrow while pressed";
    mouse(SDL_MOUSEBUTTONUP, int(at.x) - 200, int(at.y));
    mouse(SDL_MOUSEMOTION, int(at.x), int(at.y));
    mouse(SDL_MOUSEBUTTONDOWN, int(at.x), int(at.y));
    mouse(SDL_MOUSEBUTTONUP, int(at.x), int(at.y));
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    MainModeMapState* m = map();
    EXPECT_EQ(m->getShownEpisode(), 1);
    ASSERT_EQ(m->getParts().size(), 1u) << "the last episode has no entry for a next one";
    EXPECT_FALSE(m->getPlayer()->isEnabled()) << "the player is in the first episode";
    EXPECT_TRUE(closed(m->getParts()[0].buttons[0]));
    EXPECT_EQ(m->getCamera()->getPosition().x, 0.0f) << "the arrow's request: start at the left";
    ASSERT_NE(m->getPrevEpisodeButton(), nullptr);
    EXPECT_EQ(m->getNextEpisodeButton(), nullptr);
    m->onButtonPressed(m->getPrevEpisodeButton());
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    EXPECT_EQ(map()->getShownEpisode(), 0);
}

// Where each arrow lands, as a player meets it full screen on a 1920 x 1080 display (the design
// drawn at 1.5 x) and in a 1280 x 720 window: the map dragged to the top by the mouse, the arrow
// pressed and released where it shows; from the first frame of the new map on, the camera is
// inside the map, the frame shows map to its edges, and the level the arrow leads to stands in
// sight: the next episode's first level, the previous episode's last.
class EpisodeArrowLanding : public LevelMapTest, public ::testing::WithParamInterface<TK::Point> {
public:
    // The game on a window of the parameter's size, from its start to the map.
    void toMapOnDisplay() { toMapOn(GetParam()); }
    // A press, moves of at most 40 units a frame, and a release where the pointer last was (no
    // glide), all in design units.
    void drag(V2 from, V2 to) {
        TK::Point p = toWindow(from);
        mouse(SDL_MOUSEMOTION, p.x, p.y);
        mouse(SDL_MOUSEBUTTONDOWN, p.x, p.y);
        const int moves = int(std::ceil((to - from).length() / 40.0f));
        for (int i = 1; i <= moves; ++i) {
            p = toWindow(from + (to - from) * (float(i) / float(moves)));
            mouse(SDL_MOUSEMOTION, p.x, p.y);
        }
        mouse(SDL_MOUSEBUTTONUP, p.x, p.y);
    }
    // The frame last drawn.
    static testsupport::Image lastFrame() {
        const TK::GL::Framebuffer& target = TK::RenderSystem::getInstance()->getFrameTarget();
        return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    }
    // The arrow pressed and released where it shows, then drawn frames (the loading screen's)
    // until the new map is built; false when it is not. The first frame of the new map is checked
    // at once.
    bool pressArrow(MapEpisodeButton* arrow, const char* what) {
        const TK::Point p = toWindow(onScreen(arrow->getNode()));
        mouse(SDL_MOUSEMOTION, p.x, p.y);
        mouse(SDL_MOUSEBUTTONDOWN, p.x, p.y);
        mouse(SDL_MOUSEBUTTONUP, p.x, p.y);
        TK::JobManager* jobs = TK::JobManager::getInstance();
        for (int i = 0; i < 2000; ++i) {
            // A frame drawn while no job runs is the state's own.
            const bool built = currentState() == MainModeMapState::kName && map()->isInitialised() &&
                               jobs->getJobCount() == 0;
            frame(kStep);
            if (built && jobs->getJobCount() == 0) {
                expectInsideMap(lastFrame(), std::string(what) + ", first frame");
                return true;
            }
        }
        return false;
    }
    // The camera inside the bounds, and no edge of the frame in the clear colour.
    void expectInsideMap(const testsupport::Image& image, const std::string& what) {
        SCOPED_TRACE(what);
        const auto& b = map()->getBounds();
        const V2 camera = map()->getCamera()->getPosition();
        EXPECT_TRUE(camera.x >= b.left && camera.x <= b.right && camera.y >= b.top && camera.y <= b.bottom)
            << "camera (" << camera.x << ", " << camera.y << ") outside [" << b.left << ", " << b.right << "] x ["
            << b.top << ", " << b.bottom << "]";
        const V2 design = MainModeMapState::designSize();
        ASSERT_EQ(image.width, int(design.x));
        ASSERT_EQ(image.height, int(design.y));
        const TK::Color clear = TK::RenderSystem::getInstance()->getClearColor();
        const auto isClear = [&](int x, int y) {
            const uint8_t* p = image.at(x, y);
            return std::abs(p[0] - clear.getRed()) <= 3 && std::abs(p[1] - clear.getGreen()) <= 3 &&
                   std::abs(p[2] - clear.getBlue()) <= 3;
        };
        int clearAtEdges = 0;
        for (int x = 0; x < image.width; ++x)
            for (int y : {0, 1, image.height - 2, image.height - 1})
                clearAtEdges += isClear(x, y) ? 1 : 0;
        for (int y = 0; y < image.height; ++y)
            for (int x : {0, 1, image.width - 2, image.width - 1})
                clearAtEdges += isClear(x, y) ? 1 : 0;
        EXPECT_EQ(clearAtEdges, 0) << "the window shows past the map's edge";
        if (clearAtEdges > 0)
            testsupport::writePng(image, testsupport::currentTestName() + "." + what);
    }
    // The level's button with its stars above and its pin (the player's marker stands on "#user",
    // above the stars, up to 136 units above the button's centre) inside the window and none of it under the top
    // panel; drawn, its face shows where it stands.
    void expectLevelShown(AE::ISceneNode* button, const std::string& what) {
        SCOPED_TRACE(what);
        const V2 at = onScreen(button);
        const V2 design = MainModeMapState::designSize();
        for (const V2& point : {at + V2(-46, -136), at + V2(46, -136), at + V2(-46, 56), at + V2(46, 56), at}) {
            EXPECT_TRUE(point.x >= 0 && point.x < design.x && point.y >= 0 && point.y < design.y)
                << "(" << point.x << ", " << point.y << ") off the window";
            EXPECT_FALSE(map()->getGui()->hitTest(int(point.x), int(point.y), true))
                << "(" << point.x << ", " << point.y << ") under the top panel";
        }
        for (int i = 0; i < 12; ++i)
            step(true);
        const testsupport::Image image = drawnFrame();
        expectInsideMap(image, what + ", at rest");
        // Its face (grey while closed, blue when open), not the meadow around it.
        if (at.x < 60 || at.x >= design.x || at.y < 0 || at.y + 10 >= design.y)
            return;
        const uint8_t* face = image.at(int(at.x), int(at.y) + 10);
        const uint8_t* meadow = image.at(int(at.x) - 60, int(at.y) + 10);
        EXPECT_GT(std::abs(face[0] - meadow[0]) + std::abs(face[1] - meadow[1]) + std::abs(face[2] - meadow[2]), 60)
            << "face " << int(face[0]) << "," << int(face[1]) << "," << int(face[2]) << " meadow " << int(meadow[0])
            << "," << int(meadow[1]) << "," << int(meadow[2]);
    }
};

TEST_P(EpisodeArrowLanding, EachArrowLandsOnTheLevelItLeadsTo) {
    const TK::Point size = GetParam();
    ASSERT_NO_FATAL_FAILURE(toMapOnDisplay());
    EXPECT_FLOAT_EQ(TK::RenderSystem::getInstance()->getScreenScale(), float(size.x) / 1280.0f);
    ASSERT_NO_FATAL_FAILURE(expectLevelShown(buttonAt(0, 0), "first map"));

    // The next episode's arrow stands at the top of the first episode, where its path ends: the
    // map dragged down until it shows.
    drag(V2(200, 150), V2(200, 550));
    MapEpisodeButton* next = map()->getNextEpisodeButton();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(map()->getCamera()->getPosition().y, 160.0f);
    ASSERT_TRUE(pressArrow(next, "after next"));
    MainModeMapState* m = map();
    ASSERT_EQ(m->getShownEpisode(), 1);
    ASSERT_NO_FATAL_FAILURE(expectLevelShown(m->getParts()[0].buttons[0], "after next"));
    EXPECT_EQ(m->getCamera()->getPosition().y, m->getBounds().bottom) << "the arrow's start: the bottom";

    // Back: the first episode from its top, its last level in sight.
    MapEpisodeButton* back = m->getPrevEpisodeButton();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(pressArrow(back, "after back"));
    m = map();
    ASSERT_EQ(m->getShownEpisode(), 0);
    ASSERT_NO_FATAL_FAILURE(expectLevelShown(m->getParts()[1].buttons.back(), "after back"));
    EXPECT_EQ(m->getCamera()->getPosition().y, m->getBounds().top) << "the arrow's start: the top";
    expectNoLoggedError();
}

// The next arrow pressed with the camera at the very top left corner, whose (0, 0) also stands for
// "no saved place": the arrow's start holds all the same and is used up by it, so a later return
// to the map (through the menu and the main menu) finds the camera where the player left it.
TEST_P(EpisodeArrowLanding, AnArrowPressedAtTheTopLeftCornerLeavesNoRequestBehind) {
    ASSERT_NO_FATAL_FAILURE(toMapOnDisplay());
    drag(V2(200, 100), V2(200, 700));
    steps(15);  // back from the overscroll
    ASSERT_EQ(map()->getCamera()->getPosition().x, 0.0f);
    ASSERT_EQ(map()->getCamera()->getPosition().y, 0.0f);
    ASSERT_TRUE(pressArrow(map()->getNextEpisodeButton(), "after next"));
    ASSERT_EQ(map()->getShownEpisode(), 1);
    EXPECT_EQ(map()->getCamera()->getPosition().y, map()->getBounds().bottom) << "the arrow's start: the bottom";

    // Dragged up by 200 units; then to the main menu and back.
    drag(V2(640, 500), V2(640, 700));
    const V2 left = map()->getCamera()->getPosition();
    ASSERT_EQ(left.y, map()->getBounds().bottom - 200.0f);
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getInterface(), "btnMapMenu"));
    ASSERT_TRUE(until(map()->getMapMenu(), DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(map()->getMapMenu()->getWidget(), "btnMainMenu"));
    ASSERT_TRUE(untilState(MainMenu::kName));
    ASSERT_NO_FATAL_FAILURE(menuToMap());
    EXPECT_EQ(map()->getShownEpisode(), 1);
    EXPECT_EQ(map()->getCamera()->getPosition().x, left.x);
    EXPECT_EQ(map()->getCamera()->getPosition().y, left.y) << "where the player left it";
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, EpisodeArrowLanding,
                         ::testing::Values(TK::Point(1920, 1080), TK::Point(1280, 720)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

class EpisodeBanner : public EpisodeArrowLanding {
public:
    // The episode's banner with the camera standing there: drawn whole on the frame (no edge of the
    // frame cuts it) and clear of the top bar, or not drawn at all; whether it is drawn.
    bool bannerWholeOrNone(const std::string& where) {
        SCOPED_TRACE(where);
        const DrawnRect banner = drawnRect(map()->getEpisodeScene()->findNode("banner"));
        const DrawnRect bar = drawnRect(map()->getGui()->findNode("top_panel"));
        EXPECT_FALSE(bar.empty());
        if (banner.empty())
            return false;
        const V2 design = MainModeMapState::designSize();
        EXPECT_TRUE(banner.left > 0 && banner.top > 0 && banner.right < int(design.x) - 1 &&
                    banner.bottom < int(design.y) - 1)
            << "the banner " << banner.text() << " is cut by the frame's edge";
        EXPECT_FALSE(banner.meets(bar)) << "the banner " << banner.text() << " meets the top bar " << bar.text();
        return true;
    }
    // At each corner of the camera's bounds the banner is drawn whole or not at all.
    void expectBannerWholeOrNoneAtTheCorners(const std::string& episode) {
        const auto& b = map()->getBounds();
        for (float y : {b.top, b.bottom})
            for (float x : {b.left, b.right}) {
                map()->getCamera()->setPosition(V2(x, y));
                step(true);
                bannerWholeOrNone(episode + " at (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")");
            }
    }
};

// Each episode's title banner shows where the player comes into the episode through its arrow
// (the next episode at the bottom of its map, the previous one at the top), drawn whole and clear
// of the top bar; at every corner of the camera's bounds it is drawn whole or not at all.
TEST_P(EpisodeBanner, EachEpisodesBannerShowsWhereItsArrowLands) {
    ASSERT_NO_FATAL_FAILURE(toMapOnDisplay());
    steps(20);  // the banner's entrance
    expectBannerWholeOrNoneAtTheCorners("episode 1");
    map()->getCamera()->setPosition(V2(0.0f, 160.0f));
    step(true);
    ASSERT_TRUE(pressArrow(map()->getNextEpisodeButton(), "after next"));
    ASSERT_EQ(map()->getShownEpisode(), 1);
    steps(20);
    EXPECT_TRUE(bannerWholeOrNone("episode 2 where the next arrow lands")) << "the banner is not seen";
    expectBannerWholeOrNoneAtTheCorners("episode 2");
    ASSERT_TRUE(pressArrow(map()->getPrevEpisodeButton(), "after back"));
    ASSERT_EQ(map()->getShownEpisode(), 0);
    steps(20);
    EXPECT_TRUE(bannerWholeOrNone("episode 1 where the back arrow lands")) << "the banner is not seen";
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, EpisodeBanner,
                         ::testing::Values(TK::Point(1920, 1080), TK::Point(1280, 720)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// The episode's name on its banner's plate as the player reads it, the plate and the name each
// read alone from the frame: the name's ink stands in the middle of the plate's, across and down,
// on each episode's map at every screen size (the font draws from a picture made for the size).
class EpisodeBannerName : public LevelMapTest, public ::testing::WithParamInterface<TK::Point> {};

TEST_P(EpisodeBannerName, EachEpisodesNameStandsInTheMiddleOfItsPlate) {
    ASSERT_NO_FATAL_FAILURE(toMapOn(GetParam()));
    for (int32_t episode = 0; episode < int32_t(mode()->getEpisodes().size()); ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode + 1));
        map()->showEpisode(episode);
        ASSERT_TRUE(untilState(MainModeMapState::kName));
        steps(20);  // the banner's entrance
        AE::ISceneNode* banner = map()->getEpisodeScene()->findNode("banner");
        ASSERT_NE(banner, nullptr);
        map()->getCamera()->setPosition(map()->centredOn(banner->getWorldPosition()));
        step(true);
        AE::ISceneNode* plate = banner->findNode("bannerPlate");
        AE::ISceneNode* name = banner->findNode("bannerText");
        ASSERT_TRUE(plate && name);
        EXPECT_EQ(testsupport::expectHeldInTheMiddle(
                      *this, {testsupport::Held("the name on its plate", testsupport::nodesSwitch({plate}),
                                                testsupport::nodesSwitch({name}))},
                      "episode " + std::to_string(episode + 1)),
                  1);
    }
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, EpisodeBannerName,
                         ::testing::Values(TK::Point(1920, 1080), TK::Point(1366, 768), TK::Point(2560, 1440)),
                         displayName);

}  // namespace

namespace {

// The camera's bound and overscroll markers, read in order into the two orientations' bounds.
TEST(MapBoundMarkers, BoundsAndOverscrollFromTheCamerasMarkerNames) {
    using Bounds = MainModeMapState::Bounds;
    struct Case {
        const char* name;
        Bounds landscape, portrait;
        float overX, overY;
    };
    const Bounds none{};
    const Case cases[] = {
        {"#h:bound-hor:1200,0", {0, 0, 1200, 0}, none, 0, 0},
        {"#h:bound-ver:100,-50", {0, -50, 0, 100}, none, 0, 0},
        {"#v:bound-hor:10,2560", none, {10, 0, 2560, 0}, 0, 0},
        {"#v:bound-ver:0,1280.5", none, {0, 0, 0, 1280.5f}, 0, 0},
        {"#over:40", none, none, 40, 40},
        {"#over:40,10", none, none, 40, 10},
        {"#over:40,", none, none, 40, 40},
        {"#h:bound-hor:", none, none, 0, 0},
        {"#h:bound-hor:abc,5", none, none, 0, 0},
        {"#hor:l-0t-0", none, none, 0, 0},
        {"#h:bound-hor:99999999999999999999999999999999999,1", none, none, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bounds orientation[2] = {};
        TK::Vector2<float> over;
        MainModeMapState::applyBoundMarker(c.name, orientation, over);
        const auto list = [](const Bounds& b) { return std::vector<float>{b.left, b.top, b.right, b.bottom}; };
        EXPECT_EQ(list(orientation[0]), list(c.landscape));
        EXPECT_EQ(list(orientation[1]), list(c.portrait));
        EXPECT_EQ(over.x, c.overX);
        EXPECT_EQ(over.y, c.overY);
    }
}

// A level opens only on a release over its button; hovering plays its look; the menu waits for
// the walk.
TEST_F(LevelMapTest, ALevelOpensOnReleaseOnlyAndTheMenuWaitsForTheWalk) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    MainModeMapState* m = map();
    PlayLevelWindow* start = mode()->getPlayLevelWindow();
    AE::ISceneNode* first = buttonAt(0, 0);
    const V2 at = onScreen(first);
    mouse(SDL_MOUSEMOTION, int(at.x), int(at.y));
    EXPECT_EQ(m->getHoveredButton(), first);
    mouse(SDL_MOUSEMOTION, int(at.x) + 300, int(at.y) + 200);
    EXPECT_EQ(m->getHoveredButton(), nullptr);

    // Pressed on the button and dragged off: no dialog.
    mouse(SDL_MOUSEMOTION, int(at.x), int(at.y));
    mouse(SDL_MOUSEBUTTONDOWN, int(at.x), int(at.y));
    EXPECT_NE(start->getState(), DialogWindow::SHOWING);
    mouse(SDL_MOUSEMOTION, int(at.x) + 200, int(at.y));
    mouse(SDL_MOUSEBUTTONUP, int(at.x) + 200, int(at.y));
    steps(5);
    EXPECT_EQ(start->getState(), DialogWindow::HIDDEN);

    // A press on the interface's menu button neither drags the map nor reaches what lies below.
    TK::UIWidget* menuButton = m->getInterface()->findChild("btnMapMenu");
    const TK::Vector2<float> corner = menuButton->getAbsolutePosition();
    mouse(SDL_MOUSEMOTION, int(corner.x) + 20, int(corner.y) + 20);
    mouse(SDL_MOUSEBUTTONDOWN, int(corner.x) + 20, int(corner.y) + 20);
    EXPECT_FALSE(m->isDragging());
    mouse(SDL_MOUSEBUTTONUP, int(corner.x) + 20, int(corner.y) + 20);
    ASSERT_TRUE(until(m->getMapMenu(), DialogWindow::SHOWN));
    ASSERT_NO_FATAL_FAILURE(clickWidget(m->getMapMenu()->getWidget(), "btnClose"));
    ASSERT_TRUE(until(m->getMapMenu(), DialogWindow::HIDDEN));

    // During a walk the map's menu does not open.
    LevelInfo& level = *mode()->getEpisodes()[0]->parts[0]->levels[0];
    level.finished = true;
    level.bestScore = level.stars[0];
    mode()->updateCurrentLevel();
    m->setMoveRequest(false, true);
    step();
    ASSERT_NE(m->getMoveState(), 0);
    m->showMenu();
    steps(3);
    EXPECT_NE(m->getMapMenu()->getState(), DialogWindow::SHOWN);
    for (int i = 0; i < 200 && m->getMoveState() != 0; ++i)
        step();
    m->showMenu();
    EXPECT_TRUE(until(m->getMapMenu(), DialogWindow::SHOWN));
}

}  // namespace
