// The application's loading overlay: while a job runs, the frame shows the system font's "FPS"
// counter at (0, 0) and "Loading..." at (0, 20), read back from the real device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Application.h"
#include "platform/WindowSystem.h"
#include "Job.h"
#include "JobManager.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "VertexBuffer.h"
#include "support/FramePixels.h"
#include "support/RenderDevice.h"

namespace {

struct WaitingTask : TK::IFunction {
    std::atomic<bool>* gate;
    explicit WaitingTask(std::atomic<bool>* g) : gate(g) {}
    void call() override {
        while (!gate->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

// Top-left corners of the quads handed to the device.
struct Corners {
    std::vector<TK::Vector2<float>> points;
    static void observe(const TK::RenderData* data, void* context) {
        auto* vb = const_cast<TK::VertexBuffer*>(data->getVertexBuffer());
        if (vb && vb->getCount() == 4)
            static_cast<Corners*>(context)->points.emplace_back(vb->position(0)[0], vb->position(0)[1]);
    }
};

// Bright pixels in the rectangle of the frame.
int brightPixels(const testsupport::Image& frame, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += frame.at(x, y)[0] > 128 && frame.at(x, y)[1] > 128 && frame.at(x, y)[2] > 128;
    return n;
}

TEST(LoadingOverlay, ShowsTheFpsAndLoadingTextsWhileAJobRuns) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        Application app;
        SDL_Window* window = testsupport::createHiddenWindow("overlay test", 1280, 720);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        app.getWindowInfo()->window = TK::platform::toNativeWindow(window);
        app.getWindowInfo()->clientWidth = 1280;
        app.getWindowInfo()->clientHeight = 720;
        app.initDevices();

        std::atomic<bool> gate{false};
        TK::Job* job = TK::JobManager::getInstance()->createJob(new WaitingTask(&gate));
        job->start();
        app.render();  // the first frame end uploads the font image
        Corners corners;
        TK::RenderSystem::setDrawObserver(&Corners::observe, &corners);
        app.render();
        TK::RenderSystem::setDrawObserver(nullptr, nullptr);

        TK::RenderSystem* device = TK::RenderSystem::getInstance();
        const TK::GL::Framebuffer& target = device->getFrameTarget();
        const testsupport::Image frame =
            testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
        gate = true;
        for (int i = 0; i < 5000 && job->isRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));

        // "Loading..." is ten glyphs on the line at y 20, starting at x 0.
        int loading = 0;
        bool startsAtZero = false;
        for (const auto& p : corners.points)
            if (p.y == 20.0f) {
                ++loading;
                startsAtZero = startsAtZero || p.x == 0.0f;
            }
        EXPECT_EQ(loading, 10);
        EXPECT_TRUE(startsAtZero);
        // Ink in both lines, none below them.
        EXPECT_GT(brightPixels(frame, 0, 0, 200, 18), 40);
        EXPECT_GT(brightPixels(frame, 0, 20, 100, 38), 40);
        EXPECT_EQ(brightPixels(frame, 0, 40, 300, 80), 0);
        if (::testing::Test::HasFailure())
            testsupport::writePng(frame, testsupport::currentTestName());
        app.release();
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
