// The board of the largest demo level ("level_02_lua", 148 chips) with the bundled content, frame
// by frame through cascades: a click on the largest group, then the falls and refills until the
// board rests, then the next click. Headless, 1/60 s per frame, the same seed for every benchmark,
// so each one plays the same frames. CPU time per frame of:
//   BM_BoardFrame    the whole frame: the board's update and its render through the real device;
//   BM_BoardLogic    the board's own logic: the update and building the frame's draw list (every
//                    chip's look chosen and queued, the board effects added, sorted by layer);
//   BM_SpriteDrawing the bare drawing of that same draw list: each queued drawable drawn where the
//                    board put it, nothing else (the update and the list are made outside the
//                    timing).
// At the end it prints them side by side with the ratio logic / drawing (goal: at most 0.5).
// Beside a peer doing the same work in the same run: the chip sprites of that draw list (the
// entries that are sprites of the chip atlas, "chips_sprites_png") drawn
//   BM_OursChipSprites   by our device;
//   BM_SDLChipSprites    by SDL's own 2-D renderer (SDL_Renderer, OpenGL back end), from the same
//                        atlas image with the same source and destination rectangles;
// and their ratio ours / SDL.
//   build/bench/bench_board            (from the repository root: it reads ./media/)
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/WindowSystem.h"
#include "Behavior.h"
#include "Chip.h"
#include "ChipManager.h"
#include "ChipSelector.h"
#include "Drawable.h"
#include "Drawables.h"
#include "FieldHint.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "HeadlessEngine.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TaskManager.h"
#include "Texture.h"
#include "TextureManager.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kLevel = "level_02_lua";

class SilentMode : public Mode {
public:
    std::string getComponentName() const override { return "SilentMode"; }
    void save(SaveWriter&) const override {}
    bool load(SaveReader&) override { return true; }
    bool isLevelBegun() const override { return begun; }
    void beginLevel() override { begun = true; }
    bool begun = false;
};

// The renderer of the board whose queue the logic benchmark keeps for itself: the chips' looks
// land in `list` and are not drawn.
class ListingRenderer : public GameFieldRenderer {
public:
    using GameFieldRenderer::GameFieldRenderer;
    void queueDrawable(Drawable* drawable, float x, float y) override {
        if (listing) {
            if (drawable)
                list.push_back(DeferredDraw{drawable, x, y, drawable->getLayer()});
        } else
            GameFieldRenderer::queueDrawable(drawable, x, y);
    }
    bool listing = false;
    std::vector<DeferredDraw> list;
};

// The engine, the device on a hidden window and the content, for the whole run.
struct Engine {
    static toolsupport::EngineOptions options() {
        toolsupport::EngineOptions options;
        options.name = "bench_board";
        options.fonts = true;  // chain bombs count down in text
        options.particles = true;
        options.particleAutoUpdate = false;
        options.stopOnSignals = false;  // Ctrl-C ends the benchmark at once
        return options;
    }

    Engine() {
        if (!engine.start())
            std::exit(1);
        design = engine.design();
        device = engine.device();
        textures = &engine.textures();
        particles = engine.particles();
        context = SDL_GL_GetCurrentContext();
    }

    toolsupport::HeadlessEngine engine{options()};
    TK::Point design;
    TK::RenderSystem* device = nullptr;
    TK::TextureManager* textures = nullptr;
    TK::ParticleSystem* particles = nullptr;
    SDL_GLContext context = nullptr;
};

Engine* gEngine = nullptr;

