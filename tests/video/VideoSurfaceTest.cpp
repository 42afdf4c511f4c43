// Decoding of generated Theora movies on the processor path: frames against the generator's
// pictures, pacing on a hand-driven clock, pause and resume, the end of the movie, and damaged
// files that must be refused or ended with an "ERROR:" line.
#include <gtest/gtest.h>

#include "VideoTestSupport.h"
#include "VorbisWriter.h"
#include "sound_system/VideoSurface.h"
#include "sound_system/VideoSurfaceStreamer.h"
#include "support/LogCapture.h"
#include "textures/TextureTestSupport.h"

using namespace TK;
using videotest::ManualClock;

namespace {

class VideoDecoding : public ::testing::Test {
protected:
    void SetUp() override { streamer.setShadersAllowed(false); }

    // Writes the movie and lists it as "movie" in package "default".
    void addMovie(const std::vector<uint8_t>& bytes, const std::string& name = "movie") {
        ASSERT_FALSE(bytes.empty());
        files.add(name, dir.write(name + ".ogg", bytes));
    }
    VideoSurface* start(const std::string& name = "movie") {
        VideoSurface* surface = streamer.createSurface(name);
        if (surface)
            surface->setClock(new ManualClock(&now));
        return surface;
    }
    // One worker pass with the application active, then the main thread's upload.
    void pass() {
        streamer.runPass(true);
        streamer.uploadSurfaces();
    }
    // Checks the RGB plane against picture `frame` at the centre of each quadrant.
    void expectPicture(VideoSurface* surface, int frame, int width, int height) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgb = surface->copyPlane(VideoSurface::PK_RGB, &w, &h);
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        for (int q = 0; q < 4; ++q) {
            const int x = (q % 2) * width / 2 + width / 4, y = (q / 2) * height / 2 + height / 4;
            int want[3];
            videotest::expectedRgb(testPictureSample(frame, x, y, width, height), want);
            const uint8_t* got = &rgb[(size_t(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], 8) << "frame " << frame << " quadrant " << q << " channel " << c;
            EXPECT_EQ(got[3], 255);
        }
    }

    testsupport::LogScope log;
    textest::TempDir dir;
    textest::FileScope files;
    VideoSurfaceStreamer streamer{VideoSurfaceStreamer::WithoutWorker{}};
    float now = 0.0f;
};

TEST_F(VideoDecoding, EachPacedFrameIsTheGeneratorsPicture) {
    TheoraMovieSettings settings;
    settings.width = 64;
    settings.height = 48;
    settings.frames = 12;
    settings.comments = {"TITLE=checks"};
    addMovie(videotest::movie(settings));
    VideoSurface* surface = start();
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->usesShaders());
    EXPECT_FLOAT_EQ(surface->getFrameRate(), 25.0f);
    EXPECT_EQ(surface->getSize(), Vector2<float>(64.0f, 48.0f));
    EXPECT_TRUE(log.lines->has("VideoSurface: colorspace ITU Rec 470BG (PAL)", ""));
    EXPECT_TRUE(log.lines->has("TITLE=checks", ""));
    pass();  // play time 0: no frame is due yet
    EXPECT_EQ(surface->getFramesDecoded(), 0);
    for (int frame = 0; frame < 12; ++frame) {
        now = (frame + 0.5f) / 25.0f;
        pass();
        ASSERT_EQ(surface->getFramesDecoded(), frame + 1);
        pass();  // the same play time asks for no second frame
        ASSERT_EQ(surface->getFramesDecoded(), frame + 1);
        expectPicture(surface, frame, 64, 48);
        EXPECT_NEAR(surface->getTime(), now, 1e-5);
    }
    EXPECT_FALSE(surface->isFinished());
    now = 1.0f;
    pass();  // no packet is left: the movie is over
    EXPECT_TRUE(surface->isFinished());
    EXPECT_FALSE(surface->needsDecoding());
    EXPECT_EQ(streamer.releaseSurface(surface), 0);
    EXPECT_EQ(streamer.releaseSurface(surface), 1);
}

TEST_F(VideoDecoding, PacingCatchesUpOneFramePerPassAndStopsWhileInactive) {
    TheoraMovieSettings settings;
    settings.frames = 40;
    addMovie(videotest::movie(settings));
    VideoSurface* surface = start();
    ASSERT_NE(surface, nullptr);
    now = 1.0f;  // 25 frames due at once
    for (int i = 0; i < 60; ++i)
        pass();
    EXPECT_EQ(surface->getFramesDecoded(), 25);
    expectPicture(surface, 24, 64, 48);

    streamer.runPass(false);  // inactive: the clock stops where it was
    now = 5.0f;
    for (int i = 0; i < 5; ++i)
        streamer.runPass(false);
    EXPECT_EQ(surface->getFramesDecoded(), 25);
    pass();  // active again: play time goes on from 1.0 s
    EXPECT_NEAR(surface->getTime(), 1.0f, 1e-4);
    now = 5.2f;
    for (int i = 0; i < 10; ++i)
        pass();
    EXPECT_NEAR(surface->getTime(), 1.2f, 1e-4);
    EXPECT_EQ(surface->getFramesDecoded(), 30);
    expectPicture(surface, 29, 64, 48);
}

