// Sound decoding and streaming. Run from the repository root (the bundled music is read from
// ./media/):
//   ALSOFT_DRIVERS=null build/bench/bench_sound
// BM_OggFileDecode decodes the whole bundled music chunk by chunk through TK::OggFile, as the
// streaming does; BM_VorbisfileRead decodes the same bytes with libvorbisfile's own stdio path and
// ov_read in one run. The ratio of the two is printed at the end (ours / vorbisfile: below 1.05 is
// at least 0.95x its speed). BM_StreamingUpdate updates 32 looping streamed sounds for 10 s of game
// time at 60 updates a second on OpenAL Soft's null device, and prints the CPU time per update.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ConfigManager.h"
#include "ContentDirectory.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "sound_system/OggFile.h"
#include "sound_system/SoundManager.h"
#include "sound_system/SoundResourceOAL.h"

namespace {

const char* const kMusic = "game_level_ambient_sound_1_sound";
const char* const kMusicPath = "./media/sounds/ambient_loop_1.ogg";

struct Content {
    Content() {
        gContentDirectory = "./media/";
        log = std::make_unique<TK::LogSystem>();
        files = std::make_unique<TK::FileSystem>();
        config = std::make_unique<TK::ConfigManager>();
        files->loadFilesLocation();
        std::ifstream in(kMusicPath, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::unique_ptr<TK::LogSystem> log;
    std::unique_ptr<TK::FileSystem> files;
    std::unique_ptr<TK::ConfigManager> config;
    std::vector<char> bytes;
};

Content& content() {
    static Content instance;
    return instance;
}

void BM_OggFileDecode(benchmark::State& state) {
    content();
    TK::OggFile file;
    if (!file.open(kMusic)) {
        state.SkipWithError("the bundled music cannot be opened; run from the repository root");
        return;
    }
    std::vector<unsigned char> chunk(TK::SoundResourceOAL::kChunkBytes);
    const int64_t total = file.getTotalFrames();
    int64_t bytes = 0;
    for (auto _ : state) {
        for (int64_t first = 0; first < total; first += TK::SoundResourceOAL::kChunkFrames) {
            const int frames = int(std::min<int64_t>(TK::SoundResourceOAL::kChunkFrames, total - first));
            bytes += file.readFrames(chunk.data(), int(chunk.size()), first, frames);
            benchmark::DoNotOptimize(chunk.data());
        }
    }
    state.SetBytesProcessed(bytes);
}

void BM_VorbisfileRead(benchmark::State& state) {
    Content& c = content();
    FILE* memory = c.bytes.empty() ? nullptr : fmemopen(c.bytes.data(), c.bytes.size(), "rb");
    OggVorbis_File vf;
    if (!memory || ov_open(memory, &vf, nullptr, 0) != 0) {
        state.SkipWithError("the bundled music cannot be opened; run from the repository root");
        return;
    }
    std::vector<char> chunk(TK::SoundResourceOAL::kChunkBytes);
    int64_t bytes = 0;
    int bitstream = 0;
    for (auto _ : state) {
        ov_pcm_seek(&vf, 0);
        long n;
        while ((n = ov_read(&vf, chunk.data(), int(chunk.size()), 0, 2, 1, &bitstream)) > 0) {
            bytes += n;
            benchmark::DoNotOptimize(chunk.data());
        }
    }
    ov_clear(&vf);  // closes the memory stream too
    state.SetBytesProcessed(bytes);
}

void BM_StreamingUpdate(benchmark::State& state) {
    content();
    TK::SoundManager sm;
    if (!sm.isInitialized()) {
        state.SkipWithError("no OpenAL device; set ALSOFT_DRIVERS=null");
        return;
    }
    const int id = sm.createResource(TK::SoundResourceDesc(kMusic, 1, 1.0f, true, 0));
    for (int i = 0; i < 32; ++i)
        if (sm.playSound(id) == 0) {
            state.SkipWithError("a sound did not start");
            return;
        }
    for (auto _ : state)
        for (int update = 0; update < 600; ++update)
            sm.update();
    state.counters["updates"] = benchmark::Counter(600.0 * double(state.iterations()));
}

BENCHMARK(BM_OggFileDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorbisfileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamingUpdate)->Unit(benchmark::kMillisecond);

class CpuTimes : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;  // benchmark -> CPU ms per iteration
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                ms[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    CpuTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.ms.find("BM_OggFileDecode"), peer = reporter.ms.find("BM_VorbisfileRead");
    if (ours != reporter.ms.end() && peer != reporter.ms.end())
        std::printf("\nDecoding the bundled music, CPU ms: TK::OggFile %.3f, ov_read %.3f, ratio ours/vorbisfile %.3f\n",
                    ours->second, peer->second, ours->second / peer->second);
    auto update = reporter.ms.find("BM_StreamingUpdate");
    if (update != reporter.ms.end())
        std::printf("32 streamed sounds: CPU time per update %.4f ms\n", update->second / 600.0);
    benchmark::Shutdown();
    return 0;
}
