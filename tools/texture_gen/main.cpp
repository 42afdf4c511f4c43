// texture_gen: draws the bundled demonstration images and writes each as PNG and DXT5 DDS.
//   texture_gen output-folder
// numbered_atlas  256 x 256, a 4 x 4 grid of 64-pixel cells numbered 0 to 15 (for frame and UV
//                 checks: every cell has its own colour and its number)
// soft_mask       128 x 128 white disc whose alpha falls off softly; transparent corners
// normal_map      128 x 128 radial displacement: red and green 127 mean no shift, blue 255
// particle_atlas  particle images, white with alpha shapes, drawn on a 128 x 64 sheet and laid
//                 apart with gutters (tools/common/AtlasLayout.h; media/particles/
//                 particle_sprites.lua names where each one lands): 32-pixel soft dot (0, 0),
//                 star (32, 0), ring (64, 0), soft-edged square (96, 0); a 64 x 16 tail ribbon
//                 (0, 32) whose alpha rises from its left end to its right end; an opaque white
//                 32-pixel square (64, 32)
// The TKT versions are made from the PNG files with tkt_write.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AtlasLayout.h"
#include "ImageWriter.h"
#include "PixelCanvas.h"

namespace {

using Canvas = tools::PixelCanvas;
using tools::Rgba;

// 3 x 5 digits, one row per entry, bit 2 = left column.
const uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

Canvas numberedAtlas() {
    Canvas c(256, 256);
    const uint8_t palette[16][3] = {
        {200, 60, 60},  {60, 160, 60},  {60, 90, 200},  {210, 180, 40}, {160, 60, 180}, {40, 170, 170},
        {230, 120, 40}, {120, 120, 120}, {240, 140, 170}, {110, 70, 30}, {150, 210, 90}, {30, 60, 110},
        {250, 220, 160}, {90, 30, 60},  {180, 220, 240}, {20, 20, 20},
    };
    for (uint32_t cell = 0; cell < 16; ++cell) {
        uint32_t cx = (cell % 4) * 64, cy = (cell / 4) * 64;
        const uint8_t* bg = palette[cell];
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x) {
                bool border = x < 2 || y < 2 || x >= 62 || y >= 62;
                if (border)
                    c.set(cx + x, cy + y, Rgba{0, 0, 0, 255});
                else
                    c.set(cx + x, cy + y, Rgba{bg[0], bg[1], bg[2], 255});
            }
        // The number in white, 4-pixel dots, centred.
        std::string text = std::to_string(cell);
        uint32_t scale = 4, glyphW = 3 * scale, gap = scale;
        uint32_t textW = uint32_t(text.size()) * glyphW + uint32_t(text.size() - 1) * gap;
        uint32_t x0 = cx + (64 - textW) / 2, y0 = cy + (64 - 5 * scale) / 2;
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t* glyph = kDigits[text[i] - '0'];
            for (uint32_t row = 0; row < 5; ++row)
                for (uint32_t col = 0; col < 3; ++col)
                    if (glyph[row] & (4 >> col))
                        for (uint32_t dy = 0; dy < scale; ++dy)
                            for (uint32_t dx = 0; dx < scale; ++dx)
                                c.set(x0 + uint32_t(i) * (glyphW + gap) + col * scale + dx, y0 + row * scale + dy,
                                      Rgba{255, 255, 255, 255});
        }
    }
    return c;
}

double smoothstep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

Canvas softMask() {
    Canvas c(128, 128);
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 128; ++x) {
            double d = std::hypot(x + 0.5 - 64, y + 0.5 - 64);
            double a = 1.0 - smoothstep(44, 62, d);
            c.set(x, y, Rgba{255, 255, 255, uint8_t(std::lround(a * 255))});
        }
    return c;
}

Canvas normalMap() {
    Canvas c(128, 128);
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 128; ++x) {
            double dx = x + 0.5 - 64, dy = y + 0.5 - 64;
            double d = std::hypot(dx, dy);
            // Outward push that peaks half way and fades at the rim.
            double strength = d < 1e-6 ? 0.0 : std::sin(std::min(d / 60.0, 1.0) * M_PI);
            double nx = d < 1e-6 ? 0 : dx / d * strength, ny = d < 1e-6 ? 0 : dy / d * strength;
            double a = 1.0 - smoothstep(54, 63, d);
            c.set(x, y,
                  Rgba{uint8_t(std::lround(127 + 120 * nx)), uint8_t(std::lround(127 + 120 * ny)), 255,
                       uint8_t(std::lround(a * 255))});
        }
    return c;
}

Canvas particleAtlas() {
    Canvas c(128, 64);
    auto cell = [&c](uint32_t ox, uint32_t oy, auto alphaAt) {
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 32; ++x) {
                double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
                double a = std::clamp(alphaAt(dx, dy), 0.0, 1.0);
                c.set(ox + x, oy + y, Rgba{255, 255, 255, uint8_t(std::lround(a * 255))});
            }
    };
    cell(0, 0, [](double dx, double dy) { return 1.0 - smoothstep(2, 15.5, std::hypot(dx, dy)); });
    cell(32, 0, [](double dx, double dy) {
        double d = std::hypot(dx, dy);
        double arms = std::max(1.0 - std::fabs(dx) / 2.5, 1.0 - std::fabs(dy) / 2.5);
        return std::max(arms * (1.0 - smoothstep(6, 15.5, d)), 1.0 - smoothstep(2, 5, d));
    });
    cell(64, 0, [](double dx, double dy) { return 1.0 - smoothstep(1.5, 3.5, std::fabs(std::hypot(dx, dy) - 11)); });
    cell(96, 0, [](double dx, double dy) {
        return (1.0 - smoothstep(10, 15.5, std::fabs(dx))) * (1.0 - smoothstep(10, 15.5, std::fabs(dy)));
    });
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            double across = 1.0 - smoothstep(4, 8, std::fabs(y + 0.5 - 8));
            double along = (x + 0.5) / 64.0;
            c.set(x, 32 + y, Rgba{255, 255, 255, uint8_t(std::lround(across * along * 255))});
        }
    for (uint32_t y = 32; y < 64; ++y)
        for (uint32_t x = 64; x < 96; ++x)
            c.set(x, y, Rgba{255, 255, 255, 255});
    return c;
}

tools::AtlasLayout particleLayout() {
    return tools::AtlasLayout(
        {{0, 0, 32, 32}, {32, 0, 32, 32}, {64, 0, 32, 32}, {96, 0, 32, 32}, {0, 32, 64, 16}, {64, 32, 32, 32}});
}

bool writeImage(const std::string& folder, const std::string& name, const Canvas& c) {
    if (!c.writePng(folder + "/" + name + ".png"))
        return false;
    const uint32_t width = uint32_t(c.width), height = uint32_t(c.height);
    std::vector<uint8_t> blocks = TK::ImageWriter::encodeDxt5(c.rgba.data(), width, height);
    std::vector<uint8_t> dds = TK::ImageWriter::buildDds(width, height, 0x4, "DXT5", blocks);
    return TK::ImageWriter::writeFile(folder + "/" + name + ".dds", dds);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: texture_gen output-folder\n");
        return 2;
    }
    std::string folder = argv[1];
    bool ok = writeImage(folder, "numbered_atlas", numberedAtlas()) && writeImage(folder, "soft_mask", softMask()) &&
              writeImage(folder, "normal_map", normalMap()) && writeImage(folder, "particle_atlas", particleLayout().pack(particleAtlas()));
    if (!ok) {
        std::fprintf(stderr, "texture_gen: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
