// Video frames drawn on a real device: the conversion shaders and the processor path show the
// generator's pictures, and agree with each other, read back from the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "RenderSystem.h"
#include "TextureManager.h"
#include "VideoTestSupport.h"
#include "sound_system/VideoSurface.h"
#include "sound_system/VideoSurfaceStreamer.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "textures/TextureTestSupport.h"

using namespace TK;

namespace {

class VideoDrawing : public ::testing::Test {
protected:
    VideoDrawing(int width = 128, int height = 64) : frameWidth(width), frameHeight(height) {}
    void SetUp() override {
        // The log is the test's own (the capture above).
        ASSERT_TRUE(engine.open({.log = false, .width = frameWidth, .height = frameHeight, .textures = true,
                                 .window = "video"}));
        device = engine.device();
        device->setClearColor(Color(0, 0, 0, 255));
        files.add("yuv2rgb_ps", std::string(PELLORAN_SOURCE_DIR) + "/media/shaders/yuv2rgb_ps.glsl");
        files.add("yuv2rgb_vs", std::string(PELLORAN_SOURCE_DIR) + "/media/shaders/yuv2rgb_vs.glsl");
        TheoraMovieSettings settings;
        settings.frames = 4;
        files.add("movie", dir.write("movie.ogg", videotest::movie(settings)));
        streamer = std::make_unique<VideoSurfaceStreamer>(VideoSurfaceStreamer::WithoutWorker{});
    }
    void TearDown() override {
        streamer.reset();
        device = nullptr;
        engine.close();
    }

    // The planes of the drawn frame as decoded: RGB on the processor path, Y and UV on the shader path.
    struct Planes {
        std::vector<uint8_t> pixels[3];
        int width[3] = {0, 0, 0};
        int height[3] = {0, 0, 0};
    };

    // Plays frame `frame` of the movie (64 x 48) on one path, drawn at `size` from `position`, and
    // reads the drawn picture back; `planes`, when given, receives the decoded planes.
    testsupport::Image drawFrame(bool shaders, int frame, Vector2<float> size = Vector2<float>(64.0f, 48.0f),
                                 const char* movie = "movie", Vector2<float> position = Vector2<float>(0.0f, 0.0f),
                                 Planes* planes = nullptr) {
        streamer->setShadersAllowed(shaders);
        VideoSurface* surface = streamer->createSurface(movie);
        EXPECT_NE(surface, nullptr);
        if (!surface)
            return {};
        EXPECT_EQ(surface->usesShaders(), shaders);
        surface->setClock(new videotest::ManualClock(&now));
        surface->setPosition(position);
        surface->setSize(size);
        for (int f = 0; f <= frame; ++f) {
            now = (f + 0.5f) / 25.0f;
            streamer->runPass(true);
            device->beginFrame();
            device->endFrame();  // creates the textures, then uploads the frame
        }
        device->beginFrame();
        surface->render();
        device->flush();
        const GL::Framebuffer& target = device->getFrameTarget();
        testsupport::Image image =
            testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
        device->endFrame();
        for (int kind = 0; planes && kind < 3; ++kind)
            planes->pixels[kind] = surface->copyPlane(kind, &planes->width[kind], &planes->height[kind]);
        streamer->releaseSurface(surface);
        now = 0.0f;
        return image;
    }

