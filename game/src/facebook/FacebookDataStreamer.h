#pragma once
// The loader thread of the friends' pictures. Each cycle it releases the photos that are loaded
// and no longer wanted, then loads one wanted photo that is not loaded yet, fetching it from the
// platform outside every lock. It sleeps 250 ms when nothing is waiting (or nothing could be
// fetched) and only yields while more photos wait.
//
// A user whose picture the platform does not give is skipped for the rest of the round: the next
// cycles serve the other waiting users, and only when every waiting user has been tried does a
// new round try them all again. So one missing picture neither starves the others nor keeps the
// thread spinning.
//
// Started by the facade when a session opens; stopped by the facade before it dies (the thread
// reads it every cycle). A stopped loader never runs again.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Singleton.h"
#include "Thread.h"

class FacebookUser;

class FacebookDataStreamer : public TK::Singleton<FacebookDataStreamer> {
public:
    enum PassKind { kReleasePass = 0, kLoadPass = 1 };
    // Milliseconds slept after a cycle with nothing (more) to do or a failed fetch.
    static constexpr unsigned kIdleSleep = 250;
    // Room of a pass's collection.
    static constexpr size_t kReserve = 1024;

    FacebookDataStreamer() = default;
    // Stops the thread.
    ~FacebookDataStreamer() override;

    // Starts the thread unless it runs or was stopped.
    void start();
    // Asks the thread to end and joins it; nothing unless it runs.
    void stop();
    bool isRunning() const { return mRunning; }
    bool isStopping() const { return mStopping.load(); }

    // One pass over the users, on the loader's thread (tests call it directly). Release: 0. Load:
    // the number of users still waiting after the one taken (users skipped in this round not
    // counted).
    int processPass(int kind);
    // Whether the last load pass asked the platform for a picture and got none.
    bool lastFetchFailed() const { return mLastFetchFailed; }
    // One cycle of the thread's loop without its sleep; the milliseconds it would sleep.
    unsigned runCycle();

private:
    static void threadMain(void* argument);
    // The users matching the pass, the player first; the caller holds the player's mutex and the
    // friends' mutex.
    void collect(int kind, std::vector<FacebookUser*>& users) const;

    // Sleeps up to the milliseconds; stop() wakes it at once.
    void pause(unsigned milliseconds);

    TK::Thread mThread;
    bool mRunning = false;
    std::atomic<bool> mStopping{false};
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    // Loader thread only: the ids tried without success in this round, and the last fetch's end.
    std::vector<uint64_t> mSkipped;
    bool mLastFetchFailed = false;
};
