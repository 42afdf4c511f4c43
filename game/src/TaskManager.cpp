/*
 * Runs the owned tasks in queue order and keeps the list steady while they run. During update(),
 * new tasks go to mAdded and clear() only leaves a request; both are settled after the loop.
 */
#include "TaskManager.h"

#include <algorithm>

TaskManager::~TaskManager() = default;

void TaskManager::add(Task* task) {
    if (!task)
        return;
    if (mUpdating)
        mAdded.emplace_back(task);
    else
        mTasks.emplace_back(task);
}

bool TaskManager::update(float dt) {
    if (!mEnabled)
        return false;
    bool result = true;
    mUpdating = true;
    // By index over the tasks queued before this update; a task may queue others or clear the
    // manager while it runs.
    for (size_t i = 0; i < mTasks.size() && !mClearRequested; ++i) {
        Task* task = mTasks[i].get();
        // A delay of 0.1 with steps of 0.04 comes due in the third update.
        task->delay -= dt;
        bool finished = false;
        if (task->delay <= 0.0f) {
            // A freezing task changes only the result; the tasks behind it still run.
            result = result && !task->freezesBoard;
            finished = task->run(dt);
        }
        if (finished)
            mTasks[i].reset();
    }
    mUpdating = false;
    if (mClearRequested) {
        mClearRequested = false;
        // Tasks added after the clear request sit in mAdded and survive.
        mTasks.clear();
    } else {
        mTasks.erase(std::remove(mTasks.begin(), mTasks.end(), nullptr), mTasks.end());
    }
    for (auto& task : mAdded)
        mTasks.push_back(std::move(task));
    mAdded.clear();
    return result;
}

bool TaskManager::isHoldingBoard() const {
    for (const auto& list : {&mTasks, &mAdded})
        for (const auto& task : *list)
            if (task && task->delay > 0.0f && task->holdsBoard)
                return true;
    return false;
}

void TaskManager::clear() {
    mAdded.clear();
    if (mUpdating)
        mClearRequested = true;
    else
        mTasks.clear();
}