// The level at the fixed seed, played in cascades.
class Cascades {
public:
    Cascades() {
        TK::setFixedRandomSeed(1);
        chips = std::make_unique<ChipManager>();
        level.setMode(&mode);
        field = std::make_unique<GameField>(&level);
        renderer = std::make_unique<ListingRenderer>(field.get());
        field->setRenderer(renderer.get());
        const int cell = field->getCellSize();
        renderer->setFieldOffset(TK::Point((gEngine->design.x - field->getGridWidth() * cell) / 2, cell / 2 - cell));
        ok = field->loadLevel(kLevel);
        for (int i = 0; ok && i < 60 * 60 && !still(); ++i)
            update();
        ok = ok && still();
    }
    ~Cascades() {
        renderer.reset();
        field.reset();
        chips.reset();
        clearChipSelectorCache();
        clearBehaviorRegistry();
        TK::clearFixedRandomSeed();
    }

    bool still() const {
        return field->isLevelBegun() && field->isAppearanceFinished() && !field->isSettling() &&
               !field->getTaskManager()->hasTasks() && !field->hasFallingChips() && !field->isSuspended();
    }
    // One frame of the board's update; on a resting board it first clicks the largest group (or
    // mixes the chips when there is none), which starts the next cascade.
    void update() {
        if (still()) {
            const FieldHint::Result best = field->getHint()->findBestGroup(true);
            if (best.count >= 2)
                field->onCellClicked(best.cell, true);
            else
                field->mixChipsForMove();
            ++cascades;
        }
        field->update(kFrame);
        renderer->updateDistortion(kFrame);
        gEngine->particles->update(kFrame);
    }
    // The frame's draw list as the renderer builds it: every live chip's look at its top-left
    // pixel (shake included), the board effects, sorted by layer.
    void buildList() {
        renderer->list.clear();
        renderer->listing = true;
        const int cell = field->getCellSize();
        const float size = static_cast<float>(cell);
        ChipManager* manager = field->getChipManager();
        for (size_t i = 0; i < manager->getChipCount(); ++i) {
            Chip* chip = manager->getChip(i);
            if (chip->destroyed)
                continue;
            const int x = static_cast<int>(size * chip->position.x) - cell / 2 + static_cast<int>(size * chip->shakeOffset.x);
            const int y = static_cast<int>(size * chip->position.y) - cell / 2 + static_cast<int>(size * chip->shakeOffset.y);
            chip->behaviors.draw(renderer.get(), field.get(), chip, static_cast<float>(x), static_cast<float>(y));
        }
        for (const FieldEntry& entry : field->getEffects())
            if (entry.drawable)
                renderer->list.push_back({entry.drawable.get(), entry.x, entry.y, entry.layer});
        std::stable_sort(renderer->list.begin(), renderer->list.end(),
                         [](const auto& a, const auto& b) { return a.layer < b.layer; });
        renderer->listing = false;
    }
    // The list drawn alone on the board's transform.
    void drawList() {
        TK::RenderSystem* device = gEngine->device;
        gEngine->textures->update();
        device->beginFrame();
        const TK::Transform2D saved = device->getTransform();
        TK::Transform2D board;
        board.position = renderer->getOrigin();
        device->setTransform(board);
        for (const auto& entry : renderer->list)
            entry.drawable->draw(entry.x, entry.y);
        device->setTransform(saved);
        device->endFrame();
        device->present();
    }
    void render() {
        TK::RenderSystem* device = gEngine->device;
        gEngine->textures->update();
        device->beginFrame();
        renderer->render();
        device->endFrame();
        device->present();
    }

    SilentMode mode;
    GameLevel level;
    std::unique_ptr<ChipManager> chips;
    std::unique_ptr<GameField> field;
    std::unique_ptr<ListingRenderer> renderer;
    bool ok = false;
    int cascades = 0;
};

// A sprite of the chip atlas in the draw list: where the board puts it and which part of the atlas
// it shows.
struct ChipQuad {
    TK::Sprite* sprite;
    SDL_Rect source;
    SDL_Rect target;
};

