// The video player over the bundled content: queueing, the letterboxed picture, the sound track,
// subtitles, the skip label and the order of several movies, on a real device with a hand-driven
// play clock and one decoding pass per frame.
#include <gtest/gtest.h>

#include "platform/Events.h"
#include "InputManager.h"
#include "PressHold.h"
#include "RenderSystem.h"
#include "ScreenFit.h"
#include "TextureManager.h"
#include "VideoTestSupport.h"
#include "sound_system/SoundManager.h"
#include "sound_system/VideoPlayer.h"
#include "sound_system/VideoSurface.h"
#include "sound_system/VideoSurfaceStreamer.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "textures/TextureTestSupport.h"

using namespace TK;

namespace {

constexpr int kWidth = 1280, kHeight = 720;  // the pc platform's design size

class VideoPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        logScope = std::make_unique<testsupport::LogScope>();
        ASSERT_TRUE(engine.open({.content = "./media/", .log = false, .fileLists = true, .sprites = true,
                                 .fastSprites = true, .fonts = true, .texts = true, .window = "video"}));
        engine.files().addReader(new textest::AbsolutePathReader());
        device = engine.device();
        device->setClearColor(Color(0, 0, 0, 255));
        input = std::make_unique<InputManager>();
        input->init();
        sounds = std::make_unique<SoundManager>();
        streamer = std::make_unique<VideoSurfaceStreamer>(VideoSurfaceStreamer::WithoutWorker{});
        player = std::make_unique<VideoPlayer>();
        player->setFrameSleep(0);
    }
    void TearDown() override {
        player.reset();
        streamer.reset();
        sounds.reset();
        input.reset();
        device = nullptr;
        engine.close();
        logScope.reset();
    }

    // One application frame while a movie is queued: input, decoding, the player's update and
    // its own frame. A newly started movie gets the hand-driven clock. The next movie's surface
    // can be allocated where the finished one was, so a movie leaving the queue forgets the
    // clocked surface rather than trusting its address.
    void frame(float seconds) {
        now = seconds;
        input->update();
        const int queued = player->getMovieCount();
        player->update();
        if (player->getMovieCount() != queued)
            clocked = nullptr;
        MovieEntry* movie = player->getCurrentMovie();
        if (movie && movie->surface && movie->surface != clocked) {
            movie->surface->setClock(new videotest::ManualClock(&now));
            clocked = movie->surface;
        }
        streamer->runPass(true);
        player->render();
    }
    testsupport::Image drawn() {
        device->beginFrame();
        if (MovieEntry* movie = player->getCurrentMovie())
            if (movie->surface)
                movie->surface->render();
        device->flush();
        const GL::Framebuffer& target = device->getFrameTarget();
        testsupport::Image image =
            testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
        device->endFrame();
        return image;
    }
    void click(int x, int y, uint8_t button) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        input->handleEvent(TK::platform::translateEvent(event));
        event = SDL_Event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = button;
        event.button.state = SDL_PRESSED;
        event.button.x = x;
        event.button.y = y;
        input->handleEvent(TK::platform::translateEvent(event));
    }
    void release(uint8_t button) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = SDL_RELEASED;
        input->handleEvent(TK::platform::translateEvent(event));
    }
    std::string writeMovie(const std::string& name, const std::string& xml) {
        const std::string path = dir.write(name + ".xml", std::vector<uint8_t>(xml.begin(), xml.end()));
        engine.map(name, path);
        return name;
    }

    std::unique_ptr<testsupport::LogScope> logScope;
    testsupport::EngineManagers engine;
    RenderSystem* device = nullptr;
    std::unique_ptr<InputManager> input;
    std::unique_ptr<SoundManager> sounds;
    std::unique_ptr<VideoSurfaceStreamer> streamer;
    std::unique_ptr<VideoPlayer> player;
    textest::TempDir dir;
    float now = 0.0f;
    VideoSurface* clocked = nullptr;
};

