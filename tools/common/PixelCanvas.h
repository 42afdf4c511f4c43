#pragma once
// An RGBA picture the art tools draw into before writing it as PNG: pixels set one by one and
// filled rectangles, with writes outside the picture ignored.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools {

struct Rgba {
    uint8_t r, g, b, a;
};

struct PixelCanvas {
    int width, height;
    std::vector<uint8_t> rgba;
    PixelCanvas(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    void set(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    void rect(int x0, int y0, int x1, int y1, Rgba c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                set(x, y, c);
    }
};

}  // namespace tools
