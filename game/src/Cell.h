#pragma once
// One grid position of the board.
#include <cstdint>
#include <memory>

#include "Color.h"
#include "SpriteAnimation.h"
#include "Vector2.h"

class Chip;

struct Cell {
    Cell() = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    Chip* chip = nullptr;  // linked this frame, not owned
    uint8_t reserved = 0;  // a moving chip has chosen this cell as its target
    uint8_t x = 0;
    uint8_t y = 0;
    // 0 or below: a hole; 1: an ordinary cell; 2 and more: reinforced, one layer per destroyed chip.
    int32_t solidity = 1;
    // The appearance animation; it drives the fields below.
    std::unique_ptr<TK::SpriteAnimation> animation;
    TK::Vector2<float> position;  // pixels, top-left corner
    TK::Vector2<float> scale;
    float angle = 0.0f;  // degrees
    TK::Color color;
};
