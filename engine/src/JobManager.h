#pragma once
// Owns the background jobs. Used from the main thread only.
#include <list>

#include "IFunction.h"
#include "Job.h"
#include "Singleton.h"

namespace TK {

class JobManager : public Singleton<JobManager> {
public:
    JobManager();
    ~JobManager() override;

    // A new job for the task (which it owns), not started yet; the manager owns the job.
    Job* createJob(IFunction* task);
    // Deletes every started job that no longer runs; returns how many still run.
    int update();
    // Deletes every job, waiting for running ones to finish.
    void clear();
    bool hasRunningJobs() const;
    size_t getJobCount() const { return mJobs.size(); }

private:
    std::list<Job*> mJobs;
};

}  // namespace TK
