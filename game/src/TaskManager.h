#pragma once
// The board's queue of tasks, run in queue order.
#include <memory>
#include <vector>

#include "Task.h"

class TaskManager {
public:
    TaskManager() = default;
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;
    virtual ~TaskManager();

    // Queues the task; the manager owns it. A task added while the manager runs its tasks waits
    // for the next update.
    void add(Task* task);
    // Counts every delay down and runs the due tasks; finished ones are deleted. False when the
    // manager is disabled or a due task freezes the board.
    bool update(float dt);
    // A waiting task (delay above 0) holds the board.
    bool isHoldingBoard() const;
    bool hasTasks() const { return !mTasks.empty() || !mAdded.empty(); }
    size_t getTaskCount() const { return mTasks.size() + mAdded.size(); }
    // Deletes every task unrun (those of a running update once it has finished with them).
    void clear();

    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }

private:
    std::vector<std::unique_ptr<Task>> mTasks;
    std::vector<std::unique_ptr<Task>> mAdded;  // queued during an update
    bool mEnabled = true;
    bool mUpdating = false;
    bool mClearRequested = false;
};
