/*
 * Wraps one POSIX thread per object. start() stores the routine, applies the process-wide start
 * affinity if one is set, and creates the thread; entry() runs the routine between the crash
 * handler's set-up and release. join() waits for the end, and the destructor calls it.
 */
#include "Thread.h"

#include <mutex>

#include "platform/CrashHandler.h"
#include "platform/MonotonicClock.h"

namespace TK {

namespace {

std::mutex gAffinityMutex;
bool gHasStartAffinity = false;
cpu_set_t gStartAffinity;

}  // namespace

// Copies the mask, so the caller's need not outlive the call. Null turns it off; running threads
// are unaffected.
void Thread::setStartAffinity(const cpu_set_t* mask) {
    std::lock_guard<std::mutex> guard(gAffinityMutex);
    gHasStartAffinity = mask != nullptr;
    if (mask)
        gStartAffinity = *mask;
}

Thread::~Thread() { join(); }

void* Thread::entry(void* self) {
    auto* thread = static_cast<Thread*>(self);
    Routine routine = thread->mRoutine;
    void* argument = thread->mArgument;
    CrashHandler::prepareThread();
    routine(argument);
    CrashHandler::releaseThread();
    return nullptr;
}

int Thread::start(Routine routine, void* argument) {
    if (isStarted() || !routine)
        return 1;
    mRoutine = routine;
    mArgument = argument;
    mJoined = false;

    pthread_attr_t attributes;
    pthread_attr_t* usedAttributes = nullptr;
    {
        std::lock_guard<std::mutex> guard(gAffinityMutex);
        // If the attributes cannot be set up, the thread starts with the defaults. A non-null
        // usedAttributes also marks that they must be destroyed.
        if (gHasStartAffinity && pthread_attr_init(&attributes) == 0) {
            usedAttributes = &attributes;
            pthread_attr_setaffinity_np(&attributes, sizeof(cpu_set_t), &gStartAffinity);
        }
    }
    // The flag is set before the thread exists so that the new thread never sees it clear.
    mStarted.store(1, std::memory_order_release);
    int result = pthread_create(&mHandle, usedAttributes, &Thread::entry, this);
    if (usedAttributes)
        pthread_attr_destroy(usedAttributes);
    if (result != 0) {
        mStarted.store(0, std::memory_order_release);
        return result;
    }
    return 0;
}

// True means the thread was not waited for; false means it has ended or there was nothing to join.
bool Thread::join() {
    if (!isStarted() || mJoined)
        return false;
    if (pthread_equal(mHandle, pthread_self()))
        return true;  // a thread cannot wait for itself
    if (pthread_join(mHandle, nullptr) != 0)
        return true;
    mJoined = true;
    return false;
}

void Thread::sleep(unsigned milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // Widened before multiplying: 5000 ms is 5000000000 ns, too large for 32 bits.
    platform::sleepNanoseconds(int64_t(milliseconds) * 1000000);
}

}  // namespace TK
