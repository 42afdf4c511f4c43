// The board's task queue: delays, order, holding and freezing the board, changes while it runs.
#include "BoardTestSupport.h"

namespace {

// Appends its name to a log each time it runs; finished after a number of runs.
struct LoggingTask : Task {
    std::string name;
    std::vector<std::string>* log;
    int runsLeft;
    std::function<void()> onRun;
    LoggingTask(std::string n, std::vector<std::string>* l, float delay, int runs = 1)
        : Task(delay), name(std::move(n)), log(l), runsLeft(runs) {}
    bool run(float) override {
        log->push_back(name);
        if (onRun)
            onRun();
        return --runsLeft <= 0;
    }
};

TEST(TaskManagerTest, DueTasksRunInQueueOrderUntilTheyFinish) {
    TaskManager tasks;
    std::vector<std::string> log;
    tasks.add(new LoggingTask("slow", &log, 0.03f));
    tasks.add(new LoggingTask("first", &log, 0.0f));
    tasks.add(new LoggingTask("twice", &log, 0.0f, 2));
    EXPECT_TRUE(tasks.update(0.016f));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "twice"}));
    EXPECT_EQ(tasks.getTaskCount(), 2u);
    log.clear();
    EXPECT_TRUE(tasks.update(0.016f));
    EXPECT_EQ(log, (std::vector<std::string>{"slow", "twice"}));
    EXPECT_FALSE(tasks.hasTasks());
}

TEST(TaskManagerTest, WaitingTasksHoldTheBoardAndDueOnesNever) {
    TaskManager tasks;
    std::vector<std::string> log;
    auto* free = new LoggingTask("free", &log, 0.1f);
    free->holdsBoard = false;
    tasks.add(free);
    EXPECT_FALSE(tasks.isHoldingBoard());
    auto* holding = new LoggingTask("hold", &log, 0.02f, 3);
    tasks.add(holding);
    EXPECT_TRUE(tasks.isHoldingBoard());
    tasks.update(0.016f);
    EXPECT_TRUE(tasks.isHoldingBoard());
    tasks.update(0.016f);  // due now, runs, and holds no longer while it goes on running
    EXPECT_EQ(log, std::vector<std::string>{"hold"});
    EXPECT_FALSE(tasks.isHoldingBoard());
    EXPECT_LT(holding->delay, 0.0f);
    tasks.clear();
    EXPECT_FALSE(tasks.hasTasks());
}

TEST(TaskManagerTest, DueTaskThatFreezesTheBoardStopsTheUpdateWhileItRuns) {
    TaskManager tasks;
    std::vector<std::string> log;
    auto* freezing = new LoggingTask("freeze", &log, 0.02f, 2);
    freezing->freezesBoard = true;
    tasks.add(freezing);
    EXPECT_TRUE(tasks.update(0.016f));   // waiting: no freeze
    EXPECT_FALSE(tasks.update(0.016f));  // due
    EXPECT_FALSE(tasks.update(0.016f));  // due, finishes
    EXPECT_TRUE(tasks.update(0.016f));
    tasks.setEnabled(false);
    EXPECT_FALSE(tasks.update(0.016f));
}

TEST(TaskManagerTest, TasksQueuedOrClearedWhileTasksRunAreSafe) {
    TaskManager tasks;
    std::vector<std::string> log;
    auto* parent = new LoggingTask("parent", &log, 0.0f);
    parent->onRun = [&] { tasks.add(new LoggingTask("child", &log, 0.0f)); };
    tasks.add(parent);
    tasks.update(0.016f);
    // A task queued with delay 0 runs in the first update after it was queued.
    EXPECT_EQ(log, std::vector<std::string>{"parent"});
    EXPECT_TRUE(tasks.hasTasks());
    tasks.update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));

    auto* clearing = new LoggingTask("clearing", &log, 0.0f, 5);
    clearing->onRun = [&] {
        tasks.clear();
        tasks.add(new LoggingTask("after", &log, 0.0f));
    };
    tasks.add(clearing);
    tasks.add(new LoggingTask("never", &log, 0.0f));
    log.clear();
    tasks.update(0.016f);
    EXPECT_EQ(log, std::vector<std::string>{"clearing"});
    tasks.update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"clearing", "after"}));
    EXPECT_FALSE(tasks.hasTasks());
}

}  // namespace
