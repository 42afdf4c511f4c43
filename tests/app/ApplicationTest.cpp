/*
 * Checks an application's life from construction to release: which singletons exist, in what order
 * they come and go, and which hooks update() and render() pick. Some tests build the full set of
 * managers and end it with release(); those about the global application pointer build with
 * WithoutManagers and work on gApplication alone. That pointer and the singletons are shared by
 * the whole process, so each test must leave them as the next one expects.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "AppTestSupport.h"
#include "Benchmarker.h"
#include "ConfigManager.h"
#include "EngineAllocators.h"
#include "FileSystem.h"
#include "InputManager.h"
#include "Job.h"
#include "JobManager.h"
#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "ObjectFactory.h"
#include "ParticleSystem.h"
#include "RenderSystem.h"
#include "ResourceGroupManager.h"
#include "TextureManager.h"
#include "TimerManager.h"
#include "XmlCachedFilesManager.h"
#include "sound_system/SoundManager.h"
#include "sound_system/VideoPlayer.h"
#include "sound_system/VideoSurfaceStreamer.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/TextManager.h"
#include "ui/UIFontManager.h"
#include "ui/UIManager.h"
#include "support/NotificationRecorder.h"

namespace {

using Recorder = testsupport::NotificationRecorder;

// Every manager and singleton the application owns, by whether it is registered now.
std::vector<std::string> registeredManagers() {
    // Names come out in the order of the checks, one for each non-null instance pointer. The two
    // sprite managers are not asked here: a full start-up gives 22 names, while the lifecycle
    // record below has 25 entries with a plus, namely these 22, both sprite managers and the font.
    std::vector<std::string> names;
    auto check = [&names](const void* p, const char* name) {
        if (p)
            names.push_back(name);
    };
    check(TK::EngineNotificationDispatcher::instancePointer(), "EngineNotificationDispatcher");
    check(TK::Benchmarker::instancePointer(), "Benchmarker");
    check(TK::ObjectFactory::instancePointer(), "ObjectFactory");
    check(TK::LogSystem::instancePointer(), "LogSystem");
    check(TK::EngineAllocators::instancePointer(), "EngineAllocators");
    check(TK::LexBindedFunctionManager::instancePointer(), "LexBindedFunctionManager");
    check(TK::JobManager::instancePointer(), "JobManager");
    check(TK::TimerManager::instancePointer(), "TimerManager");
    check(TK::FileSystem::instancePointer(), "FileSystem");
    check(TK::TextManager::instancePointer(), "TextManager");
    check(TK::ConfigManager::instancePointer(), "ConfigManager");
    check(TK::RenderSystem::instancePointer(), "RenderSystem");
    check(TK::SoundManager::instancePointer(), "SoundManager");
    check(TK::ResourceGroupManager::instancePointer(), "ResourceGroupManager");
    check(TK::ParticleSystem::instancePointer(), "ParticleSystem");
    check(TK::InputManager::instancePointer(), "InputManager");
    check(TK::TextureManager::instancePointer(), "TextureManager");
    check(TK::UIManager::instancePointer(), "UIManager");
    check(TK::UIFontManager::instancePointer(), "UIFontManager");
    check(TK::VideoSurfaceStreamer::instancePointer(), "VideoSurfaceStreamer");
    check(TK::VideoPlayer::instancePointer(), "VideoPlayer");
    check(TK::XmlCachedFilesManager::instancePointer(), "XmlCachedFilesManager");
    return names;
}

}  // namespace

TEST(Application, StartUpAndReleaseFollowTheFixedOrder) {
    std::vector<std::string> record;
    // Set before the application is built, because the start-up entries are written during its
    // construction.
    Application::setLifecycleRecord(&record);
    {
        Application app;
        EXPECT_EQ(registeredManagers().size(), 22u);
        EXPECT_TRUE(app.isRunning());
        EXPECT_TRUE(app.isActive());
        // Called by hand so that the state after it can be checked while the object still lives.
        // The destructor then runs at the end of the block with recording still on, so an entry it
        // repeated would break the comparison below.
        app.release();
        EXPECT_FALSE(app.isRunning());
        // The message is evaluated on failure alone, so front() is not called on an empty list.
        EXPECT_TRUE(registeredManagers().empty()) << registeredManagers().front();
        EXPECT_EQ(app.getRenderSystem(), nullptr);
        EXPECT_EQ(app.getSystemFont(), nullptr);
    }
    // The record is a local vector: the pointer to it must be cleared before the vector goes.
    Application::setLifecycleRecord(nullptr);

    // Release is not the mirror image of start-up. The dispatcher is made first and goes last, but
    // XmlCachedFilesManager, the last manager made, outlives most of the others, and the sprite
    // managers go in the order they came. A new manager needs a line in both halves, and a change
    // to the 22 above if it is also checked there.
    const std::vector<std::string> expected = {
        "+TK::EngineNotificationDispatcher",
        "+TK::Benchmarker",
        "+TK::ObjectFactory",
        "+TK::LogSystem",
        "+TK::EngineAllocators",
        "+TK::LexBindedFunctionManager",
        "+TK::JobManager",
        "+TK::TimerManager",
        "+TK::FileSystem",
        "+TK::TextManager",
        "+TK::ConfigManager",
        "+TK::RenderSystem",
        "+TK::SoundManager",
        "+TK::ResourceGroupManager",
        "+TK::ParticleSystem",
        "+TK::InputManager",
        "+TK::SpriteManager<TK::Sprite>",
        "+TK::SpriteManager<TK::FastSprite>",
        "+TK::TextureManager",
        "+TK::UIManager",
        "+TK::UIFontManager",
        "+TK::VideoSurfaceStreamer",
        "+TK::VideoPlayer",
        "+TK::XmlCachedFilesManager",
        "+Font",
        "-Font",
        "-TK::VideoPlayer",
        "-TK::VideoSurfaceStreamer",
        "-TK::UIManager",
        "-TK::UIFontManager",
        "-TK::ParticleSystem",
        "-TK::SpriteManager<TK::Sprite>",
        "-TK::SpriteManager<TK::FastSprite>",
        "-TK::TextureManager",
        "-TK::SoundManager",
        "-TK::RenderSystem",
        "-TK::ResourceGroupManager",
        "-TK::InputManager",
        "-TK::ConfigManager",
        "-TK::FileSystem",
        "-TK::TextManager",
        "-TK::TimerManager",
        "-TK::JobManager",
        "-TK::ObjectFactory",
        "-TK::LogSystem",
        "-TK::LexBindedFunctionManager",
        "-TK::XmlCachedFilesManager",
        "-TK::EngineAllocators",
        "-TK::Benchmarker",
        "-TK::EngineNotificationDispatcher",
    };
    EXPECT_EQ(record, expected);
}

TEST(Application, ReleaseCallsTheGameFirstAndTwiceIsHarmless) {
    CountingApplication app;
    app.release();
    app.release();
    // The second release() runs the destroy hook again, so a game's destroy() must bear being
    // called twice.
    EXPECT_EQ(app.calls, std::vector<std::string>({"destroy", "destroy"}));
}

TEST(Application, DriversCallTheGameHooksOnlyWhileRunningAndActive) {
    CountingApplication app;
    app.update();
    app.render();
    EXPECT_EQ(app.calls, std::vector<std::string>({"onUpdate", "onRender"}));

    app.calls.clear();
    // Each condition is turned off by itself: first stopped but active, then running but inactive.
    // One check after both pairs is enough, since neither may add an entry.
    app.setRunning(false);
    app.update();
    app.render();
    app.setRunning(true);
    app.deactivate();
    app.update();
    app.render();
    EXPECT_TRUE(app.calls.empty());

    app.activate();
    app.update();
    EXPECT_EQ(app.calls, std::vector<std::string>({"onUpdate"}));
    app.release();
}

// The program's application pointer does not outlive the application: the next application's
// sound device reads it while that one is still being made.
TEST(Application, TheProgramsApplicationIsForgottenWhenItGoes) {
    // Made on the heap so that its end can be timed within the test.
    auto* first = new Application(Application::WithoutManagers{});
    gApplication = first;
    delete first;
    EXPECT_EQ(gApplication, nullptr);

    Application kept{Application::WithoutManagers{}};
    gApplication = &kept;
    delete new Application(Application::WithoutManagers{});
    EXPECT_EQ(gApplication, &kept) << "another application's end leaves the pointer alone";
    gApplication = nullptr;
}

TEST(Application, ActivationPostsOnlyOnChange) {
    CountingApplication app;
    Recorder recorder;
    // The dispatcher is made by the application's start-up, so the recorder can join only now and
    // sees nothing posted before.
    TK::EngineNotificationDispatcher::getInstance()->addListener(&recorder);
    app.activate();  // already active after the start-up
    app.deactivate();
    app.deactivate();
    app.activate();
    // Four calls, two changes: the first activate() and the second deactivate() post nothing, the
    // first deactivate() posts 3 and the last activate() posts 2.
    EXPECT_EQ(recorder.codes, std::vector<int>({3, 2}));
    // Must come before release(), which takes the dispatcher down.
    TK::EngineNotificationDispatcher::getInstance()->removeListener(&recorder);
    app.release();
}

namespace {

// A task that runs until the test opens its gate.
struct GatedTask : TK::IFunction {
    // Belongs to the test, which must keep it alive until call() has returned. It is atomic
    // because the test opens it while the job may be reading it on another thread.
    std::atomic<bool>* gate;
    explicit GatedTask(std::atomic<bool>* g) : gate(g) {}
    void call() override {
        while (!gate->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

}  // namespace

TEST(Application, RunningJobSwitchesToTheLoadingHooksUntilItEnds) {
    CountingApplication app;
    std::atomic<bool> gate{false};
    TK::Job* job = TK::JobManager::getInstance()->createJob(new GatedTask(&gate));
    job->start();

    // The gate is still closed, so the job cannot have ended and the choice of the loading hooks
    // does not depend on timing.
    app.update();
    app.render();
    EXPECT_EQ(app.calls, std::vector<std::string>({"onUpdateLoading", "renderOverlay"}));

    gate = true;
    // Waits for at most 5000 sleeps of 1 ms, a little over five seconds, so a stuck job fails the
    // test instead of hanging it.
    for (int i = 0; i < 5000 && job->isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(job->isRunning());

    // The finished job is reaped by the same call that goes back to the game hooks.
    app.calls.clear();
    // The job pointer is not used from here on; the manager's count shows that the job is gone.
    app.update();
    EXPECT_EQ(TK::JobManager::getInstance()->getJobCount(), 0u);
    app.render();
    EXPECT_EQ(app.calls, std::vector<std::string>({"onUpdate", "onRender"}));
    app.release();
}

// The managers below the application (sound, video, render device) see exactly the running
// application: the one gApplication names, not merely the last one made.
TEST(Application, ManagersSeeTheRunningApplicationOnly) {
    Application* saved = gApplication;
    // Start from no named application, whatever an earlier test left; the old value is put back at
    // the end.
    gApplication = nullptr;
    Application app{Application::WithoutManagers{}};
    EXPECT_EQ(TK::runningApplication(), nullptr) << "made but not running";
    gApplication = &app;
    EXPECT_EQ(TK::runningApplication(), &app);
    EXPECT_EQ(TK::runningApplication()->getWindowInfo(), app.getWindowInfo());
    app.activate();
    EXPECT_TRUE(TK::runningApplication()->isActive());
    app.deactivate();
    EXPECT_FALSE(TK::runningApplication()->isActive());
    gApplication = nullptr;
    // The application still exists here, so the null answer comes from gApplication alone.
    EXPECT_EQ(TK::runningApplication(), nullptr);
    gApplication = saved;
}
