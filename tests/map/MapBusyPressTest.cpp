// While the map plays what it runs by itself (the player walking to the next level, the won stars
// flying to the top panel, a gate opening), none of its own buttons takes a press: neither a level
// button nor an episode arrow. A click made meanwhile does nothing, and the same click once the map
// rests acts.
#include "MapTestSupport.h"
#include "modes/MapEpisode.h"

namespace maptest {
namespace {

class MapBusyPressTest;

struct Busy {
    const char* name;
    // Starts what the map runs by itself.
    void (*start)(MapBusyPressTest&);
};

struct Target {
    const char* name;
    AE::ISceneNode* (*node)(MapBusyPressTest&);
    // What the node's click does has happened.
    bool (*acted)(MapBusyPressTest&);
};

struct Case {
    Busy busy;
    Target target;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.busy.name << c.target.name; }

class MapBusyPressTest : public MapApplication, public ::testing::WithParamInterface<Case> {
public:
    bool busy() const {
        return map()->getMoveState() != 0 || map()->isAwardsActive() || map()->getBlockerState() != 0;
    }
    // The first level won: the player stands at it, the next level is the current one.
    void winTheFirstLevel() {
        LevelInfo& level = *mode()->getEpisodes()[0]->parts[0]->levels[0];
        level.finished = true;
        level.bestScore = level.stars[0];
        mode()->updateCurrentLevel();
    }
    // A click on the node (shown in the middle of the window) with real events.
    void clickOn(AE::ISceneNode* node) {
        centreOn(node);
        const TK::Point at = toWindow(onScreen(node));
        mouse(SDL_MOUSEMOTION, at.x, at.y);
        mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
        mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
    }
};

const Busy kBusy[] = {
    {"WhileThePlayerWalks",
     [](MapBusyPressTest& t) {
         t.map()->setMoveRequest(false, true);
         // The camera comes to the next level, then the player walks there.
         for (int i = 0; i < 100 && t.map()->getMoveState() < 2; ++i)
             t.step();
     }},
    {"WhileStarsFly", [](MapBusyPressTest& t) { t.map()->addStarAward(3); }},
    {"WhileAGateOpens",
     [](MapBusyPressTest& t) {
         // The first part finished: the gate in front of the second, which costs nothing, opens.
         for (auto& level : t.mode()->getEpisodes()[0]->parts[0]->levels)
             level->finished = true;
         t.mode()->updateCurrentLevel();
         // The camera comes to the gate, which then opens in view.
         for (int i = 0; i < 100 && t.map()->getBlockerState() != 2; ++i)
             t.step();
     }},
};

const Target kTargets[] = {
    {"ALevelButtonTakesNoClick", [](MapBusyPressTest& t) { return t.buttonAt(0, 0); },
     [](MapBusyPressTest& t) { return t.mode()->getPlayLevelWindow()->getState() != DialogWindow::HIDDEN; }},
    {"AnEpisodeArrowTakesNoClick", [](MapBusyPressTest& t) { return t.map()->getNextEpisodeButton()->getNode(); },
     [](MapBusyPressTest& t) { return t.map()->getShownEpisode() != 0; }},
};

TEST_P(MapBusyPressTest, AndTheClickActsOnceTheMapRests) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(toMap());
    winTheFirstLevel();
    c.busy.start(*this);
    step();
    ASSERT_TRUE(busy());
    ASSERT_NO_FATAL_FAILURE(clickOn(c.target.node(*this)));
    ASSERT_TRUE(busy()) << "the click came too late to test anything";
    for (int i = 0; i < 400 && busy(); ++i)
        step();
    ASSERT_FALSE(busy());
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    steps(10);
    EXPECT_FALSE(c.target.acted(*this)) << "the map took a click while it was busy";

    if (!c.target.acted(*this)) {
        ASSERT_NO_FATAL_FAILURE(clickOn(c.target.node(*this)));
        for (int i = 0; i < 60 && !c.target.acted(*this); ++i)
            step();
        EXPECT_TRUE(c.target.acted(*this)) << "a click once the map rests did nothing";
    }
    expectNoLoggedError();
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Busy& busy : kBusy)
        for (const Target& target : kTargets)
            all.push_back({busy, target});
    return all;
}

INSTANTIATE_TEST_SUITE_P(MapRuns, MapBusyPressTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.busy.name) + info.param.target.name;
                         });

}  // namespace
}  // namespace maptest
