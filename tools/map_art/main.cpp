// map_art: draws the pictures of the main menu and the level map as one PNG atlas.
//   map_art output-file
// map_atlas: the cells below, drawn on a 512 x 512 sheet and laid apart with gutters
// (tools/common/AtlasLayout.h; media/map/map_sprites.lua names where each one lands):
//   (0, 0, 256, 256)     meadow: a green ground with lighter tufts, tiling
//   (256, 0, 320, 64)    level button: a blue disc with a light rim
//   (320, 0, 384, 64)    closed level: the same disc in grey
//   (384, 0, 416, 32)    star: gold, five points
//   (416, 0, 448, 32)    empty star: a dark outline of the same star
//   (448, 0, 480, 32)    silver coin
//   (256, 64, 304, 128)  player marker: a red pin with a white dot
//   (320, 64, 384, 128)  episode arrow: a white triangle pointing right on a round green badge
//   (384, 64, 448, 160)  tree: a trunk and a round crown (bent by the wind on the map)
//   (256, 128, 384, 224) gate: two stone pillars and a wooden bar (the map's blocker)
//   (0, 256, 256, 320)   water: a blue band with light ripples (waved on the map)
//   (0, 320, 256, 384)   path: sand-coloured stepping stones on transparency
//   (256, 256, 512, 384) title plate: a rounded dark panel with a golden border
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "AtlasLayout.h"
#include "PixelCanvas.h"
#include "ShapeDistance.h"

namespace {

using Canvas = tools::PixelCanvas;
using tools::edgeCoverage;

// A repeatable hash noise in 0..1.
float noise(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

void meadow(Canvas& c) {
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float wave = 0.5f + 0.25f * std::sin(x * 6.2831853f / 128.0f) * std::cos(y * 6.2831853f / 64.0f);
            const float tuft = noise(x, y) > 0.97f ? 30.0f : 0.0f;
            c.setClamped(x, y, int(70 + 20 * wave + tuft), int(140 + 30 * wave + tuft), int(60 + 10 * wave), 255);
        }
}

void disc(Canvas& c, int x0, int y0, int r, int g, int b) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
            const float a = edgeCoverage(d - 28.0f);
            if (a <= 0.0f)
                continue;
            const float rim = d > 23.0f ? 1.0f : 0.0f;
            const float shade = 1.0f - 0.35f * (y / 64.0f);
            c.setClamped(x0 + x, y0 + y, int((r + rim * 90) * shade), int((g + rim * 90) * shade),
                         int((b + rim * 90) * shade), int(255 * a));
        }
}

bool insideStar(float px, float py, float outer, float inner) {
    const float angle = std::atan2(py, px) + 3.14159265f / 2.0f;
    const float sector = 6.2831853f / 5.0f;
    float a = std::fmod(angle + 10.0f * sector, sector) / sector;  // 0..1 within a point
    a = std::fabs(a - 0.5f) * 2.0f;                                // 1 at the tip, 0 between
    const float radius = inner + (outer - inner) * a;
    return std::hypot(px, py) <= radius;
}

void star(Canvas& c, int x0, int y0, bool filled) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float px = x + 0.5f - 16.0f, py = y + 0.5f - 16.0f;
            const bool outer = insideStar(px, py, 15.0f, 6.5f);
            const bool inner = insideStar(px, py, 11.0f, 4.5f);
            if (filled && outer)
                c.setClamped(x0 + x, y0 + y, 255, inner ? 215 : 170, inner ? 60 : 20, 255);
            else if (!filled && outer && !inner)
                c.setClamped(x0 + x, y0 + y, 60, 50, 40, 220);
        }
}

void coin(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
            const float a = edgeCoverage(d - 14.0f);
            if (a <= 0.0f)
                continue;
            const int v = d > 11.0f ? 150 : int(220 - 40 * (y / 32.0f));
            c.setClamped(x0 + x, y0 + y, v, v, v + 15, int(255 * a));
        }
}

void pin(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 48; ++x) {
            const float px = x + 0.5f - 24.0f, py = y + 0.5f - 22.0f;
            const float head = std::hypot(px, py) - 18.0f;
            // The point: a triangle from the head down to (24, 62).
            const bool tip = y >= 22 && std::fabs(px) <= 18.0f * (62.0f - y) / 40.0f;
            const float a = std::max(edgeCoverage(head), tip ? 1.0f : 0.0f);
            if (a <= 0.0f)
                continue;
            const bool dot = std::hypot(px, py) < 7.0f;
            c.setClamped(x0 + x, y0 + y, dot ? 255 : 215, dot ? 255 : 50, dot ? 255 : 45, int(255 * a));
        }
}

