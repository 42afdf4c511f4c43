// Particle effects, update plus draw per frame, headless through the real GL device: ten effects
// whose live particles settle at N in all (life 2 s, a 32 x 32 soft sprite, colour and size
// curves, speed spread, gravity, spin), advanced by 1/60 s a frame. Beside it, in the same run,
// the same work in LÖVE 11.4's particle system (bench/particles_love, run when `love` is on the
// path). Prints the main thread's CPU time per frame of each and their ratio (ours / LÖVE: below
// 1 means ours is cheaper). The software rasteriser's worker threads are left out on both sides:
// their pixel work is the same GL work whoever asks for it.
//   build/bench/bench_particles          (from the repository root)
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "ContentDirectory.h"
#include "FastSprite.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "ManagerStack.h"
#include "ObjectFactory.h"
#include "ParticleEmitterShapes.h"
#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "particle_affectors/particle_gravity_affector.h"
#include "particle_affectors/particle_linear_movement_affector.h"
#include "particle_affectors/particle_rotate_sprite_affector.h"

namespace {

const int kWidth = 1280;
const int kHeight = 720;
const int kEffects = 10;
const int kSettleFrames = 150;
const float kDt = 1.0f / 60.0f;

TK::TimedValueInterval<float> flat(float v) { return TK::TimedValueInterval<float>(1, v, v); }

// The engine services an effect needs, on a hidden window.
struct Engine {
    toolsupport::ManagerStack managers;

    Engine() {
        if (!managers.open({.content = "./media/", .files = true, .width = kWidth, .height = kHeight,
                            .sprites = true, .fastSprites = true, .particles = true, .autoUpdate = true,
                            .window = "ours"})) {
            std::fprintf(stderr, "%s\n", managers.error().c_str());
            std::exit(1);
        }
        managers.files().setFileLocation("particle_atlas", "textures/particle_atlas.png", "default");
        managers.files().setFileLocation("particle_sprites", "particles/particle_sprites.lua", "default");
    }
};

Engine* gEngine = nullptr;

// One effect of the benchmark: a point emitter of `pool` slots emitting pool / 2 per second.
std::unique_ptr<TK::ParticleFX> makeEffect(int pool, float x) {
    auto* e = new TK::ParticlePointEmitter();
    e->mMaxParticlesCount = pool;
    e->mEmitRate = flat(pool / 2.0f);
    e->mInitialLifeTime = flat(2.0f);
    e->mParticleColor = TK::TimedValueInterval<TK::Color>();
    e->mParticleColor.addValue(0, 0, TK::Color(255, 230, 76, 255));
    e->mParticleColor.addValue(0, 50, TK::Color(255, 102, 25, 204));
    e->mParticleColor.addValue(0, 100, TK::Color(153, 25, 12, 0));
    e->mInitialScaleX = TK::TimedValueInterval<float>();
    e->mInitialScaleX.addValue(0, 0, 1.0f);
    e->mInitialScaleX.addValue(0, 100, 0.5f);
    e->mInitialScaleY = e->mInitialScaleX;
    e->mSpriteFileName = "particle_sprites";
    e->mSpriteTableName = "particle_dot";
    auto* move = new TK::ParticleLinearMovementAffector();
    move->mInitialDirection = TK::ValueRange<TK::Vector2<float>>(TK::Vector2<float>(-0.45f, -1.0f),
                                                                  TK::Vector2<float>(0.45f, -1.0f));
    move->mInitialVelocity = flat(100.0f);
    e->addAffector(move);
    auto* gravity = new TK::ParticleGravityAffector();
    gravity->mForce = flat(50.0f);
    e->addAffector(gravity);
    auto* spin = new TK::ParticleRotateSpriteAffector();
    spin->mInitialAngleVelocity = flat(90.0f);
    spin->mInitialMinAngle = 0.0f;
    spin->mInitialMaxAngle = 360.0f;
    spin->mInitialRotateCoeffMin = -1.0f;
    spin->mInitialRotateCoeffMax = 1.0f;
    e->addAffector(spin);
    auto fx = std::make_unique<TK::ParticleFX>();
    fx->addEmitter(e);
    fx->setPosition(x, 500.0f);
    fx->init();
    return fx;
}

void BM_Ours(benchmark::State& state) {
    if (!gEngine)
        gEngine = new Engine();
    TK::RenderSystem* device = gEngine->managers.device();
    TK::srand(1);
    const int n = int(state.range(0));
    std::vector<std::unique_ptr<TK::ParticleFX>> effects;
    for (int k = 0; k < kEffects; ++k)
        effects.push_back(makeEffect(n / kEffects, 64.0f + 128.0f * k));
    gEngine->managers.textures().update();
    auto frame = [&] {
        for (auto& fx : effects)
            fx->update(kDt);
        device->beginFrame();
        for (auto& fx : effects)
            fx->render();
        device->flush();
        device->endFrame();
        device->present();
    };
    for (int i = 0; i < kSettleFrames; ++i)
        frame();
    for (auto _ : state)
        frame();
    int live = 0;
    for (auto& fx : effects)
        for (TK::ParticleEmitter* e : fx->getEmitters())
            live += e->getLiveCount();
    state.counters["live"] = live;
}
BENCHMARK(BM_Ours)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

class FrameReporter : public benchmark::ConsoleReporter {
public:
    std::map<int, double> cpuMs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                cpuMs[std::atoi(run.run_name.args.c_str())] = run.GetAdjustedCPUTime();  // "N"
    }
};

// LÖVE's times per N, from its printed lines; empty when it is not installed or fails.
std::map<int, double> runLove(const std::map<int, double>& counts) {
    std::map<int, double> result;
    if (counts.empty())
        return result;
    if (std::system("command -v love > /dev/null 2>&1") != 0) {
        std::printf("\nlove is not installed: no peer run (scripts/bench.sh installs it)\n");
        return result;
    }
    const char* dir = std::getenv("PARTICLES_LOVE_DIR");
    std::string command = std::string("SDL_VIDEODRIVER=offscreen love ") + (dir ? dir : "bench/particles_love");
    for (const auto& entry : counts)
        command += " " + std::to_string(entry.first);
    command += " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        int n = 0, live = 0;
        double ms = 0.0;
        if (std::sscanf(line, "love_particles %d %lf %d", &n, &ms, &live) == 3) {
            std::printf("LÖVE %6d particles: %.3f ms CPU per frame (%d live)\n", n, ms, live);
            result[n] = ms;
        }
    }
    pclose(pipe);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    delete gEngine;
    gEngine = nullptr;
    std::map<int, double> love = runLove(reporter.cpuMs);
    std::printf("\nMain-thread CPU time per frame (ms), N particles: ours, LÖVE 11.4, ratio ours/LÖVE\n");
    for (const auto& [n, ours] : reporter.cpuMs) {
        auto peer = love.find(n);
        if (peer == love.end())
            std::printf("  %-8d %10.3f %10s %8s\n", n, ours, "-", "-");
        else
            std::printf("  %-8d %10.3f %10.3f %8.2f\n", n, ours, peer->second, ours / peer->second);
    }
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
