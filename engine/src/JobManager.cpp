#include "JobManager.h"

namespace TK {

JobManager::JobManager() = default;
JobManager::~JobManager() = default;
int JobManager::update() { return 0; }
void JobManager::clear() {}
bool JobManager::hasRunningJobs() const { return false; }
}  // namespace TK
