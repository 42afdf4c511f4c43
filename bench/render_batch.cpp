// The same N textured quads per frame drawn through our batching renderer and through SDL's own
// 2-D renderer (SDL_Renderer, OpenGL back end), headless. One texture for all quads, or 8
// textures interleaved (every quad changes texture). Prints the CPU time per frame of each and
// their ratio (ours / SDL: below 1 means ours is cheaper).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "platform/WindowSystem.h"
#include "ConfigManager.h"
#include "LogSystem.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "Texture.h"
#include "TextureManager.h"

namespace {

const int kWidth = 1280;
const int kHeight = 720;
const int kTextureSize = 32;
// Half of kTextureSize on purpose: each quad shows a 16 x 16 corner of the 32 x 32 texture, so
// texels map one to one to pixels in both renderers.
const int kQuadSize = 16;

// Quad i: a spread-out position and a source rectangle, the same for both renderers.
void placeQuad(int i, int& x, int& y) {
    // The product wraps modulo 2^32, which scatters consecutive indices without a random
    // generator, so both renderers get identical positions on each run. x uses the whole hash and
    // y its upper 20 bits; subtracting kQuadSize keeps the quad inside the window. Quad 0 lands at
    // (0, 0), quad 1 at (369, 375).
    uint32_t h = uint32_t(i) * 2654435761u;
    x = int(h % uint32_t(kWidth - kQuadSize));
    y = int((h >> 12) % uint32_t(kHeight - kQuadSize));
}

// Gives each index its own green level, from 255 down to 45 for index 7, so the eight textures
// differ. Rows are tightly packed, four bytes per pixel in R, G, B, A order, which both upload
// paths rely on.
std::vector<uint8_t> texturePixels(int index) {
    std::vector<uint8_t> rgba(size_t(kTextureSize) * kTextureSize * 4);
    for (int p = 0; p < kTextureSize * kTextureSize; ++p) {
        // The cast keeps the low eight bits, so red wraps: index 7, pixel 1023 gives 1303, stored
        // as 23.
        rgba[p * 4 + 0] = uint8_t(40 * index + p);
        rgba[p * 4 + 1] = uint8_t(255 - 30 * index);
        // Evaluated left to right: the row number (0 to 31) times 8, so blue runs from 0 to 248
        // down the image.
        rgba[p * 4 + 2] = uint8_t(p / kTextureSize * 8);
        rgba[p * 4 + 3] = 255;
    }
    return rgba;
}

// ---- ours ------------------------------------------------------------------------------------

struct Ours {
    // Members are destroyed in reverse order of declaration, so the log and the configuration
    // outlive the device and the quads. Keep new members that depend on others below them.
    TK::LogSystem log;
    std::unique_ptr<TK::ConfigManager> config;
    TK::TextureManager textures;
    Application application{Application::WithoutManagers{}};
    std::unique_ptr<TK::RenderSystem> device;
    GLuint names[8] = {};
    TK::Texture texture[8];
    // The key is unique as long as the texture count stays below 10: 1000 quads with 8 textures
    // give 10008.
    std::map<int, std::vector<std::unique_ptr<TK::RenderData>>> quads;  // by N * 10 + texture count

    Ours() {
        TK::ConfigManager::Platform pc;
        pc.name = "pc";
        pc.resolution = TK::Point(kWidth, kHeight);
        config = std::make_unique<TK::ConfigManager>(pc);
        // The size and the window must be in place before the RenderSystem is built below, since
        // it receives only the application pointer.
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
        for (int t = 0; t < 8; ++t) {
            std::vector<uint8_t> rgba = texturePixels(t);
            glGenTextures(1, &names[t]);
            glBindTexture(GL_TEXTURE_2D, names[t]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba.data());
            // Only level 0 is uploaded. Without this limit the default minifying filter would
            // expect a full mipmap chain and OpenGL would treat the texture as incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            texture[t].setHandle(names[t], kTextureSize, kTextureSize);
            texture[t].setReady(true);
        }
    }
    // Teardown runs from the users to what they use: the quads, which were given pointers into
    // texture[], go first, then the handles are zeroed before their GL names are deleted. The
    // device follows, and the window it was set up with goes last.
    ~Ours() {
        quads.clear();
        for (int t = 0; t < 8; ++t)
            texture[t].setHandle(0, 0, 0);
        glDeleteTextures(8, names);
        device->releaseBatchData();
        device.reset();
        SDL_DestroyWindow(TK::platform::toSdlWindow(application.getWindowInfo()->window));
    }

