// Per-frame cost of sprites on the CPU side (no render device: the quads are filled but not
// handed on): a moving 1 x 1 sprite, a 16 x 16 mesh, a fast sprite, and a frame animation with
// the sprite's bound tracks.
//   build/bench/bench_sprites
#include <benchmark/benchmark.h>

#include "FastSprite.h"
#include "LuaScript2.h"
#include "Sprite.h"
#include "SpriteAnimation.h"

namespace {

void BM_SpriteMoveAndRender(benchmark::State& state) {
    TK::Sprite sprite;
    sprite.setTexture(nullptr);
    sprite.setAngle(30.0f);
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.0f;
        sprite.setPosition(x, 10.0f);  // a counted change: recomputed every frame
        sprite.render();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpriteMoveAndRender);

void BM_SpriteStillRender(benchmark::State& state) {
    TK::Sprite sprite;
    sprite.setTexture(nullptr);
    for (auto _ : state) {
        sprite.render();  // not dirty: only the quad is filled
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpriteStillRender);

void BM_MeshSpriteClipped(benchmark::State& state) {
    // A 16 x 16 mesh (256 cells, one quad each) from a description, clipped and rotated.
    static const char kText[] = "m = { Size = {256, 256}, Mesh = { sizeX = 16, sizeY = 16 } }";
    TK::LuaScript2 script;
    if (!script.loadBuffer(kText, sizeof(kText) - 1, "bench") || !script.openTable("m")) {
        state.SkipWithError("description did not load");
        return;
    }
    TK::Sprite sprite;
    sprite.loadFromTable(script);
    sprite.setClipRect(TK::Rect(32, 32, 224, 224));
    sprite.setClipEnabled(true);
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.0f;
        sprite.setAngle(angle);
        sprite.render();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_MeshSpriteClipped);

void BM_FastSpriteRotatedClipped(benchmark::State& state) {
    TK::FastSprite sprite;
    sprite.setTexture(nullptr);
    sprite.setAngle(20.0f);
    sprite.setClipRect(TK::Rect(8, 8, 24, 24));
    sprite.setClipEnabled(true);
    for (auto _ : state) {
        sprite.render();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FastSpriteRotatedClipped);

void BM_AnimationUpdate(benchmark::State& state) {
    TK::Sprite sprite;
    sprite.setTexture(nullptr);
    TK::SpriteAnimation animation;
    sprite.bindAnimation(animation);
    for (int i = 0; i < 8; ++i)
        animation.addFrame(0.25f);
    animation.setLoop(true);
    animation.setCurved(state.range(0) != 0);
    for (auto _ : state) {
        animation.update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AnimationUpdate)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
