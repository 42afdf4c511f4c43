#include "Job.h"

#include "LogSystem.h"

namespace TK {

Job::Job(IFunction* task) : mTask(task) {}

Job::~Job() {
    join();
    delete mTask;
}

void Job::run(void* self) {
    auto* job = static_cast<Job*>(self);
    if (job->mTask)
        job->mTask->invoke();
    job->mDone.store(1, std::memory_order_release);
    // Last touch of the job by its thread: once running reads 0 the main thread may reap it.
    job->mRunning.store(0, std::memory_order_release);
}

void Job::start() {
    if (isRunning())
        return;
    mRunning.store(1, std::memory_order_release);
    mDone.store(0, std::memory_order_release);
    mWasStarted.store(1, std::memory_order_release);
    if (Thread::start(&Job::run, this) != 0) {
        logLine("ERROR: Failed to start a job thread; the job is dropped");
        mDone.store(1, std::memory_order_release);
        mRunning.store(0, std::memory_order_release);
    }
}

}  // namespace TK
