// A scene of 10,000 animated nodes (all twelve tracks keyed, three keys each, playing looped) as
// one frame of the game would use it: update, then render, each node drawing a 16 x 16 quad
// through its world matrix. Beside it, in the same run, the same 10,000 quads drawn directly
// through the render device. Prints the CPU time per frame of each, and the ratio of the scene
// graph's own cost (update plus the render pass with the quads placed but not submitted) to the
// cost of drawing the quads.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "platform/WindowSystem.h"
#include "ConfigManager.h"
#include "LogSystem.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "VertexBuffer.h"
#include "animationeditor/SceneNode.h"

namespace {

const int kWidth = 1280;
const int kHeight = 720;
const int kNodes = 10000;
// The animation keys below use (8, 8), half of this size; change them together.
const float kQuad = 16.0f;
using V2 = TK::Vector2<float>;

bool gSubmit = true;  // false: nodes place their quads but do not hand them to the device

// Wrapping multiplication scatters the indices repeatably, so node i and direct quad i start from
// the same point. The margin of 32 leaves room for the 16-pixel quad plus the shift of up to 8
// pixels that the keys add. Index 1 gives (913, 647).
void placeQuad(int i, float& x, float& y) {
    uint32_t h = uint32_t(i) * 2654435761u;
    x = float(h % uint32_t(kWidth - 32));
    y = float((h >> 12) % uint32_t(kHeight - 32));
}

// Sets the parts that stay the same from frame to frame: depth, texture coordinates and texture. x
// and y are left unset, so the caller must fill them before the quad is drawn.
void initQuad(TK::RenderData& data) {
    TK::VertexBuffer* vb = data.createVertexBuffer(4);
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (uint32_t k = 0; k < 4; ++k) {
        vb->position(k)[2] = 0;
        vb->texCoord(k)[0] = u[k];
        vb->texCoord(k)[1] = v[k];
        *vb->color(k) = 0xFFFFFFFFu;
    }
    data.addTexture(nullptr);
}

// Turns its world matrix into four screen corners on the CPU each time it is drawn, writing into a
// vertex buffer it created once. No buffer is allocated per frame, so the measured cost is the
// scene graph's work and the corner arithmetic.
class QuadNode : public AE::ISceneNode {
public:
    QuadNode() { initQuad(mData); }
    void draw() override {
        if (!isEnabled())
            return;
        applyCameraTransform();
        TK::VertexBuffer* vb = mData.getVertexBuffer();
        const TK::Matrix3& m = getWorldMatrix();
        // Local corners in the same order as the texture coordinates in initQuad; changing one
        // order alone would twist the image.
        const V2 corners[4] = {V2(0, 0), V2(kQuad, 0), V2(kQuad, kQuad), V2(0, kQuad)};
        // Replaces the white that initQuad stored, so the animated colour track reaches the
        // vertices.
        const uint32_t argb = getDerivedColor().argb;
        for (uint32_t i = 0; i < 4; ++i) {
            const V2 p = m.transformPoint(corners[i]);
            vb->position(i)[0] = p.x;
            vb->position(i)[1] = p.y;
            *vb->color(i) = argb;
        }
        // Only this hand-over is skipped when gSubmit is false; the matrix, colour and corner work
        // above is still done and measured.
        if (gSubmit)
            TK::RenderSystem::getInstance()->draw(&mData);
    }

private:
    TK::RenderData mData;
};

// Shared by the three benchmarks: the window, the device, the animated scene and the plain quads
// are built once, outside the timed loops.
struct Setup {
    TK::LogSystem log;
    std::unique_ptr<TK::ConfigManager> config;
    Application application{Application::WithoutManagers{}};
    std::unique_ptr<TK::RenderSystem> device;
    std::unique_ptr<AE::ISceneNode> scene;
    std::vector<std::unique_ptr<TK::RenderData>> direct;

