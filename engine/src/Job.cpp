#include "Job.h"

#include <cstdio>
#include <cstring>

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
    const int error = Thread::start(&Job::run, this);
    if (error != 0) {
        // Whoever waits for the job's work (a state that shows once it is built) would wait for
        // ever: the work is done here, on the thread that asked for it, before start returns.
        char line[256];
        std::snprintf(line, sizeof line, "WARNING: No thread could be started for a job (%s): it runs on the thread that started it",
                      std::strerror(error));
        logLine(line);
        run(this);
    }
}

}  // namespace TK