TEST_F(VideoPlayback, QueueTakesEightMoviesAndRefusesBrokenOnes) {
    testsupport::LogCapture& log = *logScope->lines;
    struct Case {
        const char* label;
        std::string movie;
    };
    const Case refused[] = {
        {"missing file", "no_such_movie_xml"},
        {"no Movie element", writeMovie("nomovie_xml", "<root><Film/></root>")},
        {"empty video name", writeMovie("novideo_xml", "<root><Movie><VideoFilename v=\"\"/></Movie></root>")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.label);
        log.clear();
        EXPECT_EQ(player->loadMovie(c.movie), 1);
        EXPECT_TRUE(log.has("ERROR: VideoPlayer", ""));
        EXPECT_FALSE(player->isPlaying());
    }
    for (int i = 0; i < VideoPlayer::MAX_MOVIES; ++i)
        EXPECT_EQ(player->loadMovie(i % 2 ? "movie_final_xml" : "movie_intro_xml"), 0);
    EXPECT_EQ(player->loadMovie("movie_intro_xml"), 1);
    EXPECT_EQ(player->getMovieCount(), VideoPlayer::MAX_MOVIES);
    player->clearQueue();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(engine.fonts().getFontCount(), 0u) << "every queued movie gave its fonts back";

    // A name longer than 63 characters is looked up by its first 63; a movie whose video cannot
    // be played is over at its first update.
    const std::string longName(70, 'v');
    writeMovie("long_xml", "<root><Movie><VideoFilename v=\"" + longName + "\"/></Movie></root>");
    ASSERT_EQ(player->loadMovie("long_xml"), 0);
    log.clear();
    frame(0.0f);
    EXPECT_TRUE(log.has("ERROR: VideoSurfaceStreamer: cannot open the video '" + longName.substr(0, 63) + "'", ""));
    EXPECT_FALSE(log.has("ERROR", longName.substr(0, 64)));
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayback, IntroPlaysLetterboxedWithSoundAndSubtitlesThenTheFinalFollows) {
    ASSERT_EQ(player->loadMovie("movie_intro_xml"), 0);
    ASSERT_EQ(player->loadMovie("movie_final_xml"), 0);
    frame(0.0f);
    MovieEntry* intro = player->getCurrentMovie();
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(intro->surface, nullptr);
    EXPECT_EQ(intro->videoFile, "intro_video");
    EXPECT_EQ(intro->videoSize, Vector2<float>(160.0f, 96.0f));
    EXPECT_NE(intro->soundHandle, 0);
    EXPECT_TRUE(sounds->isPlaying(intro->soundHandle));
    const SoundHandle introSound = intro->soundHandle;

    // 160 x 96 in 1280 x 720: 1200 x 720, bars of 40 on the left and right.
    float t = 0.0f;
    for (; t < 1.0f; t += 1.0f / 15.0f)
        frame(t);
    EXPECT_GE(intro->surface->getFramesDecoded(), 14);
    EXPECT_NEAR(intro->surface->getTime(), t - 1.0f / 15.0f, 1e-4);
    const testsupport::Image image = drawn();
    const uint8_t* bar = image.at(20, 360);
    EXPECT_EQ(bar[0] + bar[1] + bar[2], 0) << "letterbox bar";
    const uint8_t* hills = image.at(640, 700);
    EXPECT_GT(hills[1], hills[0]) << "green hills at the bottom of the picture";
    const uint8_t* sky = image.at(200, 40);
    EXPECT_GT(sky[2], sky[0]) << "blue sky at the top";

    const Subtitles::Entry* line = intro->subtitles.currentEntry();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(intro->subtitles.hasPreset());
    EXPECT_EQ(*line->text, engine.texts().translate("MOVIE_INTRO_1"));
    EXPECT_NE(*line->text, engine.texts().translate("NO_SUCH_KEY"));
    EXPECT_TRUE(line->laidOut);

    // Hovering dims the label; a right click on it skips to the final movie in the same update.
    const Vector2<float> label = intro->labelPosition + Vector2<float>(intro->labelWidth, intro->labelHeight) * 0.5f;
    ASSERT_GT(intro->labelWidth, 0.0f);
    EXPECT_NEAR(intro->labelPosition.x, kWidth - 64.0f - intro->labelWidth, 1e-3);
    EXPECT_NEAR(intro->labelPosition.y, 64.0f, 1e-3);
    click(int(label.x), int(label.y), SDL_BUTTON_RIGHT);
    frame(t);
    MovieEntry* final = player->getCurrentMovie();
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->videoFile, "final_video");
    EXPECT_NE(final->soundHandle, 0);
    EXPECT_NE(final->soundHandle, introSound);
    EXPECT_FALSE(sounds->isPlaying(introSound));
    EXPECT_FALSE(final->subtitles.hasPreset()) << "the final movie uses the system font";

    // The final movie runs to its end (4.5 s at 15 frames a second) and the game's frames resume.
    for (int i = 0; i < 200 && player->isPlaying(); ++i) {
        t += 1.0f / 15.0f;
        frame(t);
    }
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(streamer->getSurfaceCount(), 0);
    EXPECT_EQ(logScope->lines->count("ERROR"), 0);
}

