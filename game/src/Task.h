#pragma once
// Work the board does later or over several frames: the pause after a click, a delayed hit on a
// cell, the steps of actions and boosters.
class GameField;

class Task {
public:
    explicit Task(float delay = 0.0f) : delay(delay) {}
    virtual ~Task() = default;
    // One frame of the task's work; true when it is finished.
    virtual bool run(float dt) = 0;

    float delay;                // seconds before the first run; counted down every frame
    bool freezesBoard = false;  // while due, the board's update stops after the task manager
    bool holdsBoard = true;     // while waiting, no falls, idle actions or refill
};

// Only waits: finished as soon as it is due.
class DelayTask : public Task {
public:
    explicit DelayTask(float delay) : Task(delay) {}
    bool run(float) override { return true; }
};

// Hits the chip that stands in the cell when the task is due; a chip only passing through the
// cell is spared.
class DestroyChipInCellTask : public Task {
public:
    DestroyChipInCellTask(GameField* field, int x, int y, float delay) : Task(delay), mField(field), mX(x), mY(y) {}
    bool run(float dt) override;

private:
    GameField* mField;
    int mX;
    int mY;
};