    Setup() {
        TK::ConfigManager::Platform pc;
        pc.name = "pc";
        pc.resolution = TK::Point(kWidth, kHeight);
        config = std::make_unique<TK::ConfigManager>(pc);
        WindowInfo* info = application.getWindowInfo();
        info->clientWidth = kWidth;
        info->clientHeight = kHeight;
        info->window = TK::platform::toNativeWindow(SDL_CreateWindow("scene", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
        if (!info->window) {
            std::fprintf(stderr, "no window: %s\n", SDL_GetError());
            std::exit(1);
        }
        device = std::make_unique<TK::RenderSystem>(&application);
        device->init();

        scene = std::make_unique<AE::ISceneNode>();
        for (int i = 0; i < kNodes; ++i) {
            auto* n = new QuadNode();
            float x, y;
            placeQuad(i, x, y);
            // Multiplication binds tighter than the shift, so the wrapped 32-bit product loses its
            // low 8 bits and leaves 24 bits of colour under an opaque alpha. Node 1 gets
            // 0xFF9E3779.
            const TK::Color c = TK::Color::fromARGB(0xFF000000u | (uint32_t(i) * 2654435761u >> 8));
            const TK::Matrix3 shear;
            // The first and third keys are equal, so the loop closes without a jump: node 1 moves
            // from (913, 647) to (921, 651) and back. The colour, the (8, 8) point and the shear
            // have keys too but keep one value.
            n->setKeyFrame(x, y, float(i % 5), 0, 1, 1, c, V2(8, 8), shear, 0);
            n->setKeyFrame(x + 8, y + 4, float(i % 7), 30, 1.25f, 0.75f, c, V2(8, 8), shear, 12);
            n->setKeyFrame(x, y, float(i % 5), 0, 1, 1, c, V2(8, 8), shear, 24);
            scene->addChild(n, true);
        }
        scene->setLoop(true, true);
        scene->playForward(true);
        scene->update(0.0f);

        // The baseline: the same starting positions, with corners computed here once, so that
        // drawing these quads involves no per-frame placement.
        for (int i = 0; i < kNodes; ++i) {
            auto data = std::make_unique<TK::RenderData>();
            initQuad(*data);
            float x, y;
            placeQuad(i, x, y);
            const float px[4] = {x, x + kQuad, x + kQuad, x}, py[4] = {y, y, y + kQuad, y + kQuad};
            for (uint32_t k = 0; k < 4; ++k) {
                data->getVertexBuffer()->position(k)[0] = px[k];
                data->getVertexBuffer()->position(k)[1] = py[k];
            }
            direct.push_back(std::move(data));
        }
    }
    // The scene and the quads hold render data, so they are released while the device still
    // exists; the window is destroyed after the device.
    ~Setup() {
        scene.reset();
        direct.clear();
        device->releaseBatchData();
        device.reset();
        SDL_DestroyWindow(TK::platform::toSdlWindow(application.getWindowInfo()->window));
    }
};

Setup* gSetup = nullptr;

// The fixed frame around each body, identical for the three benchmarks, so differences in their
// times come from the body. The std::function is called once per frame, not per quad, which keeps
// its overhead negligible. gSetup must already exist.
void frame(const std::function<void()>& body) {
    TK::RenderSystem* device = gSetup->device.get();
    device->beginFrame();
    body();
    device->flush();
    device->endFrame();
    device->present();
}

// The first benchmark to run pays for building the setup, before the timed loop starts. A filter
// may therefore select any of the three on its own.
void run(benchmark::State& state, const std::function<void()>& body) {
    if (!gSetup)
        gSetup = new Setup();
    for (int i = 0; i < 3; ++i)
        frame(body);  // warm-up: the software rasteriser compiles its pipelines on first use
    for (auto _ : state)
        frame(body);
}

void BM_DirectQuads(benchmark::State& state) {
    run(state, [] {
        for (auto& q : gSetup->direct)
            gSetup->device->draw(q.get());
    });
}

void BM_SceneUpdateAndRender(benchmark::State& state) {
    gSubmit = true;
    run(state, [] {
        // A fixed step rather than the wall clock, so the animation advances equally per frame
        // however fast the machine is. The scene is shared, so its animation time carries on from
        // one run to the next.
        gSetup->scene->update(1.0f / 60.0f);
        gSetup->scene->render();
    });
}

void BM_SceneOwnCost(benchmark::State& state) {
    // Set before run, so the warm-up frames skip submission as well; it is restored afterwards
    // because the flag is global.
    gSubmit = false;
    run(state, [] {
        gSetup->scene->update(1.0f / 60.0f);
        gSetup->scene->render();
    });
    gSubmit = true;
}

BENCHMARK(BM_DirectQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneUpdateAndRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneOwnCost)->Unit(benchmark::kMillisecond);

class CpuReporter : public benchmark::ConsoleReporter {
public:
    // Besides the times it holds marker entries such as "BM_DirectQuads#median". Their value 1 is
    // no time, only a sign that a median was stored and that single runs must no longer replace
    // it.
    std::map<std::string, double> cpuMs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration && !cpuMs.count(run.run_name.function_name + "#median"))
                cpuMs[run.run_name.function_name] = run.GetAdjustedCPUTime();
            if (median) {
                cpuMs[run.run_name.function_name] = run.GetAdjustedCPUTime();
                cpuMs[run.run_name.function_name + "#median"] = 1;
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    CpuReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark that was filtered out has no entry, and operator[] then yields 0; the check on
    // direct below avoids dividing by it.
    const double direct = reporter.cpuMs["BM_DirectQuads"];
    const double full = reporter.cpuMs["BM_SceneUpdateAndRender"];
    const double own = reporter.cpuMs["BM_SceneOwnCost"];
    std::printf("\nCPU time per frame (ms), %d nodes: quads drawn directly %.3f, scene update + render %.3f, "
                "scene's own cost (quads not submitted) %.3f\n",
                kNodes, direct, full, own);
    if (direct > 0)
        std::printf("ratio scene own cost / drawing: %.2f (target at most 1.0)\n", own / direct);
    benchmark::Shutdown();
    // The destructor calls into SDL, so this has to precede SDL_Quit.
    delete gSetup;
    SDL_Quit();
    return 0;
}