TK::Sprite* chipAtlasSprite(Drawable* drawable) {
    TK::Sprite* sprite = nullptr;
    if (auto* plain = dynamic_cast<SpriteDrawable*>(drawable))
        sprite = plain->getSprite();
    else if (auto* animated = dynamic_cast<AnimSpriteDrawable*>(drawable))
        sprite = animated->getSprite();
    const TK::Texture* texture = sprite ? sprite->getTexture(0) : nullptr;
    return texture && texture->getName() == "chips_sprites_png" ? sprite : nullptr;
}

void chipQuads(const Cascades& board, std::vector<ChipQuad>& quads) {
    quads.clear();
    const TK::Vector2<float> origin = board.renderer->getOrigin();
    const int cell = board.field->getCellSize();
    for (const auto& entry : board.renderer->list) {
        TK::Sprite* sprite = chipAtlasSprite(entry.drawable);
        if (!sprite)
            continue;
        const TK::Rect r = sprite->getFrameRect(0);
        quads.push_back({sprite,
                         {int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)},
                         {int(origin.x + entry.x), int(origin.y + entry.y), cell, cell}});
    }
}

void report(benchmark::State& state, const Cascades& board) {
    state.counters["cascades"] = board.cascades;
    state.counters["chips"] = static_cast<double>(board.chips->getChipCount());
}

void BM_BoardFrame(benchmark::State& state) {
    Cascades board;
    if (!board.ok) {
        state.SkipWithError("the level did not load or come to rest");
        return;
    }
    for (auto _ : state) {
        board.update();
        board.render();
    }
    report(state, board);
}

void BM_BoardLogic(benchmark::State& state) {
    Cascades board;
    if (!board.ok) {
        state.SkipWithError("the level did not load or come to rest");
        return;
    }
    size_t draws = 0;
    for (auto _ : state) {
        board.update();
        board.buildList();
        draws += board.renderer->list.size();
        // Drawables that were shown this frame are the ones the next frame knows as shown.
        board.renderer->list.clear();
    }
    report(state, board);
    state.counters["draws"] = benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
}

void BM_SpriteDrawing(benchmark::State& state) {
    Cascades board;
    if (!board.ok) {
        state.SkipWithError("the level did not load or come to rest");
        return;
    }
    size_t draws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.update();
        board.buildList();
        draws += board.renderer->list.size();
        state.ResumeTiming();
        board.drawList();
    }
    report(state, board);
    state.counters["draws"] = benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
}

void BM_OursChipSprites(benchmark::State& state) {
    Cascades board;
    if (!board.ok) {
        state.SkipWithError("the level did not load or come to rest");
        return;
    }
    TK::RenderSystem* device = gEngine->device;
    std::vector<ChipQuad> quads;
    size_t draws = 0;
    const float size = static_cast<float>(board.field->getCellSize());
    for (auto _ : state) {
        state.PauseTiming();
        board.update();
        board.buildList();
        chipQuads(board, quads);
        draws += quads.size();
        gEngine->textures->update();
        state.ResumeTiming();
        device->beginFrame();
        for (const ChipQuad& quad : quads)
            quad.sprite->setPosition(float(quad.target.x), float(quad.target.y)).setSize(size, size).render();
        device->endFrame();
        device->present();
    }
    report(state, board);
    state.counters["draws"] = benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
}

// SDL's renderer on a hidden window of its own, with the chip atlas as one texture.
struct SdlPeer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* atlas = nullptr;

    SdlPeer() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_GL_ResetAttributes();
        window = SDL_CreateWindow("sdl", 0, 0, gEngine->design.x, gEngine->design.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer) {
            std::fprintf(stderr, "bench_board: no SDL renderer: %s\n", SDL_GetError());
            std::exit(1);
        }
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        std::vector<uint8_t> rgba;
        if (png_image_begin_read_from_file(&png, "media/board/chips_sprites.png")) {
            png.format = PNG_FORMAT_RGBA;
            rgba.resize(PNG_IMAGE_SIZE(png));
            if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr))
                rgba.clear();
        }
        if (rgba.empty()) {
            std::fprintf(stderr, "bench_board: cannot read media/board/chips_sprites.png\n");
            std::exit(1);
        }
        atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, int(png.width),
                                  int(png.height));
        SDL_UpdateTexture(atlas, nullptr, rgba.data(), int(png.width) * 4);
        SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    }
};

