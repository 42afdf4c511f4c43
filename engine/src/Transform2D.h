#pragma once
// The renderer's 2-D transform record. With hasMatrix set, the matrix applies first, then
// position, scale and angle (degrees).
#include <cstdint>

#include "Matrix3.h"
#include "Vector2.h"

namespace TK {

struct Transform2D {
    Vector2<float> position;
    Vector2<float> scale{1.0f, 1.0f};
    float angle = 0.0f;
    uint8_t hasMatrix = 0;
    Matrix3 matrix;
};

static_assert(sizeof(Transform2D) == 60, "Transform2D keeps its 60-byte image");

}  // namespace TK
