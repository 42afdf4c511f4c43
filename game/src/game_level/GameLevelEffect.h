#pragma once
// What the level state shows at the end of a level and where the level scene places things.
#include <cstdint>

#include "Vector2.h"

// The five end effects, in the order of the level's effect scenes.
enum GameLevelEffect : int32_t {
    kEffectWin = 0,
    kEffectFail = 1,
    kEffectNoMoreMoves = 2,
    kEffectNoPossibleMoves = 3,
    kEffectTimeUp = 4,
};
constexpr int kGameLevelEffectCount = 5;

// An anchor node of the level's second background: "@h:NAME" in landscape, "@v:NAME" in portrait.
struct LayoutPoint {
    TK::Vector2<float> position;  // the anchor's pivot point
    int32_t depth = 0;            // the anchor's posZ truncated toward zero
    float rotation = 0.0f;        // degrees
};
