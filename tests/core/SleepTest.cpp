// The program's sleeps under a stream of signals, as a player's impatient Ctrl+C or a service
// manager sends them: each sleep ends at its deadline, neither before it nor never.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "Thread.h"
#include "platform/MonotonicClock.h"
#include "platform/WindowSystem.h"

namespace {

std::atomic<long> gTaken{0};
void onSignal(int) { gTaken.fetch_add(1); }

// Signals the thread that made it as fast as it can, until the sleep it watches has returned or
// kGiveUp has passed.
class SignalStream {
public:
    static constexpr std::chrono::seconds kGiveUp{20};

    SignalStream() : mTarget(pthread_self()) {
        struct sigaction action {};
        action.sa_handler = onSignal;  // without SA_RESTART: every signal interrupts the sleep
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &mBefore);
        mThread = std::thread([this] {
            const auto end = std::chrono::steady_clock::now() + kGiveUp;
            while (!mStop.load()) {
                if (std::chrono::steady_clock::now() > end) {
                    mGaveUp = true;
                    return;
                }
                pthread_kill(mTarget, SIGUSR1);
            }
        });
    }
    ~SignalStream() {
        stop();
        sigaction(SIGUSR1, &mBefore, nullptr);
    }
    // True when the stream still ran: the sleep ended by itself.
    bool stop() {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
        return !mGaveUp;
    }

private:
    pthread_t mTarget;
    struct sigaction mBefore {};
    std::atomic<bool> mStop{false};
    bool mGaveUp = false;
    std::thread mThread;
};

TEST(Sleep, EndsAtItsDeadlineHoweverManySignalsCome) {
    struct Case {
        const char* what;
        std::function<void()> sleep;
    };
    constexpr int64_t kMilliseconds = 60;
    const Case cases[] = {
        {"a thread's sleep", [] { TK::Thread::sleep(kMilliseconds); }},
        {"the frame loop's sleep", [] { TK::platform::sleepMilliseconds(kMilliseconds); }},
        {"a sleep in nanoseconds", [] { TK::platform::sleepNanoseconds(kMilliseconds * 1000000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gTaken = 0;
        SignalStream stream;
        const int64_t start = TK::platform::monotonicNanoseconds();
        c.sleep();
        const int64_t slept = TK::platform::monotonicNanoseconds() - start;
        EXPECT_TRUE(stream.stop()) << "the sleep went on while signals came";
        EXPECT_GT(gTaken.load(), 0) << "signals came during the sleep";
        EXPECT_GE(slept, kMilliseconds * 1000000) << "the sleep ended before its deadline";
    }
}

}  // namespace