void arrowBadge(Canvas& c, int x0, int y0) {
    disc(c, x0, y0, 40, 130, 70);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float halfWidth = (46.0f - (x + 0.5f)) * 14.0f / 22.0f;
            if (x >= 24 && x <= 46 && std::fabs(y + 0.5f - 32.0f) <= halfWidth)
                c.setClamped(x0 + x, y0 + y, 255, 255, 255, 255);
        }
}

void tree(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 64; ++x) {
            const float crown = std::hypot(x + 0.5f - 32.0f, (y + 0.5f - 34.0f) * 1.1f) - 29.0f;
            const bool trunk = y >= 56 && std::fabs(x + 0.5f - 32.0f) < 6.0f;
            if (crown < 0.5f) {
                const float light = std::clamp(1.0f - (x + y) / 110.0f, 0.0f, 1.0f);
                c.setClamped(x0 + x, y0 + y, int(40 + 40 * light), int(110 + 60 * light), int(40 + 20 * light),
                             int(255 * edgeCoverage(crown)));
            } else if (trunk) {
                c.setClamped(x0 + x, y0 + y, 110, 75, 40, 255);
            }
        }
}

void gate(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool pillar = (x < 24 || x >= 104) && y >= 8;
            const bool cap = (x < 28 || x >= 100) && y < 12;
            const bool bar = y >= 40 && y < 58 && x >= 20 && x < 108;
            if (cap)
                c.setClamped(x0 + x, y0 + y, 170, 170, 175, 255);
            else if (pillar)
                c.setClamped(x0 + x, y0 + y, int(130 + 20 * noise(x, y)), int(130 + 20 * noise(x, y)), 140, 255);
            else if (bar)
                c.setClamped(x0 + x, y0 + y, int(150 + 25 * noise(x / 8, y)), 95, 45, 255);
        }
}

void water(Canvas& c) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const float ripple = std::sin(x * 6.2831853f / 32.0f + y * 0.4f) > 0.92f ? 60.0f : 0.0f;
            c.setClamped(x, 256 + y, int(40 + ripple), int(110 + ripple), int(190 + ripple / 2), 255);
        }
}

void path(Canvas& c) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const int cx = (x / 32) * 32 + 16;
            const float d = std::hypot((x + 0.5f - cx) * 1.3f, y + 0.5f - 32.0f) - 12.0f;
            const float a = edgeCoverage(d);
            if (a > 0.0f)
                c.setClamped(x, 320 + y, 215, 190, 130, int(255 * a));
        }
}

void plate(Canvas& c) {
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            const float d = tools::roundedBoxDistance(x + 0.5f, y + 0.5f, 128.0f, 64.0f, 108.0f, 44.0f, 18.0f);
            const float a = edgeCoverage(d);
            if (a <= 0.0f)
                continue;
            const bool border = d > -5.0f;
            c.setClamped(256 + x, 256 + y, border ? 225 : 40, border ? 180 : 45, border ? 60 : 70, int(235 * a));
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: map_art output-file\n");
        return 2;
    }
    Canvas image(512, 512);
    meadow(image);
    disc(image, 256, 0, 50, 110, 210);
    disc(image, 320, 0, 120, 120, 125);
    star(image, 384, 0, true);
    star(image, 416, 0, false);
    coin(image, 448, 0);
    pin(image, 256, 64);
    arrowBadge(image, 320, 64);
    tree(image, 384, 64);
    gate(image, 256, 128);
    water(image);
    path(image);
    plate(image);
    const tools::AtlasLayout layout({{0, 0, 256, 256},
                                     {256, 0, 64, 64},
                                     {320, 0, 64, 64},
                                     {384, 0, 32, 32},
                                     {416, 0, 32, 32},
                                     {448, 0, 32, 32},
                                     {256, 64, 48, 64},
                                     {320, 64, 64, 64},
                                     {384, 64, 64, 96},
                                     {256, 128, 128, 96},
                                     {0, 256, 256, 64},
                                     {0, 320, 256, 64},
                                     {256, 256, 256, 128}});
    return tools::writePackedPng(layout, image, argv[1]) ? 0 : 1;
}
