#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <thread>

#include "Benchmarker.h"
#include "Thread.h"
#include "TimerManager.h"
#include "WTimer.h"

namespace {

std::atomic<int64_t> gFakeCounter{0};
int64_t fakeCounter() { return gFakeCounter.load(); }

// Drives the timer manager with a counter the test sets.
class TimerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gFakeCounter = 1000;
        TK::TimerManager::setCounterFunction(&fakeCounter);
    }
    void TearDown() override { TK::TimerManager::setCounterFunction(nullptr); }

    static void advanceSeconds(double seconds) {
        gFakeCounter += static_cast<int64_t>(seconds * TK::TimerManager::getPerformanceFrequency());
    }
};

cpu_set_t currentMask() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    pthread_getaffinity_np(pthread_self(), sizeof mask, &mask);
    return mask;
}

}  // namespace

TEST_F(TimerManagerTest, FrameTimesAreMeasuredAndClamped) {
    TK::TimerManager timer;
    EXPECT_EQ(timer.getDeltaTime(), 0.0f) << "before the first update";

    struct Case {
        double step;
        float expectedDelta;
    } cases[] = {
        {0.016, 0.016f},  // an ordinary frame
        {0.5, 0.1f},      // a long frame is clamped
        {0.1, 0.1f},      // exactly at the limit
        {0.0, 0.0f},      // two updates in the same tick
        {-0.25, 0.0f},    // a counter going backwards gives 0
        {0.033, 0.033f},
    };
    for (const Case& c : cases) {
        advanceSeconds(c.step);
        timer.update();
        EXPECT_NEAR(timer.getDeltaTime(), c.expectedDelta, 1e-6) << "step " << c.step;
    }
    advanceSeconds(0.5);
    timer.update();
    EXPECT_NEAR(timer.getFrameTime(), 0.5f, 1e-6) << "the unclamped frame time is kept";
}

TEST_F(TimerManagerTest, PerformanceCounterReadsTheCurrentClock) {
    gFakeCounter = 123456789;
    EXPECT_EQ(TK::TimerManager::getPerformanceCounter(), 123456789);
    TK::TimerManager::setCounterFunction(nullptr);
    int64_t a = TK::TimerManager::getPerformanceCounter();
    int64_t b = TK::TimerManager::getPerformanceCounter();
    EXPECT_LE(a, b) << "the real clock never runs backwards";
}

// The monotonic clock reads the same on every processor: the timer leaves the creating thread free
// to run on any of them, and threads a library starts from it afterwards (the software GL driver's
// rasteriser threads) may use them all.
TEST(TimerManagerAffinity, LeavesTheCreatingThreadAndItsLaterThreadsUnpinned) {
    cpu_set_t before = currentMask();
    if (CPU_COUNT(&before) < 2)
        GTEST_SKIP() << "needs at least two processors to see a pin";

    cpu_set_t seenByWorker, seenByLibraryThread;
    {
        TK::TimerManager timer;
        cpu_set_t during = currentMask();
        EXPECT_TRUE(CPU_EQUAL(&during, &before)) << "the creating thread keeps its processors";

        TK::Thread worker;
        worker.start([](void* out) { *static_cast<cpu_set_t*>(out) = currentMask(); }, &seenByWorker);
        worker.join();
        std::thread library([&] { seenByLibraryThread = currentMask(); });
        library.join();
        timer.update();
    }
    EXPECT_TRUE(CPU_EQUAL(&seenByWorker, &before)) << "an engine thread may run on every processor";
    EXPECT_TRUE(CPU_EQUAL(&seenByLibraryThread, &before)) << "a library's thread may run on every processor";
    cpu_set_t after = currentMask();
    EXPECT_TRUE(CPU_EQUAL(&after, &before));
}

// Stopwatches read the same clock as the frame timer, so the test seam steps them too.
TEST_F(TimerManagerTest, StopwatchesFollowTheProgramClockAndResetRestarts) {
    TK::WTimer timer;
    EXPECT_EQ(timer.getElapsedSeconds(), 0.0f) << "no time has passed on the test clock";
    advanceSeconds(0.25);
    EXPECT_NEAR(timer.getElapsedSeconds(), 0.25f, 1e-6);
    advanceSeconds(1.5);
    EXPECT_NEAR(timer.getElapsedSeconds(), 1.75f, 1e-6);
    timer.reset();
    EXPECT_EQ(timer.getElapsedSeconds(), 0.0f) << "reset starts from the current reading";
    advanceSeconds(0.016);
    EXPECT_NEAR(timer.getElapsedSeconds(), 0.016f, 1e-6);
}

// On the system clock a sleep is at least as long as asked, however busy the machine is.
TEST(WTimer, ElapsedTimeCoversASleepOnTheSystemClock) {
    TK::WTimer timer;
    EXPECT_GE(timer.getElapsedSeconds(), 0.0f);
    TK::Thread::sleep(5);
    EXPECT_GE(timer.getElapsedSeconds(), 0.005f);
}

TEST(Benchmarker, CountingIsSwitchedOff) {
    TK::Benchmarker benchmarker;
    int handle = -7;
    EXPECT_EQ(benchmarker.registerCounter("Application::update", &handle), 1);
    EXPECT_EQ(handle, -7) << "the handle is not written";
    EXPECT_EQ(benchmarker.start(handle), 1);
    EXPECT_EQ(benchmarker.stop(handle), 1);
    EXPECT_EQ(benchmarker.getTime("Application::update"), 0.0);
    EXPECT_EQ(benchmarker.getFirstCounter(), nullptr);
}
