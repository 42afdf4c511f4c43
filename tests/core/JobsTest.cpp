/*
 * Exercises the job manager, the thread wrapper, the mutex and the scoped lock. The job tests
 * create jobs in a manager, start them, and check what update and clear count and delete. Where a
 * job must be running for certain, a GatedTask parks its thread on a Gate: the test waits for
 * entry, makes its checks, then releases the gate. Tasks mostly report through atomic counters on
 * the test's stack, so jobs that use them must be deleted before the test returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "CoreTestSupport.h"
#include "IFunction.h"
#include "JobManager.h"
#include "Mutex.h"
#include "Thread.h"

namespace {

// A task that blocks until the test lets it go, so "running" is a certain state, not a timing guess.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;

    // Runs on the job's thread. It sets entered before it blocks, and the wait gives up the mutex
    // while it sleeps, so the test thread can get in through waitEntered and release. Since the
    // predicate is checked first, a release that came earlier makes the wait return at once.
    void waitOpen() {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
    void waitEntered() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return entered; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        // Nothing sets this back to false, so a gate once released stays open.
        open = true;
        changed.notify_all();
    }
};

// Holds only pointers, so the gate and the counter must outlive the job. The counter rises after
// the gate has opened, so a value of 1 proves that run got past the wait.
struct GatedTask {
    Gate* gate;
    std::atomic<int>* finished;
    void run() {
        gate->waitOpen();
        finished->fetch_add(1);
    }
};

// Deletes itself through the job: counts runs and destructions.
struct CountingTask : TK::IFunction {
    std::atomic<int>* runs;
    std::atomic<int>* destroyed;
    CountingTask(std::atomic<int>* r, std::atomic<int>* d) : runs(r), destroyed(d) {}
    ~CountingTask() override { destroyed->fetch_add(1); }
    void call() override { runs->fetch_add(1); }
};

// Polls without a time limit: a job that never ends hangs the test instead of failing it.
void waitUntilNoneRuns(TK::JobManager& manager) {
    while (manager.hasRunningJobs())
        TK::Thread::sleep(0);
}

class JobManagerTest : public coretest::LogFixture {
protected:
    // Built afresh for each test and destroyed only after the test body's locals are gone, so a
    // job left in it must not have a task that points at them.
    TK::JobManager manager;
};

}  // namespace

TEST_F(JobManagerTest, UpdateWithNoJobsReturnsZero) {
    EXPECT_EQ(manager.update(), 0);
    EXPECT_FALSE(manager.hasRunningJobs());
}

TEST_F(JobManagerTest, RunningJobIsCountedFinishedOneIsReapedUnstartedOneStays) {
    Gate gate;
    std::atomic<int> finished{0};
    GatedTask blocking{&gate, &finished};
    std::atomic<int> runs{0}, destroyed{0};

    TK::Job* running = manager.createJob(new TK::Function<GatedTask>(&blocking, &GatedTask::run));
    TK::Job* quick = manager.createJob(new CountingTask(&runs, &destroyed));
    TK::Job* idle = manager.createJob(new CountingTask(&runs, &destroyed));
    (void)idle;
    EXPECT_EQ(manager.update(), 0) << "jobs that were never started are not counted";
    EXPECT_EQ(manager.getJobCount(), 3u);

    running->start();
    quick->start();
    // This wait and the loop below fix the state before the checks: one task is held at the gate,
    // the quick job is over. Without them update might still find the quick job running.
    gate.waitEntered();
    while (quick->isRunning())
        TK::Thread::sleep(0);

    // Of three jobs, one runs, one has finished and one was never started. The result counts the
    // running one, and removing the finished one takes the job count from 3 to 2.
    EXPECT_EQ(manager.update(), 1);
    EXPECT_EQ(manager.getJobCount(), 2u) << "the finished job is deleted, the running and the idle stay";
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(destroyed.load(), 1) << "deleting a job deletes its task";
    EXPECT_TRUE(manager.hasRunningJobs());

    gate.release();
    // Opening the gate only wakes the task, so the job may still be running for a while; update
    // can reap it only once it has ended.
    waitUntilNoneRuns(manager);
    EXPECT_EQ(manager.update(), 0);
    EXPECT_EQ(manager.getJobCount(), 1u) << "the never-started job stays";
    EXPECT_EQ(finished.load(), 1);
    manager.clear();  // the idle job's task points at this test's counters
    // One destruction came from the reaped quick job, the second from the idle job, whose task is
    // deleted although it was never started.
    EXPECT_EQ(destroyed.load(), 2);
}

TEST_F(JobManagerTest, ClearWaitsForARunningTaskBeforeDeletingIt) {
    Gate gate;
    std::atomic<int> finished{0};
    GatedTask blocking{&gate, &finished};
    manager.createJob(new TK::Function<GatedTask>(&blocking, &GatedTask::run))->start();
    gate.waitEntered();

    // Another thread has to open the gate, because clear blocks this one until the task ends. The
    // sleep makes it likely that clear is already waiting by then; the checks hold in either
    // order.
    std::thread releaser([&] {
        TK::Thread::sleep(20);
        gate.release();
    });
    manager.clear();
    EXPECT_EQ(finished.load(), 1) << "clear returned before the task finished";
    EXPECT_EQ(manager.getJobCount(), 0u);
    // The thread uses the gate by reference, so it must end before the gate does; destroying a
    // std::thread that is still joinable would also end the program.
    releaser.join();
}

TEST_F(JobManagerTest, ManyShortJobsStartedAndReapedInALoop) {
    std::atomic<int> runs{0}, destroyed{0};
    // 200 rounds of 4 jobs must give 800 runs and 800 destructions, so a job that is dropped or
    // run twice shows in the totals.
    constexpr int kRounds = 200;
    constexpr int kPerRound = 4;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kPerRound; ++i)
            manager.createJob(new CountingTask(&runs, &destroyed))->start();
        manager.update();  // reaps whatever already finished, while others still run
    }
    waitUntilNoneRuns(manager);
    EXPECT_EQ(manager.update(), 0);
    EXPECT_EQ(manager.getJobCount(), 0u);
    EXPECT_EQ(runs.load(), kRounds * kPerRound);
    EXPECT_EQ(destroyed.load(), kRounds * kPerRound);
}

// Whoever waits for a job's work would wait for ever were the job dropped: it runs on the thread
// that started it, before start returns, and a warning says why.
TEST_F(JobManagerTest, AJobWhoseThreadCannotStartRunsOnTheCallingThread) {
    // Static because a local class cannot use the automatic variables of the function around it.
    // The reset below gives it an id that matches no running thread.
    static std::thread::id ranOn;
    ranOn = std::thread::id();
    struct WhereTask : TK::IFunction {
        void call() override { ranOn = std::this_thread::get_id(); }
    };
    cpu_set_t none;
    CPU_ZERO(&none);
    TK::Thread::setStartAffinity(&none);  // an empty processor set makes thread creation fail
    testing::internal::CaptureStderr();
    TK::Job* job = manager.createJob(new WhereTask);
    job->start();
    std::string errors = testing::internal::GetCapturedStderr();
    // Put back before the checks, since the setting would otherwise also stop later tests from
    // starting threads.
    TK::Thread::setStartAffinity(nullptr);

    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(job->isRunning());
    EXPECT_TRUE(job->isDone());
    EXPECT_NE(errors.find("WARNING: No thread could be started for a job (Invalid argument): it runs on the "
                          "thread that started it"),
              std::string::npos)
        << errors;
    // This deletes the finished job, so the checks that read through the job pointer have to come
    // before it.
    EXPECT_EQ(manager.update(), 0);
    EXPECT_EQ(manager.getJobCount(), 0u);
}

TEST(Thread, SecondStartFailsAndCreatesNoSecondThread) {
    // Static storage lets the lambda reach the counter without a capture; the assignment below
    // clears what an earlier repetition of the test left.
    static std::atomic<int> calls{0};
    calls = 0;
    TK::Thread thread;
    auto routine = [](void*) { calls.fetch_add(1); };
    EXPECT_EQ(thread.start(routine, nullptr), 0);
    EXPECT_EQ(thread.start(routine, nullptr), 1);
    EXPECT_FALSE(thread.join());
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(thread.join()) << "joining twice is harmless";
}

TEST(Thread, NullRoutineAndNeverStartedThread) {
    TK::Thread thread;
    EXPECT_EQ(thread.start(nullptr, nullptr), 1);
    EXPECT_FALSE(thread.isStarted());
    EXPECT_FALSE(thread.join());
}

TEST(Thread, DestructorJoinsAFinishedThread) {
    static std::atomic<int> calls{0};
    calls = 0;
    {
        TK::Thread thread;
        thread.start([](void*) { calls.fetch_add(1); }, nullptr);
    }
    // Nothing else waits for the routine, so this count can be relied on only because the
    // destructor joined the thread at the end of the block.
    EXPECT_EQ(calls.load(), 1);
}

TEST(Mutex, RecursiveAndDefaultKinds) {
    TK::Mutex recursive;
    // The argument picks the kind, 1 for recursive and 0 for plain. These calls return false on
    // success, so EXPECT_FALSE means the call worked.
    EXPECT_FALSE(recursive.init(1));
    EXPECT_FALSE(recursive.lock());
    EXPECT_FALSE(recursive.lock()) << "a recursive mutex can be locked twice by its owner";
    EXPECT_FALSE(recursive.unlock());
    EXPECT_FALSE(recursive.unlock());

    TK::Mutex plain;
    EXPECT_FALSE(plain.init(0));
    EXPECT_FALSE(plain.lock());
    // Starts as true so that the check below fails if the thread never writes its result. tryLock
    // returns true on failure, hence the negation.
    bool otherGotIt = true;
    std::thread other([&] { otherGotIt = !plain.tryLock(); });
    other.join();
    EXPECT_FALSE(otherGotIt) << "tryLock from another thread reports failure while held";
    EXPECT_FALSE(plain.unlock());

    TK::Mutex never;
    EXPECT_TRUE(never.lock()) << "an uninitialised mutex reports failure";
}

TEST(ScopedLock, NullMutexDoesNothingAndRealMutexIsReleased) {
    { TK::ScopedLock nothing(nullptr); }
    TK::Mutex mutex;
    mutex.init(0);
    { TK::ScopedLock lock(&mutex); }
    // Succeeds only if the scoped lock let go at the end of its block. The mutex is now held
    // again, so it needs the unlock below.
    EXPECT_FALSE(mutex.tryLock());
    mutex.unlock();
}