    const int frameWidth, frameHeight;
    testsupport::LogScope log;
    textest::TempDir dir;
    textest::FileScope files;
    testsupport::EngineManagers engine;
    RenderSystem* device = nullptr;
    std::unique_ptr<VideoSurfaceStreamer> streamer;
    float now = 0.0f;
};

TEST_F(VideoDrawing, BothPathsDrawTheGeneratorsPictureAlike) {
    for (int frame : {0, 3}) {
        SCOPED_TRACE(frame);
        const testsupport::Image gpu = drawFrame(true, frame);
        const testsupport::Image cpu = drawFrame(false, frame);
        for (int q = 0; q < 4; ++q) {
            const int x = (q % 2) * 32 + 16, y = (q / 2) * 24 + 12;
            int want[3];
            videotest::expectedRgb(testPictureSample(frame, x, y, 64, 48), want);
            EXPECT_TRUE(testsupport::pixelNear(cpu, x, y, {want[0], want[1], want[2], -1}, 8)) << "quadrant " << q;
            const uint8_t* p = cpu.at(x, y);
            EXPECT_TRUE(testsupport::pixelNear(gpu, x, y, {p[0], p[1], p[2], -1}, 3)) << "quadrant " << q;
        }
        // Outside the picture the frame stays clear.
        EXPECT_TRUE(testsupport::pixelNear(gpu, 100, 30, {0, 0, 0, -1}, 0));
        EXPECT_TRUE(testsupport::pixelNear(cpu, 100, 30, {0, 0, 0, -1}, 0));
    }
}

// At one texel per pixel the shader path reads whole texels (the luma plane's own, and the chroma
// plane's at half the coordinates) and must give the processor path's picture byte for byte, over
// the whole frame, quadrant edges included; the picture is drawn without blending, over the frame
// clear colour's black, and nothing beside it changes.
TEST_F(VideoDrawing, AtOneTexelPerPixelTheShaderPathDrawsTheProcessorPathsPictureByteForByte) {
    for (int frame : {0, 1, 2, 3}) {
        SCOPED_TRACE(frame);
        const testsupport::Image gpu = drawFrame(true, frame);
        const testsupport::Image cpu = drawFrame(false, frame);
        ASSERT_EQ(gpu.width, 128);
        ASSERT_EQ(cpu.height, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x) {
                const uint8_t* want = cpu.at(x, y);
                ASSERT_TRUE(testsupport::pixelNear(gpu, x, y, {want[0], want[1], want[2], -1}, 0))
                    << "pixel " << x << "," << y;
            }
    }
}

// Drawn larger than its frame, the picture is filtered on both paths and still shows the
// generator's quadrants; nearest sampling stays off the chroma plane there.
TEST_F(VideoDrawing, ScaledPicturesAreFilteredOnBothPaths) {
    const testsupport::Image gpu = drawFrame(true, 2, Vector2<float>(96.0f, 64.0f));
    const testsupport::Image cpu = drawFrame(false, 2, Vector2<float>(96.0f, 64.0f));
    for (int q = 0; q < 4; ++q) {
        const int x = (q % 2) * 48 + 24, y = (q / 2) * 32 + 16;
        int want[3];
        videotest::expectedRgb(testPictureSample(2, (q % 2) * 32 + 16, (q / 2) * 24 + 12, 64, 48), want);
        EXPECT_TRUE(testsupport::pixelNear(gpu, x, y, {want[0], want[1], want[2], -1}, 8)) << "quadrant " << q;
        const uint8_t* p = cpu.at(x, y);
        EXPECT_TRUE(testsupport::pixelNear(gpu, x, y, {p[0], p[1], p[2], -1}, 3)) << "quadrant " << q;
    }
    // Across the vertical edge between the top quadrants the two paths blend alike: at least one
    // column holds a colour between its neighbours' (filtered, not cut at a texel).
    bool between = false;
    for (int x = 44; x <= 52; ++x) {
        const int left = gpu.at(x - 1, 16)[0], middle = gpu.at(x, 16)[0], right = gpu.at(x + 1, 16)[0];
        between = between || (middle != left && middle != right);
    }
    EXPECT_TRUE(between) << testsupport::writePng(gpu, "scaled_video");
}

// The bundled intro movie (160 x 96) drawn scaled, as full screen draws it. The planes' textures
// are larger than the picture (powers of two); filtering must not reach into that padding, whose
// zero chroma would show as a green band (shader path) and whose empty texels as a dark one
// (processor path) along the edges. Every pixel of a band four pixels wide inside each edge is
// the decoded picture filtered as it is inside: the plane or planes sampled bilinearly with the
// sample point kept within the picture's outer texel centres.
class VideoEdges : public VideoDrawing {
protected:
    VideoEdges() : VideoDrawing(256, 160) {}
    void SetUp() override {
        VideoDrawing::SetUp();
        files.add("intro", std::string(PELLORAN_SOURCE_DIR) + "/media/movies/intro_video.ogg");
    }