    // Builds the quads for one (n, textureCount) pair on the first request and returns the stored
    // list afterwards, so repeated runs with the same arguments reuse it. The reference stays
    // valid when other pairs are added, because std::map does not move its elements. textureCount
    // must be 1 to 8, as it indexes texture[].
    std::vector<std::unique_ptr<TK::RenderData>>& get(int n, int textureCount) {
        auto& list = quads[n * 10 + textureCount];
        if (!list.empty())
            return list;
        for (int i = 0; i < n; ++i) {
            auto data = std::make_unique<TK::RenderData>();
            TK::VertexBuffer* vb = data->createVertexBuffer(4);
            int x, y;
            placeQuad(i, x, y);
            // Corners go round the quad: top left, top right, bottom right, bottom left. The u and
            // v arrays below follow the same order.
            const float px[4] = {float(x), float(x + kQuadSize), float(x + kQuadSize), float(x)};
            const float py[4] = {float(y), float(y), float(y + kQuadSize), float(y + kQuadSize)};
            const float u[4] = {0, 0.5f, 0.5f, 0}, v[4] = {0, 0, 0.5f, 0.5f};
            for (uint32_t k = 0; k < 4; ++k) {
                vb->position(k)[0] = px[k];
                vb->position(k)[1] = py[k];
                vb->position(k)[2] = 0;
                *vb->color(k) = 0xFFFFFFFFu;
                vb->texCoord(k)[0] = u[k];
                vb->texCoord(k)[1] = v[k];
            }
            // With 8 textures, neighbours in drawing order never share one (0, 1, ... 7, 0), the
            // hard case for batching; with 1, i % 1 is 0 and all quads use texture[0].
            data->addTexture(&texture[i % textureCount]);
            list.push_back(std::move(data));
        }
        return list;
    }
};

// Created by the first BM_Ours run rather than at static initialisation, because its constructor
// needs SDL_Init from main. Later runs share it.
Ours* gOurs = nullptr;

void BM_Ours(benchmark::State& state) {
    if (!gOurs)
        gOurs = new Ours();
    TK::RenderSystem* device = gOurs->device.get();
    device->reset();  // makes our context current again
    auto& quads = gOurs->get(int(state.range(0)), int(state.range(1)));
    uint32_t drawCalls = 0;
    auto frame = [&] {
        device->beginFrame();
        for (auto& q : quads)
            device->draw(q.get());
        device->flush();
        drawCalls = device->getDrawCallCount();
        device->endFrame();
        device->present();
    };
    // Warm-up: the software rasteriser compiles its pipeline variants on first use.
    for (int i = 0; i < 3; ++i)
        frame();
    for (auto _ : state)
        frame();
    // The count from the last frame drawn, not a sum over the iterations.
    state.counters["drawcalls"] = drawCalls;
}

// ---- SDL_Renderer ----------------------------------------------------------------------------

struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture[8] = {};

    Sdl() {
        // SDL reads these hints when it creates a renderer, so they must be set before
        // SDL_CreateRenderer.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // GL attributes are global to SDL and persist between windows; resetting them keeps
        // settings made for an earlier window from shaping this one.
        SDL_GL_ResetAttributes();
        window = SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // A failed window leaves the renderer null as well, so the single check below covers both
        // failures.
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer) {
            std::fprintf(stderr, "no SDL renderer: %s\n", SDL_GetError());
            std::exit(1);
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        std::fprintf(stderr, "SDL renderer: %s\n", info.name);
        for (int t = 0; t < 8; ++t) {
            std::vector<uint8_t> rgba = texturePixels(t);
            // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in
            // memory as R, G, B, A, the order texturePixels writes.
            texture[t] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kTextureSize,
                                           kTextureSize);
            SDL_UpdateTexture(texture[t], nullptr, rgba.data(), kTextureSize * 4);
            SDL_SetTextureBlendMode(texture[t], SDL_BLENDMODE_BLEND);
        }
    }
};