SdlPeer* gSdl = nullptr;

void BM_SDLChipSprites(benchmark::State& state) {
    Cascades board;
    if (!board.ok) {
        state.SkipWithError("the level did not load or come to rest");
        return;
    }
    if (!gSdl)
        gSdl = new SdlPeer();
    std::vector<ChipQuad> quads;
    size_t draws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.update();
        board.buildList();
        chipQuads(board, quads);
        draws += quads.size();
        state.ResumeTiming();
        SDL_SetRenderDrawColor(gSdl->renderer, 0, 0, 0, 255);
        SDL_RenderClear(gSdl->renderer);
        for (const ChipQuad& quad : quads)
            SDL_RenderCopy(gSdl->renderer, gSdl->atlas, &quad.source, &quad.target);
        SDL_RenderPresent(gSdl->renderer);
    }
    report(state, board);
    state.counters["draws"] = benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
}

void frames(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(600);
}

BENCHMARK(BM_BoardFrame)->Apply(frames);
BENCHMARK(BM_BoardLogic)->Apply(frames);
BENCHMARK(BM_SpriteDrawing)->Apply(frames);
// Ours before SDL's: the SDL renderer keeps its own context current once it exists.
BENCHMARK(BM_OursChipSprites)->Apply(frames);
BENCHMARK(BM_SDLChipSprites)->Apply(frames);

// Keeps the CPU time per frame of each benchmark (the median with --benchmark_repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpuMs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            const std::string name = run.run_name.function_name;
            if (median || !medians.count(name))
                cpuMs[name] = run.GetAdjustedCPUTime();
            if (median)
                medians[name] = true;
        }
    }

private:
    std::map<std::string, bool> medians;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    gEngine = new Engine();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto find = [&](const char* name) {
        auto it = reporter.cpuMs.find(name);
        return it == reporter.cpuMs.end() ? -1.0 : it->second;
    };
    const double frame = find("BM_BoardFrame"), logic = find("BM_BoardLogic"), drawing = find("BM_SpriteDrawing");
    const auto row = [](const char* what, double ms) {
        if (ms >= 0.0)
            std::printf("  %-38s %8.3f\n", what, ms);
        else
            std::printf("  %-38s %8s\n", what, "not run");
    };
    std::printf("\nCPU time per frame (ms) of %s during cascades:\n", kLevel);
    row("whole frame (update + render)", frame);
    row("board logic (update + draw list)", logic);
    row("bare drawing of the same draw list", drawing);
    if (logic > 0.0 && drawing > 0.0)
        std::printf("  %-38s %8.2f  (goal: at most 0.50)\n", "ratio logic / drawing", logic / drawing);
    const double ours = find("BM_OursChipSprites"), sdl = find("BM_SDLChipSprites");
    std::printf("CPU time per frame (ms) of the chip sprites of that draw list:\n");
    row("ours", ours);
    row("SDL_Renderer", sdl);
    if (ours > 0.0 && sdl > 0.0)
        std::printf("  %-38s %8.2f  (below 1: ours is cheaper)\n", "ratio ours / SDL", ours / sdl);
    benchmark::Shutdown();
    if (gSdl) {
        SDL_DestroyTexture(gSdl->atlas);
        SDL_DestroyRenderer(gSdl->renderer);
        SDL_DestroyWindow(gSdl->window);
        delete gSdl;
        // Our context current again, to let go of our GL objects.
        SDL_GL_MakeCurrent(TK::platform::toSdlWindow(gEngine->engine.window()->window), gEngine->context);
    }
    delete gEngine;
    SDL_Quit();
    return 0;
}