// The bundled movies played to their end, as the player watches them: every caption stays on
// screen long enough to be read (2.5 s for a short sentence), for the whole of its time, the
// movie ending none of them early.
TEST_F(VideoPlayback, EveryCaptionOfTheBundledMoviesStaysLongEnoughToRead) {
    constexpr float kReadingSeconds = 2.5f;
    constexpr float kStep = 1.0f / 30.0f;
    for (const char* name : {"movie_intro_xml", "movie_final_xml"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(player->loadMovie(name), 0);
        float t = 0.0f;
        frame(t);
        MovieEntry* movie = player->getCurrentMovie();
        ASSERT_NE(movie, nullptr);
        // The entries go with the movie when it ends: their times are kept for the messages.
        const std::vector<Subtitles::Entry> entries = movie->subtitles.getEntries();
        ASSERT_FALSE(entries.empty()) << "the movie has captions";
        std::vector<float> shown(entries.size(), 0.0f);  // seconds on screen, by entry
        while (player->isPlaying() && t < 60.0f) {
            if (const Subtitles::Entry* line = movie->subtitles.currentEntry())
                shown[size_t(line - movie->subtitles.getEntries().data())] += kStep;
            t += kStep;
            frame(t);
        }
        ASSERT_FALSE(player->isPlaying()) << "the movie ends";
        for (size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE("caption " + std::to_string(i) + " (" + std::to_string(entries[i].begin) + " s to " +
                         std::to_string(entries[i].end) + " s) of a movie of " + std::to_string(t) + " s");
            EXPECT_GE(shown[i], kReadingSeconds - kStep / 2.0f);
            // The whole of its time: the picture does not end before the caption does (the
            // caption's time follows the picture's, a frame of 1/15 s at a time).
            EXPECT_NEAR(shown[i], entries[i].end - entries[i].begin, 2.0f / 15.0f);
        }
    }
}

// The intro's subtitle line, drawn with its preset in the strip at the bottom of the screen (the
// bottom 90 rows of the 720): every row of its ink, descenders of g, y and p included, lies inside
// the strip and clear of the screen's bottom edge, and the ink is as tall as a line with
// ascenders and descenders.
TEST_F(VideoPlayback, TheIntrosSubtitleLineKeepsItsDescendersInsideTheStrip) {
    ASSERT_EQ(player->loadMovie("movie_intro_xml"), 0);
    float t = 0.0f;
    for (; t < 1.0f; t += 1.0f / 15.0f)
        frame(t);
    MovieEntry* intro = player->getCurrentMovie();
    ASSERT_NE(intro, nullptr);
    const Subtitles::Entry* line = intro->subtitles.currentEntry();
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->text->find(u'g'), std::u16string::npos) << "a line with descenders";
    const GL::Framebuffer& target = device->getFrameTarget();
    const testsupport::Image image =
        testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    ASSERT_EQ(image.height, kHeight);

    // The preset's colour (255, 250, 235) over the green hills of the picture.
    const int stripTop = kHeight - 90;
    int top = kHeight, bottom = -1;
    for (int y = kHeight / 2; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = image.at(x, y);
            if (p[0] > 200 && p[1] > 195 && p[2] > 170) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    if (bottom < 0 || top < stripTop || bottom > kHeight - 5)
        testsupport::writePng(image, testsupport::currentTestName());
    ASSERT_GE(bottom, 0) << "the line is drawn";
    EXPECT_GE(top, stripTop) << "the line starts inside the strip";
    EXPECT_LE(bottom, kHeight - 5) << "the descenders end clear of the bottom edge";
    EXPECT_GE(bottom - top + 1, 10) << "ascenders to descenders (the glyphs' cells are 17 rows)";
}

// The press that skips a movie is spent: whatever updates after the player in that frame (the
// screen the movie unveils, an interface) takes neither it nor its release, with either button.
TEST_F(VideoPlayback, ThePressThatSkipsAMovieIsNoHoldersPress) {
    for (const auto& [button, which] : {std::pair{SDL_BUTTON_LEFT, TK::MouseButton::Left},
                                        std::pair{SDL_BUTTON_RIGHT, TK::MouseButton::Right}}) {
        SCOPED_TRACE(button == SDL_BUTTON_LEFT ? "left" : "right");
        ASSERT_EQ(player->loadMovie("movie_final_xml"), 0);
        frame(0.0f);
        MovieEntry* movie = player->getCurrentMovie();
        ASSERT_NE(movie, nullptr);
        const Vector2<float> label = movie->labelPosition + Vector2<float>(movie->labelWidth, movie->labelHeight) * 0.5f;
        TK::PressHold hold(which);
        click(int(label.x), int(label.y), button);
        frame(0.1f);
        ASSERT_FALSE(player->isPlaying()) << "the press on the label skips the movie";
        EXPECT_EQ(hold.update([](const TK::Point&) { return true; }, true), TK::PressStep::None)
            << "the skipping press was taken";
        release(button);
        frame(0.2f);
        EXPECT_EQ(hold.update([](const TK::Point&) { return true; }, true), TK::PressStep::None)
            << "its release was taken";
    }
}

TEST_F(VideoPlayback, LeftClickOutsideTheLabelDoesNotSkip) {
    ASSERT_EQ(player->loadMovie("movie_final_xml"), 0);
    frame(0.0f);
    MovieEntry* movie = player->getCurrentMovie();
    ASSERT_NE(movie, nullptr);
    click(640, 360, SDL_BUTTON_LEFT);
    frame(0.1f);
    EXPECT_EQ(player->getCurrentMovie(), movie);
    EXPECT_FALSE(player->isLabelHovered());
    release(SDL_BUTTON_LEFT);
    frame(0.15f);
    const Vector2<float> label = movie->labelPosition + Vector2<float>(movie->labelWidth, movie->labelHeight) * 0.5f;
    click(int(label.x), int(label.y), SDL_BUTTON_LEFT);
    frame(0.2f);
    EXPECT_FALSE(player->isPlaying());
}

}  // namespace

