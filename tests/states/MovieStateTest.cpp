// The cut-scene player through the game-state manager with a hand-driven clock: the scene loaded on
// a job, the parts found by their markers, playback that waits for the jobs, parts that wait for a
// click or go on by themselves, the swallowed first click, the listener at the end, and the scene
// let go when the state is left.
#include <string>
#include <utility>
#include <vector>

#include "StatesTestSupport.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "movies/MovieStateListener.h"
#include "states/MovieState.h"

using namespace statestest;

namespace {

constexpr float kStep = 0.125f;  // 3 scene frames at 24 per second

struct CountingListener : MovieStateListener {
    void onMovieFinished() override { ++finished; }
    int finished = 0;
};

// A scene whose node "body" moves from x 0 to 10 over frames 0..48; each marker plays a range of it.
std::string cutScene(const std::vector<std::pair<std::string, std::pair<int, int>>>& markers) {
    std::string list;
    int i = 0;
    for (const auto& [name, range] : markers) {
        const std::string tag = "m" + std::to_string(i++);
        list += "<" + tag + "><name>" + name + "</name><playList><segment name=\"body\" from=\"" +
                std::to_string(range.first) + "\" to=\"" + std::to_string(range.second) + "\"/></playList></" + tag +
                ">";
    }
    return "<Scene><Object name=\"body\"><Parameters X=\"0\" Y=\"0\" scaleX=\"1\" scaleY=\"1\" A=\"1\" Enable=\"1\"/><frames>"
           "<frame StartFrame=\"0\"><Attributes X=\"0\" Y=\"0\" scaleX=\"1\" scaleY=\"1\"/></frame>"
           "<frame StartFrame=\"48\"><Attributes X=\"10\" Y=\"0\"/></frame></frames></Object>"
           "<markers>" +
           list + "</markers></Scene>";
}

class MovieTest : public StatesTest {
protected:
    // The movie state and a state to leave to, the movie entered and its loading job finished.
    MovieState& enterMovie(const std::string& scene, bool swallow = false) {
        addFile("cut_xml", "/cut.xml", scene);
        other = new NamedState("Other");
        states().addState(other);
        movie = new MovieState();
        states().addState(movie);
        movie->setSceneName("cut_xml");
        movie->setListener(&listener);
        if (swallow)
            movie->setSwallowNextClick();
        states().setState("MovieState");
        finishJobs();
        EXPECT_TRUE(movie->isInitialised());
        return *movie;
    }
    void click() {
        press();
        frame(kStep);
        release();
        frame(kStep);
    }
    float bodyX() { return movie->getScene()->findNode("body")->getPosition().x; }
    AE::Marker* marker(size_t part) { return movie->getPart(part).marker; }

