// Cost of the tracked allocation path (every allocation of the program takes it) and of running
// short jobs through the job manager.
//   build/bench/bench_core_alloc
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "IFunction.h"
#include "JobManager.h"
#include "LogSystem.h"
#include "MemoryManager.h"

namespace {

void allocateAndFree(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        char* block = new char[size];
        benchmark::DoNotOptimize(block);
        delete[] block;
    }
}

// Allocation with no memory manager: only malloc and free behind the operators.
void BM_AllocateUntracked(benchmark::State& state) { allocateAndFree(state); }
BENCHMARK(BM_AllocateUntracked)->Arg(16)->Arg(4096);

// Allocation while the memory manager records every block.
void BM_AllocateTracked(benchmark::State& state) {
    TK::MemoryManager::create();
    allocateAndFree(state);
    TK::MemoryManager::destroy();
}
BENCHMARK(BM_AllocateTracked)->Arg(16)->Arg(4096);

// Tracked allocation with 10,000 live blocks in the table and several threads allocating at once.
void BM_AllocateTrackedBusyTable(benchmark::State& state) {
    static std::vector<char*>* live = nullptr;
    if (state.thread_index() == 0) {
        TK::MemoryManager::create();
        live = new std::vector<char*>();
        for (int i = 0; i < 10000; ++i)
            live->push_back(new char[32]);
    }
    allocateAndFree(state);
    if (state.thread_index() == 0) {
        for (char* block : *live)
            delete[] block;
        delete live;
        TK::MemoryManager::destroy();
    }
}
BENCHMARK(BM_AllocateTrackedBusyTable)->Arg(64)->Threads(1)->Threads(2);

struct Nothing {
    void run() {}
};

// Creating, starting and reaping a job whose task does nothing: the price of a thread per job.
void BM_JobRoundTrip(benchmark::State& state) {
    TK::LogSystem log;
    TK::JobManager jobs;
    Nothing nothing;
    for (auto _ : state) {
        jobs.createJob(new TK::Function<Nothing>(&nothing, &Nothing::run))->start();
        while (jobs.update() != 0)
            TK::Thread::sleep(0);
        jobs.update();
    }
}
BENCHMARK(BM_JobRoundTrip);

}  // namespace

BENCHMARK_MAIN();