Sdl* gSdl = nullptr;

void BM_SDLRenderer(benchmark::State& state) {
    if (!gSdl)
        gSdl = new Sdl();
    const int n = int(state.range(0)), textureCount = int(state.range(1));
    // Filled before the timed loop, so that the frames measure drawing and not the placing of
    // quads.
    std::vector<SDL_Rect> dst(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        placeQuad(i, dst[size_t(i)].x, dst[size_t(i)].y);
        dst[size_t(i)].w = dst[size_t(i)].h = kQuadSize;
    }
    // The same top left quarter of the texture that Ours selects with texture coordinates from 0
    // to 0.5.
    const SDL_Rect src{0, 0, kTextureSize / 2, kTextureSize / 2};
    auto frame = [&] {
        SDL_SetRenderDrawColor(gSdl->renderer, 0, 0, 0, 255);
        SDL_RenderClear(gSdl->renderer);
        for (int i = 0; i < n; ++i)
            SDL_RenderCopy(gSdl->renderer, gSdl->texture[i % textureCount], &src, &dst[size_t(i)]);
        SDL_RenderPresent(gSdl->renderer);
    };
    for (int i = 0; i < 3; ++i)
        frame();
    for (auto _ : state)
        frame();
}

// Registers six pairs, quad count first and texture count second; both benchmarks read them by
// that position. The millisecond unit also decides the unit of the times the reporter collects.
void frameArgs(benchmark::internal::Benchmark* b) {
    for (int textures : {1, 8})
        for (int n : {1000, 10000, 50000})
            b->Args({n, textures});
    b->Unit(benchmark::kMillisecond);
}

// Ours first: the SDL renderer keeps its own context current once it exists.
BENCHMARK(BM_Ours)->Apply(frameArgs);
BENCHMARK(BM_SDLRenderer)->Apply(frameArgs);

// Collects CPU time per frame by (N, textures) to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<std::string, double>> cpuMs;  // args -> renderer -> ms
    // Holds args + name for results already settled by a median, so that a single run reported
    // later cannot overwrite them.
    std::set<std::string> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median counts; otherwise the single run.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            std::string name = run.run_name.function_name;
            std::string args = run.run_name.args;
            if (median)
                medians.insert(args + name);
            else if (medians.count(args + name))
                continue;
            // Time per iteration, and one iteration is one frame. Without a median, a later
            // repetition replaces the earlier one.
            cpuMs[args][name] = run.GetAdjustedCPUTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a value already set by the caller, so another video driver can be chosen
    // from the shell. It must come before SDL_Init, which picks the driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCPU time per frame (ms), N quads / textures: ours, SDL_Renderer, ratio ours/SDL\n");
    for (auto& [args, byRenderer] : reporter.cpuMs) {
        auto ours = byRenderer.find("BM_Ours");
        auto sdl = byRenderer.find("BM_SDLRenderer");
        // A benchmark filter on the command line or a skipped run can leave only one side, and
        // then there is no ratio to print.
        if (ours == byRenderer.end() || sdl == byRenderer.end())
            continue;
        std::printf("  %-12s %10.3f %10.3f %8.2f\n", args.c_str(), ours->second, sdl->second,
                    ours->second / sdl->second);
    }
    benchmark::Shutdown();
    // Must come before SDL_Quit, since the destructor still destroys a window and deletes GL
    // textures. If BM_Ours never ran the pointer is null and delete does nothing.
    delete gOurs;
    SDL_Quit();
    return 0;
}
