// tutorial_art: draws the image of the tutorial window and its blackout masks as PNG.
//   tutorial_art output-folder
// tutorial_atlas: the cells below, drawn on a 256 x 256 sheet and laid apart with gutters
// (tools/common/AtlasLayout.h; media/tutorial/tutorial_sprites.lua names where each one lands):
//   (0, 0, 128, 128)    round mask: black, opaque, with a soft round hole of radius 52
//   (128, 0, 256, 128)  button mask: black, opaque, with a rounded square hole of 96 x 96
//   (0, 128, 64, 192)   arrow: a yellow triangle pointing right, its tip at the right edge
//   (64, 128, 128, 192) aura: a soft white glow
//   (128, 128, 160, 160) close button: a red disc with a white cross
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "AtlasLayout.h"
#include "PixelCanvas.h"
#include "ShapeDistance.h"

namespace {

using Canvas = tools::PixelCanvas;
using tools::edgeCoverage;

void roundMask(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = tools::circleDistance(x + 0.5f, y + 0.5f, 64.0f, 64.0f, 52.0f);
            c.setClamped(x0 + x, y0 + y, 0, 0, 0, int(std::lround(255.0f * (1.0f - edgeCoverage(d, 6.0f)))));
        }
}

void buttonMask(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // A 96 x 96 square with corners rounded by 16.
            const float d = tools::roundedBoxDistance(x + 0.5f, y + 0.5f, 64.0f, 64.0f, 32.0f, 32.0f, 16.0f);
            c.setClamped(x0 + x, y0 + y, 0, 0, 0, int(std::lround(255.0f * (1.0f - edgeCoverage(d, 3.0f)))));
        }
}

void arrow(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Tip at (63, 32); the base runs along x = 8 from y 8 to 56.
            const float halfWidth = (63.0f - (x + 0.5f)) * 24.0f / 55.0f;
            const bool inside = x >= 8 && std::fabs(y + 0.5f - 32.0f) <= halfWidth;
            if (inside)
                c.setClamped(x0 + x, y0 + y, 250, 210, 60, 255);
        }
}

void aura(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f) / 32.0f;
            c.setClamped(x0 + x, y0 + y, 255, 255, 255, int(std::lround(255.0f * std::clamp(1.0f - d, 0.0f, 1.0f))));
        }
}

void closeButton(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float px = x + 0.5f - 16.0f;
            const float py = y + 0.5f - 16.0f;
            if (std::hypot(px, py) > 15.0f)
                continue;
            const bool cross = std::fabs(std::fabs(px) - std::fabs(py)) < 2.5f && std::fabs(px) < 8.0f;
            if (cross)
                c.setClamped(x0 + x, y0 + y, 255, 255, 255, 255);
            else
                c.setClamped(x0 + x, y0 + y, 200, 40, 40, 255);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tutorial_art output-folder\n");
        return 2;
    }
    Canvas image(256, 256);
    roundMask(image, 0, 0);
    buttonMask(image, 128, 0);
    arrow(image, 0, 128);
    aura(image, 64, 128);
    closeButton(image, 128, 128);
    const tools::AtlasLayout layout(
        {{0, 0, 128, 128}, {128, 0, 128, 128}, {0, 128, 64, 64}, {64, 128, 64, 64}, {128, 128, 32, 32}});
    return tools::writePackedPng(layout, image, std::string(argv[1]) + "/tutorial_atlas.png") ? 0 : 1;
}