    // Plane `kind` sampled at (x, y) in texels, the point kept half a texel inside the picture.
    static float sample(const Planes& planes, int kind, int channel, float x, float y) {
        const int w = planes.width[kind], h = planes.height[kind], bytes = kind == VideoSurface::PK_RGB ? 4 : kind;
        const float tx = std::clamp(x, 0.5f, w - 0.5f) - 0.5f, ty = std::clamp(y, 0.5f, h - 0.5f) - 0.5f;
        const int x0 = int(tx), y0 = int(ty), x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const float fx = tx - x0, fy = ty - y0;
        auto at = [&](int px, int py) { return float(planes.pixels[kind][(size_t(py) * w + px) * bytes + channel]); };
        return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
    }
    // The colour expected at the frame pixel whose picture coordinates (in luma texels) are (x, y).
    static void expected(bool shaders, const Planes& planes, float x, float y, int rgb[3]) {
        auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 255.0f))); };
        if (!shaders) {
            for (int c = 0; c < 3; ++c)
                rgb[c] = byte(sample(planes, VideoSurface::PK_RGB, c, x, y));
            return;
        }
        const float luma = sample(planes, VideoSurface::PK_Y, 0, x, y);
        const float u = sample(planes, VideoSurface::PK_UV, 0, x / 2, y / 2) - 128.0f;
        const float v = sample(planes, VideoSurface::PK_UV, 1, x / 2, y / 2) - 128.0f;
        rgb[0] = byte(luma + 1.3671875f * v);
        rgb[1] = byte(luma - 0.34375f * u - 0.7109375f * v);
        rgb[2] = byte(luma + 1.765625f * u);
    }
};

TEST_F(VideoEdges, ScaledPicturesShowThePicturesOwnColoursAlongEveryEdge) {
    constexpr int kBand = 4, kTolerance = 4;
    const Vector2<float> position(8.0f, 8.0f);
    for (float scale : {1.5f, 0.75f})
        for (bool shaders : {true, false}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << (shaders ? " shaders" : " processor"));
            Planes planes;
            const Vector2<float> size(160.0f * scale, 96.0f * scale);
            const testsupport::Image image = drawFrame(shaders, 0, size, "intro", position, &planes);
            ASSERT_EQ(planes.width[shaders ? VideoSurface::PK_Y : VideoSurface::PK_RGB], 160);
            const int left = int(position.x), top = int(position.y);
            const int right = left + int(size.x), bottom = top + int(size.y);
            int wrong = 0;
            for (int py = top; py < bottom; ++py)
                for (int px = left; px < right; ++px) {
                    if (px >= left + kBand && px < right - kBand && py >= top + kBand && py < bottom - kBand)
                        continue;
                    int want[3];
                    expected(shaders, planes, (px + 0.5f - left) / scale, (py + 0.5f - top) / scale, want);
                    const uint8_t* got = image.at(px, py);
                    bool near = true;
                    for (int c = 0; c < 3; ++c)
                        near = near && std::abs(got[c] - want[c]) <= kTolerance;
                    if (!near && ++wrong <= 3)
                        ADD_FAILURE() << "pixel " << px << "," << py << " is " << int(got[0]) << " " << int(got[1])
                                      << " " << int(got[2]) << ", the picture there " << want[0] << " " << want[1]
                                      << " " << want[2];
                }
            EXPECT_EQ(wrong, 0) << testsupport::writePng(image, "video_edges");
            // Beside the picture the frame stays clear.
            EXPECT_TRUE(testsupport::pixelNear(image, left - 1, top + 10, {0, 0, 0, -1}, 0));
            EXPECT_TRUE(testsupport::pixelNear(image, right, top + 10, {0, 0, 0, -1}, 0));
            EXPECT_TRUE(testsupport::pixelNear(image, left + 10, bottom, {0, 0, 0, -1}, 0));
        }
}

}  // namespace
