#pragma once
#include "Singleton.h"

namespace TK {

class JobManager : public Singleton<JobManager> {
public:
    JobManager();
    ~JobManager() override;
    // Reaps finished jobs; returns how many still run.
    int update();
    void clear();
    bool hasRunningJobs() const;
};

}  // namespace TK