namespace {

TEST_F(VideoPlayback, SubtitlesPickTheFirstEntryOfTheirTimeAndGrowUpAndLeft) {
    writeMovie("subtitled_xml",
               "<root><Movie><VideoFilename v=\"final_video\"/><Subtitles>"
               "<v0><beg v=\"0\"/><end v=\"2\"/><text v=\"MOVIE_INTRO_1\"/></v0>"
               "<v1><beg v=\"2\"/><end v=\"4\"/><text v=\"MOVIE_INTRO_2\"/></v1>"
               "<v2><beg v=\"1\"/><end v=\"3\"/><text v=\"NO_SUCH_SUBTITLE\"/></v2>"
               "<v4><beg v=\"0\"/><end v=\"9\"/><text v=\"MOVIE_FINAL_1\"/></v4>"
               "</Subtitles></Movie></root>");
    ASSERT_EQ(player->loadMovie("subtitled_xml"), 0);
    frame(0.0f);
    MovieEntry* movie = player->getCurrentMovie();
    ASSERT_NE(movie, nullptr);
    Subtitles& subtitles = movie->subtitles;
    ASSERT_EQ(subtitles.getEntries().size(), 3u) << "numbering stops at the first gap";
    EXPECT_FALSE(subtitles.hasPreset());
    EXPECT_EQ(subtitles.getFont(), engine.fonts().findFont("system_font_fnt"));
    // 1280 x 720: two thirds of the width, centred, and the bottom 12.5 %.
    EXPECT_NEAR(subtitles.getAreaSize().x, 1280.0f / 1.5f, 1e-3);
    EXPECT_NEAR(subtitles.getAreaSize().y, 90.0f, 1e-3);
    EXPECT_NEAR(subtitles.getAreaPosition().x, (1280.0f - 1280.0f / 1.5f) / 2.0f, 1e-3);
    EXPECT_NEAR(subtitles.getAreaPosition().y, 630.0f, 1e-3);
    struct Case {
        float time;
        const char* key;  // null: nothing shows
    };
    const Case cases[] = {{0.5f, "MOVIE_INTRO_1"}, {1.5f, "MOVIE_INTRO_1"}, {2.0f, "MOVIE_INTRO_2"},
                          {3.5f, "MOVIE_INTRO_2"}, {4.0f, nullptr},         {-1.0f, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        subtitles.setTime(c.time);
        const Subtitles::Entry* entry = subtitles.currentEntry();
        if (!c.key) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(*entry->text, engine.texts().translate(c.key));
    }
    EXPECT_EQ(*subtitles.getEntries()[2].text, engine.texts().translate("NO_SUCH_SUBTITLE")) << "the missing-key text";

    // Drawing lays an entry out once; its box keeps the area's bottom-right corner.
    subtitles.setTime(0.5f);
    device->beginFrame();
    subtitles.render();
    device->endFrame();
    const Subtitles::Entry& first = subtitles.getEntries()[0];
    ASSERT_TRUE(first.laidOut);
    EXPECT_GE(first.boxSize.x, subtitles.getAreaSize().x);
    EXPECT_GE(first.boxSize.y, subtitles.getAreaSize().y);
    const Vector2<float> areaEnd = subtitles.getAreaPosition() + subtitles.getAreaSize();
    EXPECT_NEAR(first.boxPosition.x + first.boxSize.x, areaEnd.x, 1e-3);
    EXPECT_NEAR(first.boxPosition.y + first.boxSize.y, areaEnd.y, 1e-3);
    EXPECT_FALSE(subtitles.getEntries()[1].laidOut);
}

}  // namespace