    NamedState* other = nullptr;
    MovieState* movie = nullptr;
    CountingListener listener;
};

TEST_F(MovieTest, PartsPlayByClicksOrBySelfAndTheLastClickTellsTheListener) {
    MovieState& m = enterMovie(cutScene({{"init", {0, 0}},
                                         {"#part:1", {0, 12}},
                                         {"#part:2a", {12, 24}},
                                         {"#part:3", {24, 36}},
                                         {"#part:5", {36, 48}}}));
    ASSERT_EQ(m.getPartCount(), 3u) << "part 4 is missing: part 5 is never used";
    EXPECT_EQ(marker(0)->getName(), "#part:1");
    EXPECT_EQ(marker(1)->getName(), "#part:2a");
    EXPECT_FALSE(m.getPart(0).autoAdvance);
    EXPECT_TRUE(m.getPart(1).autoAdvance);
    EXPECT_FALSE(m.getPart(2).autoAdvance);
    EXPECT_TRUE(m.isStartPending()) << "loaded on a job: playback waits for the main thread";
    EXPECT_FALSE(marker(0)->isPlaying());

    frame(kStep);
    EXPECT_FALSE(m.isStartPending());
    EXPECT_TRUE(marker(0)->isPlaying());
    EXPECT_EQ(marker(0)->getListenerCount(), 1);
    click();
    EXPECT_EQ(m.getCurrentPart(), 1u);
    EXPECT_FALSE(marker(0)->isPlaying());
    EXPECT_EQ(marker(0)->getListenerCount(), 0) << "a part cut short is no longer listened to";
    EXPECT_NEAR(bodyX(), 2.5f, 0.3f) << "the cut part jumps to its end";
    EXPECT_TRUE(marker(1)->isPlaying());

    // Part 2 goes on to part 3 by itself after its half second.
    frames(3, kStep);
    EXPECT_EQ(m.getCurrentPart(), 1u);
    frames(2, kStep);
    EXPECT_EQ(m.getCurrentPart(), 2u);
    EXPECT_TRUE(marker(2)->isPlaying());
    frames(8, kStep);
    EXPECT_EQ(m.getCurrentPart(), 2u) << "part 3 waits for a click even when it has played";
    EXPECT_EQ(listener.finished, 0);
    click();
    EXPECT_EQ(listener.finished, 1);
    EXPECT_EQ(currentName(), "MovieState") << "the listener decides what follows";
}

TEST_F(MovieTest, TheClickThatStartedTheMovieDoesNotSkipTheFirstPart) {
    MovieState& m = enterMovie(cutScene({{"#part:1", {0, 12}}, {"#part:2", {12, 24}}}), true);
    frame(kStep);
    click();
    EXPECT_EQ(m.getCurrentPart(), 0u);
    EXPECT_FALSE(m.isSwallowingNextClick());
    click();
    EXPECT_EQ(m.getCurrentPart(), 1u);
}

TEST_F(MovieTest, AMovieWithoutPartsOrWithoutASceneEndsAtTheFirstClick) {
    struct Case {
        const char* name;
        bool scene;
    } cases[] = {{"no part markers", true}, {"no scene", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mStates.reset();
        mStates = std::make_unique<GameStateManager>(GameStateManager::WithoutStates{});
        listener.finished = 0;
        MovieState& m = enterMovie(cutScene({{"init", {0, 12}}, {"#part:2", {12, 24}}}));
        if (!c.scene) {
            states().setState("Other");
            m.setSceneName("no_such_scene_xml");
            states().setState("MovieState");
            finishJobs();
        }
        EXPECT_EQ(m.getPartCount(), 0u);
        EXPECT_EQ(m.getScene() != nullptr, c.scene);
        frames(2, kStep);
        EXPECT_EQ(listener.finished, 0);
        click();
        EXPECT_EQ(listener.finished, 1);
        m.setListener(nullptr);
        click();
        EXPECT_EQ(listener.finished, 1) << "without a listener nothing happens";
    }
}

TEST_F(MovieTest, LeavingLetsTheSceneGoAndComingBackPlaysFromTheStart) {
    MovieState& m = enterMovie(cutScene({{"#part:1", {0, 12}}, {"#part:2", {12, 24}}}));
    frame(kStep);
    click();
    ASSERT_EQ(m.getCurrentPart(), 1u);
    states().setState("Other");
    EXPECT_FALSE(m.isInitialised());
    EXPECT_EQ(m.getScene(), nullptr);
    EXPECT_EQ(m.getPartCount(), 0u);
    states().setState("MovieState");
    finishJobs();
    ASSERT_TRUE(m.isInitialised());
    EXPECT_EQ(m.getCurrentPart(), 0u);
    EXPECT_EQ(m.getPartCount(), 2u);
    frame(kStep);
    EXPECT_TRUE(marker(0)->isPlaying());
}

TEST_F(MovieTest, WithoutAJobManagerTheFirstPartStartsAtOnce) {
    mJobs.reset();
    addFile("cut_xml", "/cut.xml", cutScene({{"#part:1", {0, 12}}}));
    movie = new MovieState();
    states().addState(movie);
    movie->setSceneName("cut_xml");
    states().setState("MovieState");
    ASSERT_TRUE(movie->isInitialised());
    EXPECT_FALSE(movie->isStartPending());
    EXPECT_TRUE(marker(0)->isPlaying());
}

TEST_F(MovieTest, TheBundledIntroFliesInSwellsByItselfAndEndsAtTheLastClick) {
    addMediaFile("dialog_1_xml", "/game/intro_cutscene.xml");
    addMediaFile("loading_sprites", "/game/loading_sprites.lua");
    addMediaFile("loading_dot_img", "/game/loading_dot.png");
    addMediaFile("screen_borders_sprites", "/game/screen_borders.lua");
    addMediaFile("screen_border_img", "/game/screen_border.png");
    movie = new MovieState();
    states().addState(movie);
    movie->setSceneName("dialog_1_xml");
    movie->setListener(&listener);
    states().setState("MovieState");
    finishJobs();
    ASSERT_NE(movie->getScene(), nullptr);
    EXPECT_FALSE(log().has("ERROR:", ""));
    ASSERT_EQ(movie->getPartCount(), 3u);
    EXPECT_TRUE(movie->getPart(1).autoAdvance);
    AE::ISceneNode* gems = movie->getScene()->findNode("gems");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->getChildCount(), 3);

    frames(9, kStep);  // part 1 lasts one second
    EXPECT_NEAR(gems->getPosition().x, 640.0f, 1.0f) << "flown in";
    EXPECT_EQ(movie->getCurrentPart(), 0u);
    click();
    EXPECT_EQ(movie->getCurrentPart(), 1u);
    frames(9, kStep);
    EXPECT_EQ(movie->getCurrentPart(), 2u) << "part 2 goes on by itself";
    frames(9, kStep);
    EXPECT_GT(gems->getPosition().x, 1280.0f) << "flown out";
    EXPECT_EQ(listener.finished, 0);
    click();
    EXPECT_EQ(listener.finished, 1);
}

}  // namespace
