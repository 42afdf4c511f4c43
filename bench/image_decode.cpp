// Decoding the same image as PNG and as TKT, from memory (the file system is not measured).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "EngineAllocators.h"
#include "ImageWriter.h"
#include "PngImage.h"
#include "TKTImage.h"
#include "TktWriter.h"

namespace {

// A 512 x 256 picture with smooth gradients and some noise, as game art tends to be.
std::vector<uint8_t> makePicture(uint32_t w, uint32_t h) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint8_t noise = uint8_t(seed >> 29);
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(128 + 100 * std::sin(x * 0.03) + noise);
            p[1] = uint8_t(128 + 100 * std::cos(y * 0.05) + noise);
            p[2] = uint8_t((x + y) / 3);
            p[3] = uint8_t(std::hypot(x - w / 2.0, y - h / 2.0) < 120 ? 255 : 0);
        }
    return rgba;
}

struct Files {
    std::vector<uint8_t> png, tkt;
    Files() {
        std::vector<uint8_t> rgba = makePicture(512, 256);
        TK::ImageWriter::writePngRgba(rgba.data(), 512, 256, png);
        TK::TktWriter::writeRgba(rgba.data(), 512, 256, tkt);
    }
};

const Files& files() {
    static Files f;
    return f;
}

void BM_DecodePng(benchmark::State& state) {
    const std::vector<uint8_t>& png = files().png;
    for (auto _ : state) {
        TK::PngImage image;
        if (image.loadFromMemory(png.data(), png.size(), "bench") != 0)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.getData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 512 * 256 * 4);
}
BENCHMARK(BM_DecodePng);

void BM_DecodeTkt(benchmark::State& state) {
    const std::vector<uint8_t>& tkt = files().tkt;
    // As in the game: the tiled payload goes through the engine's stack allocator.
    TK::EngineAllocators allocators;
    allocators.init();
    for (auto _ : state) {
        TK::TKTImage image;
        if (image.loadFromMemory(tkt.data(), tkt.size(), "bench") != 0)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.getData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 512 * 256 * 4);
}
BENCHMARK(BM_DecodeTkt);

}  // namespace

BENCHMARK_MAIN();
