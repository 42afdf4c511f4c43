// Video frames drawn on a real device: the conversion shaders and the processor path show the
// generator's pictures, and agree with each other, read back from the frame.
#include <gtest/gtest.h>

#include "Application.h"
#include "ConfigManager.h"
#include "NotificationDispatcher.h"
#include "RenderSystem.h"
#include "TextureManager.h"
#include "VideoTestSupport.h"
#include "sound_system/VideoSurface.h"
#include "sound_system/VideoSurfaceStreamer.h"
#include "support/FramePixels.h"
#include "support/RenderDevice.h"
#include "textures/TextureTestSupport.h"

using namespace TK;

namespace {

class VideoDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        EngineNotificationDispatcher::create();
        config = std::make_unique<ConfigManager>(testsupport::pcPlatform(128, 64));
        textures = std::make_unique<TextureManager>();
        application = std::make_unique<Application>(Application::WithoutManagers{});
        window = std::make_unique<testsupport::DeviceWindow>();
        ASSERT_TRUE(window->open(*application, 128, 64, "video"));
        device = window->device();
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
        window.reset();
        device = nullptr;
        textures.reset();
        application.reset();
        config.reset();
        EngineNotificationDispatcher::destroy();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Plays frame `frame` of the movie (64 x 48) on one path, drawn at `size`, and reads the drawn
    // picture back.
    testsupport::Image drawFrame(bool shaders, int frame, Vector2<float> size = Vector2<float>(64.0f, 48.0f)) {
        streamer->setShadersAllowed(shaders);
        VideoSurface* surface = streamer->createSurface("movie");
        EXPECT_NE(surface, nullptr);
        if (!surface)
            return {};
        EXPECT_EQ(surface->usesShaders(), shaders);
        surface->setClock(new videotest::ManualClock(&now));
        surface->setPosition(Vector2<float>(0.0f, 0.0f));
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
        streamer->releaseSurface(surface);
        now = 0.0f;
        return image;
    }

    testsupport::LogScope log;
    textest::TempDir dir;
    textest::FileScope files;
    std::unique_ptr<ConfigManager> config;
    std::unique_ptr<TextureManager> textures;
    std::unique_ptr<Application> application;
    std::unique_ptr<testsupport::DeviceWindow> window;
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

}  // namespace
