#pragma once
// A job runs one task on a thread of its own; the job manager reaps it once it has finished.
#include <atomic>
#include <cstdint>

#include "IFunction.h"
#include "Thread.h"

namespace TK {

class Job : public Thread {
public:
    // Takes ownership of the task.
    explicit Job(IFunction* task);
    // Waits for a started thread (running or finished) before the task and the job go away.
    ~Job() override;

    // Starts the job's thread when it is not running. If no thread can be created (too little
    // memory, too many threads), a warning says so and the task runs on the calling thread before
    // start returns: the job is then finished, and its work done.
    void start();

    bool isRunning() const { return mRunning.load(std::memory_order_acquire) != 0; }
    bool isDone() const { return mDone.load(std::memory_order_acquire) != 0; }
    bool wasStarted() const { return mWasStarted.load(std::memory_order_acquire) != 0; }

private:
    static void run(void* self);

    std::atomic<uint8_t> mDone{0};
    std::atomic<uint8_t> mRunning{0};
    std::atomic<uint8_t> mWasStarted{0};
    IFunction* mTask;
};

}  // namespace TK
