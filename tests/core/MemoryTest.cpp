/*
 * Checks the memory manager's accounting by reading its figures before and after allocations.
 * Bytes and live blocks fall again on release, while the allocation count and the peak do not. The
 * hook covers the whole process, so containers and threads used by a test count as well and must
 * give their memory back before the last comparison. The death tests run in child processes,
 * because a failed allocation ends the program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"
#include "JobManager.h"
#include "LogSystem.h"
#include "MemoryManager.h"

namespace {

// The memory manager exists for the test's lifetime (it is a process-wide hook).
class MemoryManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TK::MemoryManager::create();
        manager = TK::MemoryManager::getInstance();
    }
    void TearDown() override { TK::MemoryManager::destroy(); }

    // Valid only between SetUp and TearDown, which destroys the instance.
    TK::MemoryManager* manager = nullptr;
};

// An alignment of 64 is above what plain operator new usually guarantees, so new and delete on
// this type go through the aligned operator forms.
struct alignas(64) Aligned {
    char bytes[64];
};

}  // namespace

TEST_F(MemoryManagerTest, AllocatingAndFreeingMovesCountsAndBytes) {
    uint64_t bytes = manager->getAllocatedRAM();
    uint32_t count = manager->getAllocationCount();

    char* block = new char[100];
    // A compiler may leave out a new and delete pair whose block is never used, and the counters
    // would then not move; handing the pointer out is meant to prevent that.
    coretest::escape(block);
    // The figure rises by exactly the 100 bytes asked for, with no allocator overhead in it.
    EXPECT_EQ(manager->getAllocatedRAM(), bytes + 100);
    EXPECT_EQ(manager->getAllocationCount(), count + 1);
    delete[] block;

    EXPECT_EQ(manager->getAllocatedRAM(), bytes) << "bytes on RAM are back where they were";
    EXPECT_EQ(manager->getAllocationCount(), count + 1) << "the count never goes down";
}

TEST_F(MemoryManagerTest, EveryOperatorFormIsTracked) {
    uint64_t bytes = manager->getAllocatedRAM();
    uint32_t count = manager->getAllocationCount();

    int* scalar = new int(5);
    // The extra text and number select another overload of operator new; the block is still
    // released with an ordinary delete.
    int* tracked = new ("memory_test", 12) int(6);
    int* array = new ("memory_test", 13) int[4];
    int* nothrow = new (std::nothrow) int(7);
    Aligned* aligned = new Aligned;
    Aligned* alignedArray = new Aligned[3];
    auto shared = std::make_shared<std::string>(200, 'x');  // allocated inside the standard library
    for (const void* p : {(const void*)scalar, (const void*)tracked, (const void*)array, (const void*)nothrow,
                          (const void*)aligned, (const void*)alignedArray})
        coretest::escape(p);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(alignedArray) % 64, 0u);
    // Six new expressions, plus one block for the shared object and one for its 200-character
    // text, make at least 8.
    EXPECT_GE(manager->getAllocationCount(), count + 8);
    EXPECT_GT(manager->getAllocatedRAM(), bytes + 200);

    delete scalar;
    delete tracked;
    delete[] array;
    delete nothrow;
    delete aligned;
    delete[] alignedArray;
    shared.reset();
    EXPECT_EQ(manager->getAllocatedRAM(), bytes);
}

TEST(MemoryManagerLifetime, BlockFromBeforeTheManagerIsIgnoredOnRelease) {
    int* early = new int[64];
    coretest::escape(early);
    TK::MemoryManager::create();
    TK::MemoryManager* manager = TK::MemoryManager::getInstance();
    uint64_t bytes = manager->getAllocatedRAM();
    size_t blocks = manager->getLiveBlockCount();
    // The manager never counted this block. Subtracting its size, 256 bytes with a 4-byte int,
    // would make the total too low.
    delete[] early;
    EXPECT_EQ(manager->getAllocatedRAM(), bytes);
    EXPECT_EQ(manager->getLiveBlockCount(), blocks);
    TK::MemoryManager::destroy();
    EXPECT_EQ(TK::MemoryManager::instancePointer(), nullptr);
    EXPECT_FALSE(TK::MemoryManager::isTrackingEnabled());
}

TEST_F(MemoryManagerTest, PeakNeverDecreases) {
    uint64_t bytes = manager->getAllocatedRAM();
    std::vector<char*> blocks;
    uint64_t lastPeak = manager->getPeakBytes();
    for (int i = 0; i < 20; ++i) {
        // Each third step frees the newest block, so the live total goes down as well as up. Steps
        // 0 and 1 allocate before step 2 frees, so the vector is never empty here.
        if (i % 3 == 2) {
            delete[] blocks.back();
            blocks.pop_back();
        } else {
            blocks.push_back(new char[1000 + i]);
            coretest::escape(blocks.back());
        }
        EXPECT_GE(manager->getPeakBytes(), lastPeak);
        EXPECT_GE(manager->getPeakBytes(), manager->getAllocatedRAM());
        lastPeak = manager->getPeakBytes();
    }
    for (char* block : blocks)
        delete[] block;
    blocks.clear();
    // The vector's own buffer was allocated after the first reading, and clear keeps it; it has to
    // go too for the byte totals to match.
    blocks.shrink_to_fit();
    // The 20 steps make 14 allocations and 6 releases, which leaves 8 blocks of at least 1000
    // bytes alive at the end, so the peak must lie well above this bound.
    EXPECT_GE(manager->getPeakBytes(), bytes + 1000 * 7);
    EXPECT_EQ(manager->getAllocatedRAM(), bytes);
}

TEST_F(MemoryManagerTest, ConcurrentAllocationsFromManyThreadsBalance) {
    uint64_t bytes = manager->getAllocatedRAM();
    uint32_t count = manager->getAllocationCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                // Sizes run from 16 to 79 bytes, so a release booked with the wrong size would
                // upset the balance.
                char* block = new char[16 + i % 64];
                coretest::escape(block);
                delete[] block;
            }
        });
    for (auto& thread : threads)
        thread.join();
    threads.clear();
    threads.shrink_to_fit();
    // 4 threads with 2000 blocks each make 8000; the thread objects and their vector may add more,
    // hence the lower bound.
    EXPECT_GE(manager->getAllocationCount(), count + 8000);
    EXPECT_EQ(manager->getAllocatedRAM(), bytes);
}

TEST_F(MemoryManagerTest, CleanShutdownOfEngineObjectsLeavesNothingAllocated) {
    uint64_t bytes = manager->getAllocatedRAM();
    size_t blocks = manager->getLiveBlockCount();
    {
        TK::LogSystem log;
        TK::JobManager jobs;
        struct Work {
            std::vector<int> data;
            void run() { data.assign(1000, 1); }
        } work[10];
        for (Work& each : work)
            jobs.createJob(new TK::Function<Work>(&each, &Work::run))->start();
        // Waits for the running jobs, so this thread may touch the data afterwards. It must also
        // come before the block ends: the work array is declared after the manager and is
        // destroyed first, and a late job would write into a dead element.
        jobs.clear();
        for (Work& each : work)
            each.data = std::vector<int>();
    }
    EXPECT_EQ(manager->getAllocatedRAM(), bytes);
    EXPECT_EQ(manager->getLiveBlockCount(), blocks);
}

TEST_F(MemoryManagerTest, StatisticsBlockGoesToTheLog) {
    setenv("TK_LOG", "stderr", 1);
    TK::LogSystem log;
    // The log system was built while the variable was set; clearing it now keeps the setting from
    // later tests.
    unsetenv("TK_LOG");
    char* block = new char[4096];
    coretest::escape(block);
    testing::internal::CaptureStderr();
    manager->printStatistics();
    std::string out = testing::internal::GetCapturedStderr();
    delete[] block;
    for (const char* line : {"***** MEMORY MANAGED STATISTICS *****\n", "*************** BEGIN **************\n",
                             "Allocated on RAM: ", "Allocated on VRAM: 0 kbytes\n",
                             "Total allocated on RAM and VRAM: ", "Total allocations: ", "Available RAM: 0\n",
                             "*************** END ****************\n", "*******************************\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n---\n" << out;
    // The statistics lines already end in a line break, so the log must not add a second one.
    EXPECT_EQ(out.find("BEGIN **************\n\n"), std::string::npos) << "no blank line is added";
}

TEST_F(MemoryManagerTest, VideoMemoryComesFromTheTextureSource) {
    TK::MemoryManager::setVRAMSource([]() -> uint64_t { return 3 * 1024 * 1024; });
    EXPECT_EQ(manager->getAllocatedVRAM(), 3u * 1024 * 1024);
    EXPECT_EQ(manager->getTotalAllocated(), manager->getAllocatedRAM() + 3u * 1024 * 1024);
    // The source is set for the class, not for one instance, so it would outlast this test.
    // Without a source the figure is 0.
    TK::MemoryManager::setVRAMSource(nullptr);
    EXPECT_EQ(manager->getAllocatedVRAM(), 0u);
}

TEST(MemoryManagerDeathTest, FailedAllocationReportsAndEnds) {
    // In this style the child starts the test program anew instead of going on from a bare fork,
    // which matters in a process that uses threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto allocateTooMuch = [] {
        TK::MemoryManager::create();
        setenv("TK_LOG", "stderr", 1);
        // Left alive on purpose of the check: the failure report has to find a log system to write
        // to.
        new TK::LogSystem();
        // Half the address range, 2^63 - 1 bytes on a 64-bit system, cannot be supplied. Being
        // volatile, the value is not known to the compiler in advance.
        volatile size_t huge = ~size_t(0) / 2;
        char* block = new char[huge];
        coretest::escape(block);
    };
    // The pattern wants the statistics first, then the failure, then the report, with other text
    // allowed between them. It also fixes the reported line number, so a change of that number
    // must be repeated here.
    EXPECT_EXIT(allocateTooMuch(), ::testing::ExitedWithCode(255),
                "MEMORY MANAGED STATISTICS(.|\n)*Failed to allocate [0-9]+(.|\n)*An error was occured(.|\n)*"
                "Name:\n  TK\n\nDescription:\n  \n\nFile:\n  alloc_operators\n\nLine:\n  70");
}

TEST(MemoryManagerDeathTest, FailedAllocationWithoutManagerStillEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto allocateTooMuch = [] {
        volatile size_t huge = ~size_t(0) / 2;
        // Calls the operator function directly, with no manager created in this child, so the
        // pattern asks for no statistics; the exit code is the same 255.
        void* block = ::operator new(huge);
        coretest::escape(block);
    };
    EXPECT_EXIT(allocateTooMuch(), ::testing::ExitedWithCode(255), "alloc_operators\n\nLine:\n  51");
}
