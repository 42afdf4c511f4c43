/*
 * Keeps jobs in a list from creation until an update finds them finished or the list is cleared.
 */
#include "JobManager.h"

#include "AllocOperators.h"
#include "MemoryManager.h"

namespace TK {

JobManager::JobManager() = default;

JobManager::~JobManager() { clear(); }

Job* JobManager::createJob(IFunction* task) {
    Job* job = new TK_NEW Job(task);
    mJobs.push_back(job);
    return job;
}

int JobManager::update() {
    int running = 0;
    for (auto it = mJobs.begin(); it != mJobs.end();) {
        Job* job = *it;
        // Tested before wasStarted(), which is also true for a running job: the other order would
        // delete it and block in the destructor's join.
        if (job->isRunning()) {
            ++running;
            ++it;
        } else if (job->wasStarted()) {
            delete job;
            it = mJobs.erase(it);
        } else {
            ++it;
        }
    }
    return running;
}

void JobManager::clear() {
    for (Job* job : mJobs)
        delete job;
    mJobs.clear();
}

bool JobManager::hasRunningJobs() const {
    for (const Job* job : mJobs)
        if (job->isRunning())
            return true;
    return false;
}

}  // namespace TK