TEST_F(VideoDecoding, AFrameWaitsUntilThePreviousOneIsUploaded) {
    addMovie(videotest::movie());
    VideoSurface* surface = start();
    ASSERT_NE(surface, nullptr);
    now = 0.5f;
    for (int i = 0; i < 5; ++i)
        streamer.runPass(true);  // no upload in between
    EXPECT_EQ(surface->getFramesDecoded(), 1);
    expectPicture(surface, 0, 64, 48);
}

TEST_F(VideoDecoding, AVorbisStreamBesideThePicturesIsIgnored) {
    std::vector<float> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * float((i / 50) % 2) - 0.15f;
    TheoraMovieSettings settings;
    settings.vorbisStream = encodeOggVorbis(tone, 1, 22050);
    settings.frames = 6;
    addMovie(videotest::movie(settings));
    VideoSurface* surface = start();
    ASSERT_NE(surface, nullptr);
    for (int frame = 0; frame < 6; ++frame) {
        now = (frame + 0.5f) / 25.0f;
        pass();
        expectPicture(surface, frame, 64, 48);
    }
}

TEST_F(VideoDecoding, DamagedMoviesAreRefusedWithAnError) {
    const std::vector<uint8_t> good = videotest::movie();
    auto with = [](auto change) {
        TheoraMovieSettings s;
        change(s);
        return videotest::movie(s);
    };
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"not an Ogg file", std::vector<uint8_t>(5000, 'x')},
        {"first page is not a stream start", {good.begin() + videotest::secondPageOffset(good), good.end()}},
        {"cut inside the headers", {good.begin(), good.begin() + 120}},
        {"4:4:4 pictures", with([](TheoraMovieSettings& s) { s.pixelFormat = 3; })},
        {"4:2:2 pictures", with([](TheoraMovieSettings& s) { s.pixelFormat = 2; })},
        {"zero frame rate", with([](TheoraMovieSettings& s) { s.zeroFpsNumerator = true; })},
        {"frame wider than the player takes", with([](TheoraMovieSettings& s) { s.forcedMacroblocksWide = 257; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.lines->clear();
        files.add("damaged", dir.write(std::string("damaged.ogg"), c.bytes));
        EXPECT_EQ(streamer.createSurface("damaged"), nullptr);
        EXPECT_TRUE(log.lines->has("ERROR: VideoSurface", "") || log.lines->has("ERROR: VideoSurfaceStreamer", ""));
    }
    EXPECT_EQ(streamer.getSurfaceCount(), 0);
    log.lines->clear();
    EXPECT_EQ(streamer.createSurface("not_listed"), nullptr);
    EXPECT_TRUE(log.lines->has("ERROR: VideoSurfaceStreamer: cannot open the video", "not_listed"));
}

TEST_F(VideoDecoding, DamagedFrameDataEndsTheMovie) {
    TheoraMovieSettings settings;
    settings.frames = 30;
    const std::vector<uint8_t> good = videotest::movie(settings);
    settings.frames = 0;
    const size_t headers = videotest::movie(settings).size();
    ASSERT_LT(headers, good.size());
    const size_t frames = good.size() - headers;
    std::vector<uint8_t> scrambled = good;
    // The second half of the frame data turned to noise (the page checksums then fail too, so
    // the decoder sees a stream that stops early) and a file cut in the middle of its frames.
    for (size_t i = headers + frames / 2; i < scrambled.size(); ++i)
        scrambled[i] = uint8_t(i * 131 + 7);
    const std::vector<uint8_t> cut(good.begin(), good.begin() + long(headers + frames * 2 / 3));
    for (const auto& bytes : {scrambled, cut}) {
        files.add("movie", dir.write("movie.ogg", bytes));
        VideoSurface* surface = start();
        ASSERT_NE(surface, nullptr);
        now = 10.0f;
        for (int i = 0; i < 40 && !surface->isFinished(); ++i)
            pass();
        EXPECT_TRUE(surface->isFinished());
        EXPECT_LT(surface->getFramesDecoded(), 30);
        EXPECT_EQ(streamer.releaseSurface(surface), 0);
    }
}

}  // namespace
