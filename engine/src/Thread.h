#pragma once
// One native thread running one routine with one argument.
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstdint>

namespace TK {

class Thread {
public:
    using Routine = void (*)(void* argument);

    Thread() = default;
    // A started thread that was not joined yet is joined here, so its stack is always reclaimed.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // 0 when the thread was created; 1 when already started or the routine is null; otherwise the
    // error number with which creation failed (EAGAIN: too little memory or too many threads).
    int start(Routine routine, void* argument);
    // false when never started or already joined (nothing to do) or joined now; true when joining failed.
    bool join();
    bool isStarted() const { return mStarted.load(std::memory_order_acquire) != 0; }

    // Suspends the calling thread; 0 yields.
    static void sleep(unsigned milliseconds);

    // Processor mask given to every thread started from now on; null (the default): inherit the
    // creating thread's. Tests use an empty mask to make thread creation fail.
    static void setStartAffinity(const cpu_set_t* mask);

private:
    static void* entry(void* self);

    pthread_t mHandle{};
    Routine mRoutine = nullptr;
    void* mArgument = nullptr;
    std::atomic<uint8_t> mStarted{0};
    bool mJoined = false;
};

}  // namespace TK
