// The cut-scene player through the game-state manager with a hand-driven clock: the scene loaded on
// a job, the parts found by their markers, playback that waits for the jobs, parts that wait for a
// click or go on by themselves, the swallowed first click, the listener at the end, and the scene
// let go when the state is left.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "StatesTestSupport.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "movies/MovieStateListener.h"
#include "states/MovieState.h"
#include "ui/TextManager.h"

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
public:
    using StatesTest::frame;
    using StatesTest::frames;
    using StatesTest::press;
    using StatesTest::release;
    // The movie state and a state to leave to, the movie entered and its loading job finished.
    MovieState& enterMovie(const std::string& scene) {
        addFile("cut_xml", "/cut.xml", scene);
        other = new NamedState("Other");
        states().addState(other);
        movie = new MovieState();
        states().addState(movie);
        movie->setSceneName("cut_xml");
        movie->setListener(&listener);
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
    // The bundled intro cut-scene entered, with what it draws with, and loaded.
    void enterIntro() {
        addIntroFiles();
        movie = new MovieState();
        states().addState(movie);
        movie->setSceneName("dialog_1_xml");
        movie->setListener(&listener);
        states().setState("MovieState");
        finishJobs();
        ASSERT_NE(movie->getScene(), nullptr);
        EXPECT_FALSE(log().has("ERROR:", ""));
    }
    void addIntroFiles() {
        addMediaFile("dialog_1_xml", "/game/intro_cutscene.xml");
        addMediaFile("map_sprites", "/map/map_sprites.lua");
        addMediaFile("map_atlas_img", "/map/map_atlas.png");
        addMediaFile("chips_sprites", "/board/chips_sprites.lua");
        addMediaFile("chips_sprites_png", "/board/chips_sprites.png");
        addMediaFile("title_font_fnt", "/fonts/title_font.lua");
        addMediaFile("title_font_x1_img", "/fonts/title_font_x1.png");
        addMediaFile("title_font_x05_img", "/fonts/title_font_x05.png");
        addMediaFile("title_font_x2_img", "/fonts/title_font_x2.png");
    }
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

// Only a press that began on the cut-scene is its click. The release of a press made before it
// (the click that started the movie, still held) does not skip part 0, and neither does that of a
// press something else spent (the movie's skip label), whatever frame the cut-scene first reads
// the mouse in: the press's own frame, a later one while it is held, or one after the release.
// A click on the cut-scene goes on.
TEST_F(MovieTest, OnlyAPressThatBeganOnTheCutSceneIsItsClick) {
    const auto spend = [] { TK::findMouseDevice()->claimPress(TK::MouseButton::Left); };
    const std::string scene = cutScene({{"#part:1", {0, 12}}, {"#part:2", {12, 24}}, {"#part:3", {24, 36}}});
    const struct {
        const char* name;
        // Enters the movie (enterMovie) and presses and lets go around its first frames.
        void (*play)(MovieTest&, const std::function<void()>& spend, const std::string& scene);
        unsigned partAfter;
    } cases[] = {
        {"held from before the cut-scene",
         [](MovieTest& t, const std::function<void()>&, const std::string& scene) {
             t.press();
             t.frame(kStep);
             t.enterMovie(scene);
             t.frames(2, kStep);
             t.release();
             t.frame(kStep);
         },
         0u},
        {"spent in the frame of the cut-scene's first update",
         [](MovieTest& t, const std::function<void()>& spend, const std::string& scene) {
             t.enterMovie(scene);
             t.press();
             t.frame(kStep, spend);
             t.frame(kStep);
             t.release();
             t.frame(kStep);
         },
         0u},
        {"spent before the cut-scene, let go while it plays",
         [](MovieTest& t, const std::function<void()>& spend, const std::string& scene) {
             t.press();
             t.frame(kStep, spend);
             t.enterMovie(scene);
             t.frames(2, kStep);
             t.release();
             t.frame(kStep);
         },
         0u},
        {"spent and let go before the cut-scene",
         [](MovieTest& t, const std::function<void()>& spend, const std::string& scene) {
             t.press();
             t.frame(kStep, spend);
             t.release();
             t.frame(kStep);
             t.enterMovie(scene);
             t.frames(2, kStep);
         },
         0u},
        {"pressed on the cut-scene",
         [](MovieTest& t, const std::function<void()>&, const std::string& scene) {
             t.enterMovie(scene);
             t.frame(kStep);
             t.press();
             t.frame(kStep);
             t.release();
             t.frame(kStep);
         },
         1u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mStates.reset();
        mStates = std::make_unique<GameStateManager>();
        c.play(*this, spend, scene);
        EXPECT_EQ(movie->getCurrentPart(), c.partAfter);
        click();
        EXPECT_EQ(movie->getCurrentPart(), c.partAfter + 1) << "the next click goes on";
    }
}

// The scene is built on a loading job; once the state counts as built the main thread updates it,
// so by then the job has laid it out and touches it no more. Watched from the main thread while the
// job runs, with a scene large enough that its layout takes a while.
TEST_F(MovieTest, TheSceneIsLaidOutBeforeTheStateCountsAsBuilt) {
    std::string objects;
    for (int i = 0; i < 3000; ++i)
        objects += "<Object name=\"n" + std::to_string(i) +
                   "\"><Parameters X=\"0\" Y=\"0\" scaleX=\"1\" scaleY=\"1\" A=\"1\" Enable=\"1\"/>"
                   "<markers><m0><name>#hor:l-100</name><playList/></m0></markers></Object>";
    addFile("cut_xml", "/cut.xml", "<Scene>" + objects + "</Scene>");
    movie = new MovieState();
    states().addState(movie);
    movie->setSceneName("cut_xml");
    states().setState("MovieState");
    while (!movie->isInitialised() && mJobs->update() > 0) {
    }
    ASSERT_TRUE(movie->isInitialised());
    const float seen = movie->getScene()->findNode("n2999")->getPosition().x;
    finishJobs();
    const float laidOut = movie->getScene()->findNode("n2999")->getPosition().x;
    EXPECT_GE(laidOut, 100.0f);
    EXPECT_EQ(seen, laidOut) << "the scene was still being laid out when the state counted as built";
}

TEST_F(MovieTest, AMovieWithoutPartsOrWithoutASceneEndsAtTheFirstClick) {
    struct Case {
        const char* name;
        bool scene;
    } cases[] = {{"no part markers", true}, {"no scene", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mStates.reset();
        mStates = std::make_unique<GameStateManager>();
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

// The bundled intro's stones fly in, swell and fly out, each part waiting for its click however long
// none comes: one click passes one part, and only the click of the last part ends the scene.
TEST_F(MovieTest, TheBundledIntroFliesInSwellsAndFliesOutAClickAPart) {
    ASSERT_NO_FATAL_FAILURE(enterIntro());
    ASSERT_EQ(movie->getPartCount(), 3u);
    AE::ISceneNode* gems = movie->getScene()->findNode("gems");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->getChildCount(), 3);

    struct Part {
        const char* what;
        float x, scale;  // the stones once the part has played
    } parts[] = {{"flown in", 640.0f, 1.0f}, {"swollen and settled", 640.0f, 1.0f}, {"flown out", 1480.0f, 1.0f}};
    frame(kStep);  // the first part starts
    for (unsigned part = 0; part < 3; ++part) {
        SCOPED_TRACE(parts[part].what);
        float played = 0.0f;  // seconds since the part began
        if (part == 1) {
            frames(4, kStep);
            played += 4 * kStep;
            EXPECT_GT(gems->getScaleX(), 2.0f) << "swollen half a second into the part";
        }
        // Twenty seconds without a click: far longer than any part plays.
        for (int i = 0; i < 160; ++i) {
            frame(kStep);
            played += kStep;
            ASSERT_EQ(movie->getCurrentPart(), part) << "the part went on by itself after " << played << " s";
        }
        EXPECT_NEAR(gems->getPosition().x, parts[part].x, 1.0f);
        EXPECT_NEAR(gems->getScaleX(), parts[part].scale, 0.01f);
        EXPECT_EQ(listener.finished, 0);
        click();
        if (part < 2)
            EXPECT_EQ(movie->getCurrentPart(), part + 1) << "one click passes one part";
    }
    EXPECT_EQ(listener.finished, 1) << "the last part's click ends the scene";
}

// The bundled intro as a player sees it (the frame shows the middle of the plate at the top of
// the scene): each part's line shows on the plate and stays there, however long no click comes;
// once the part has played the plate says that a click goes on, and the click passes that one part.
class IntroText : public MovieTest {
protected:
    // The plate's rows of the line told and of the click hint, in the frame.
    static constexpr int kLineTop = 12, kLineBottom = 40, kHintTop = 96, kHintBottom = 124;

    void TearDown() override {
        texts.reset();
        DeviceEnvironment::get()->setLanguage("en");
        MovieTest::TearDown();
    }
    void start(const std::string& language) {
        DeviceEnvironment::get()->setLanguage(language);
        const std::string path = "/strings/" + language + "/strings0.xml";
        std::ifstream in(std::string(PELLORAN_SOURCE_DIR) + "/media" + path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        std::stringstream bytes;
        bytes << in.rdbuf();
        mContent->write(path, bytes.str());
        mFiles->setFileLocation("strings0_xml", path, language);
        texts = std::make_unique<TK::TextManager>();
        texts->load();
        for (const char* key :
             {"MOVIE_INTRO_PART_1", "MOVIE_INTRO_PART_2", "MOVIE_INTRO_PART_3", "MOVIE_CLICK_TO_CONTINUE"})
            EXPECT_NE(texts->translate(key), u"!ERROR!") << key;
        ASSERT_NO_FATAL_FAILURE(enterIntro());
        // The frame shows the scene from design point (512, 40): the middle of the plate.
        movie->getScene()->setPosition(TK::Vector2<float>(-512.0f, -40.0f));
        frame(kStep);  // the first part starts
    }
    testsupport::Image shown() { return drawFrame(); }
    // Pixels of the rows in the told line's cream or the hint's gold.
    static int lineCount(const testsupport::Image& image, int top, int bottom, bool gold) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.at(x, y);
                const bool cream = p[0] > 200 && p[1] > 200 && p[2] > 170;
                const bool golden = p[0] > 200 && p[1] > 140 && p[1] < 230 && p[2] < 150;
                count += (gold ? golden : cream) ? 1 : 0;
            }
        return count;
    }
    // Pixels of the rows that differ between the frames by more than `by` in a channel.
    static int differing(const testsupport::Image& a, const testsupport::Image& b, int top, int bottom, int by = 0) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < a.width; ++x) {
                bool differs = false;
                for (int c = 0; c < 3; ++c)
                    differs = differs || std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])) > by;
                count += differs ? 1 : 0;
            }
        return count;
    }
    void playIntro() {
        std::vector<testsupport::Image> lines;  // each part's, as it waits
        for (unsigned part = 0; part < 3; ++part) {
            SCOPED_TRACE("part " + std::to_string(part + 1));
            ASSERT_EQ(movie->getCurrentPart(), part);
            frames(2, kStep);  // early in the part
            const std::string name = "intro_part" + std::to_string(part + 1);
            const testsupport::Image playing = shown();
            EXPECT_EQ(lineCount(playing, kHintTop, kHintBottom, true), 0)
                << "no click is asked for while the part plays; " << testsupport::writePng(playing, name);
            frames(2, kStep);  // half a second in: its line has come
            const testsupport::Image told = shown();
            EXPECT_GT(lineCount(told, kLineTop, kLineBottom, false), 60) << testsupport::writePng(told, name);
            // Twenty seconds more without a click, far longer than any part plays: the line stays.
            for (int second = 1; second <= 20; ++second) {
                frames(8, kStep);
                ASSERT_EQ(movie->getCurrentPart(), part)
                    << "the part went on by itself by " << second << ".5 s after it began";
                if (second % 5 == 0) {
                    const testsupport::Image later = shown();
                    ASSERT_EQ(differing(told, later, kLineTop, kLineBottom, 16), 0)
                        << "the line changed by " << second << ".5 s; " << testsupport::writePng(later, name);
                }
            }
            const testsupport::Image waiting = shown();
            EXPECT_GT(lineCount(waiting, kHintTop, kHintBottom, true), 30)
                << "the part waits for its click; " << testsupport::writePng(waiting, name);
            for (const testsupport::Image& before : lines)
                EXPECT_GT(differing(before, waiting, kLineTop, kLineBottom), 60) << "each part tells its own line";
            lines.push_back(waiting);
            EXPECT_EQ(listener.finished, 0);
            click();
        }
        EXPECT_EQ(movie->getCurrentPart(), 2u);
        EXPECT_EQ(listener.finished, 1) << "the last click ends the cut-scene";
    }

    std::unique_ptr<TK::TextManager> texts;
};

TEST_F(IntroText, EnglishTellsEachPartAndSaysThatAClickGoesOn) {
    ASSERT_NO_FATAL_FAILURE(start("en"));
    playIntro();
}

TEST_F(IntroText, RussianTellsEachPartAndSaysThatAClickGoesOn) {
    ASSERT_NO_FATAL_FAILURE(start("ru"));
    playIntro();
}

}  // namespace
