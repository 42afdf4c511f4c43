// Reading the bundled package archive's files against reading the same bytes as loose files.
// Run from the repository root (after a build has packed media/data.tkp):
//   build/bench/bench_file_reads
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentDirectory.h"
#include "LocalReader.h"
#include "LogSystem.h"
#include "TKPReader.h"
#include "ZipReader.h"

namespace {

// Shared by the three benchmarks: one reader for each storage form, and the file names all of them
// read, taken from the package's own table.
struct Content {
    Content() {
        gContentDirectory = "./media/";
        log = std::make_unique<TK::LogSystem>();
        // Held by pointer so that it is constructed here, after the directory and the log are set;
        // a plain member would be constructed before this body runs.
        tkp = std::make_unique<TK::TKPReader>();
        if (const TK::TKPHashTable* table = tkp->getTable())
            for (uint32_t i = 0; i < table->getCapacity(); ++i)
                names.emplace_back(table->entries()[i].name);
    }
    std::unique_ptr<TK::LogSystem> log;
    std::unique_ptr<TK::TKPReader> tkp;
    TK::LocalReader loose;
    TK::ZipReader zip;
    std::vector<std::string> names;
};

Content& content() {
    static Content instance;
    return instance;
}

// One iteration opens and reads the whole name list through the given reader, so every reader is
// asked for the same files.
void readEvery(benchmark::State& state, TK::FileReader& reader) {
    Content& c = content();
    if (c.names.empty()) {
        state.SkipWithError("media/data.tkp is missing or empty; build first");
        return;
    }
    // One 64 KiB buffer serves all files, keeping its allocation out of the timing; larger files
    // take several reads.
    std::vector<char> buffer(1 << 16);
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& name : c.names) {
            std::unique_ptr<TK::File> file(reader.open(name));
            if (!file) {
                state.SkipWithError(("cannot open " + name).c_str());
                return;
            }
            int got;
            while ((got = file->read(buffer.data(), static_cast<int>(buffer.size()))) > 0)
                bytes += got;
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // The library expects the total over all iterations here, whereas the files counter below is
    // the count for one pass.
    state.SetBytesProcessed(bytes);
    state.counters["files"] = static_cast<double>(c.names.size());
}

// Evaluating the argument builds the shared content on first use, before the timed loop starts.
void BM_ReadPackageArchive(benchmark::State& state) { readEvery(state, *content().tkp); }
void BM_ReadLooseFiles(benchmark::State& state) { readEvery(state, content().loose); }
void BM_ReadZipArchive(benchmark::State& state) { readEvery(state, content().zip); }

}  // namespace

BENCHMARK(BM_ReadPackageArchive);
BENCHMARK(BM_ReadLooseFiles);
BENCHMARK(BM_ReadZipArchive);

BENCHMARK_MAIN();
