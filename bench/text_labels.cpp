// 2,000 labels of 20 characters laid out and drawn every frame with the bundled 14-pixel UI font
// ("font2_fnt") through the real render device, headless, beside LÖVE 11.4 printing the same
// strings at the same places with its built-in sans font at 14 pixels (bench/love_text, run when
// the `love` program is installed). Both sides count the process CPU time per frame (the
// software rasteriser's threads included) and the ratio ours / LÖVE is printed at the end; the
// main thread's CPU time per frame (the rasteriser's worker threads left out, as the particle
// benchmark counts) is printed beside it.
//   build/bench/bench_text_labels
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "platform/WindowSystem.h"
#include "ConfigManager.h"
#include "ContentDirectory.h"
#include "EngineAllocators.h"
#include "FastSprite.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "RenderSystem.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "ui/UIFont.h"
#include "ui/UIFontManager.h"

namespace {

const int kWidth = 1280;
const int kHeight = 720;
const int kLabels = 2000;

double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Ours {
    TK::LogSystem log;
    TK::EngineAllocators allocators;
    std::unique_ptr<TK::ConfigManager> config;
    std::unique_ptr<TK::FileSystem> files;
    TK::TextureManager textures;
    TK::SpriteManager<TK::FastSprite> fastSprites;
    TK::UIFontManager fonts;
    Application application{Application::WithoutManagers{}};
    std::unique_ptr<TK::RenderSystem> device;
    UIFont* font = nullptr;
    std::vector<std::u16string> texts;
    std::vector<TK::Vector2<float>> places;

    Ours() {
        gContentDirectory = std::string(PELLORAN_SOURCE_DIR) + "/media/";
        allocators.init();
        TK::ConfigManager::Platform pc;
        pc.name = "pc";
        pc.resolution = TK::Point(kWidth, kHeight);
        config = std::make_unique<TK::ConfigManager>(pc);
        files = std::make_unique<TK::FileSystem>();
        files->setFileLocation("font2_fnt", "/fonts/font2.lua", "default");
        files->setFileLocation("font2_image", "/fonts/font2_image.png", "default");
        WindowInfo* info = application.getWindowInfo();
        info->clientWidth = kWidth;
        info->clientHeight = kHeight;
        info->window = TK::platform::toNativeWindow(SDL_CreateWindow("ours", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
        if (!info->window) {
            std::fprintf(stderr, "no window: %s\n", SDL_GetError());
            std::exit(1);
        }
        device = std::make_unique<TK::RenderSystem>(&application);
        device->init();
        font = fonts.acquireFont("font2_fnt");
        if (!font) {
            std::fprintf(stderr, "font2_fnt did not load\n");
            std::exit(1);
        }
        font->setColor(TK::Color(255, 255, 255, 255));
        for (int i = 1; i <= kLabels; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "Label %05d abcdefgh", i);
            texts.emplace_back(text, text + 20);
            places.emplace_back(float((i * 37) % 1180), float((i * 53) % 700));
        }
    }
    ~Ours() {
        fonts.releaseFont(font);
        device->releaseBatchData();
        device.reset();
        SDL_DestroyWindow(TK::platform::toSdlWindow(application.getWindowInfo()->window));
    }

    void frame() {
        device->beginFrame();
        for (size_t i = 0; i < texts.size(); ++i)
            font->drawText(places[i], texts[i], false, 200, 20, 0, 0, 0, 0);
        device->endFrame();
        device->present();
    }
};

double gOursCpuMs = 0.0;
double gOursMainMs = 0.0;

void BM_OursLabels(benchmark::State& state) {
    static Ours* ours = new Ours();
    // Warm-up: the first frame end uploads the atlas; the rasteriser builds its variants.
    for (int i = 0; i < 20; ++i)
        ours->frame();
    const double start = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const double mainStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state)
        ours->frame();
    gOursCpuMs = (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - start) / double(state.iterations());
    gOursMainMs = (cpuMs(CLOCK_THREAD_CPUTIME_ID) - mainStart) / double(state.iterations());
    state.counters["process_cpu_ms_per_frame"] = gOursCpuMs;
    state.counters["main_thread_cpu_ms_per_frame"] = gOursMainMs;
}
BENCHMARK(BM_OursLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

struct PeerTimes {
    double process = -1.0;  // negative: no peer
    double mainThread = -1.0;
};

// Runs the LÖVE peer and returns its CPU times per frame.
PeerTimes runLovePeer() {
    PeerTimes times;
    if (std::system("command -v love >/dev/null 2>&1") != 0)
        return times;
    const std::string command = "love '" + std::string(PELLORAN_SOURCE_DIR) + "/bench/love_text' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return times;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        double value = 0.0;
        if (std::sscanf(line, "cpu_ms_per_frame %lf", &value) == 1)
            times.process = value;
        else if (std::sscanf(line, "main_thread_cpu_ms_per_frame %lf", &value) == 1)
            times.mainThread = value;
    }
    pclose(pipe);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const PeerTimes love = runLovePeer();
    std::printf("\nProcess CPU time per frame, %d labels of 20 characters (ms): ours %.3f", kLabels, gOursCpuMs);
    if (love.process > 0.0)
        std::printf(", LOVE 11.4 %.3f, ratio ours/LOVE %.2f\n", love.process, gOursCpuMs / love.process);
    else
        std::printf(" (LOVE not installed: no peer)\n");
    std::printf("Main-thread CPU time per frame (ms): ours %.3f", gOursMainMs);
    if (love.mainThread > 0.0)
        std::printf(", LOVE 11.4 %.3f, ratio ours/LOVE %.2f\n", love.mainThread, gOursMainMs / love.mainThread);
    else
        std::printf("\n");
    SDL_Quit();
    return 0;
}
