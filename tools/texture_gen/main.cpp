// texture_gen: draws the bundled demonstration images, each written as PNG and DXT5 DDS, and the
// particle atlas, written as PNG alone (the content reads no other form of it), with its descriptions.
//   texture_gen output-folder
// numbered_atlas  256 x 256, a 4 x 4 grid of 64-pixel cells numbered 0 to 15 (for frame and UV
//                 checks: every cell has its own colour and its number)
// soft_mask       128 x 128 white disc whose alpha falls off softly; transparent corners
// normal_map      128 x 128 radial displacement: red and green 127 mean no shift, blue 255
// particle_atlas  particle images, white with alpha shapes, named once in particleCells() below,
//                 drawn on a 128 x 64 sheet and laid apart with gutters: 32-pixel soft dot, star,
//                 ring and soft-edged square; a 64 x 16 tail ribbon whose alpha rises from its
//                 left end to its right end; an opaque white 32-pixel square
// particle_sprites.lua  their descriptions, which belong in media/particles beside the effects
// The TKT versions are made from the PNG files with tkt_write.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AtlasCells.h"
#include "ImageWriter.h"
#include "PixelCanvas.h"
#include "SpriteDescriptions.h"
#include "ToolMain.h"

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

// The particle images, named once: the drawing, the layout and the descriptions read them here.
const tools::AtlasCells& particleCells() {
    static const tools::AtlasCells cells("particle_atlas", {{"dot", {0, 0, 32, 32}},
                                                            {"star", {32, 0, 32, 32}},
                                                            {"ring", {64, 0, 32, 32}},
                                                            {"flake", {96, 0, 32, 32}},
                                                            {"ribbon", {0, 32, 64, 16}},
                                                            {"block", {64, 32, 32, 32}}});
    return cells;
}

Canvas particleAtlas() {
    Canvas c(128, 64);
    auto cell = [&c](const char* name, auto alphaAt) {
        const tools::CellRect& r = particleCells().drawn(name);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                double dx = x + 0.5 - r.w / 2.0, dy = y + 0.5 - r.h / 2.0;
                double a = std::clamp(alphaAt(dx, dy, x, y), 0.0, 1.0);
                c.set(r.x + x, r.y + y, Rgba{255, 255, 255, uint8_t(std::lround(a * 255))});
            }
    };
    cell("dot", [](double dx, double dy, int, int) { return 1.0 - smoothstep(2, 15.5, std::hypot(dx, dy)); });
    cell("star", [](double dx, double dy, int, int) {
        double d = std::hypot(dx, dy);
        double arms = std::max(1.0 - std::fabs(dx) / 2.5, 1.0 - std::fabs(dy) / 2.5);
        return std::max(arms * (1.0 - smoothstep(6, 15.5, d)), 1.0 - smoothstep(2, 5, d));
    });
    cell("ring", [](double dx, double dy, int, int) {
        return 1.0 - smoothstep(1.5, 3.5, std::fabs(std::hypot(dx, dy) - 11));
    });
    cell("flake", [](double dx, double dy, int, int) {
        return (1.0 - smoothstep(10, 15.5, std::fabs(dx))) * (1.0 - smoothstep(10, 15.5, std::fabs(dy)));
    });
    // The tail ribbon: its alpha rises from its left end to its right end.
    cell("ribbon", [](double, double dy, int x, int) {
        double across = 1.0 - smoothstep(4, 8, std::fabs(dy));
        double along = (x + 0.5) / 64.0;
        return across * along;
    });
    cell("block", [](double, double, int, int) { return 1.0; });
    return c;
}

bool writeParticleSprites(const std::string& folder) {
    const tools::AtlasCells& p = particleCells();
    tools::SpriteDescriptions d;
    d.comment("Particle sprites: cells of \"particle_atlas\" (white images with alpha shapes, drawn by\n"
              "tools/texture_gen, each cell with a 2-pixel gutter).");
    for (const char* cell : {"dot", "star", "ring", "flake"})
        d.sprite(std::string("particle_") + cell, p, cell);
    d.comment("The tail ribbon: 64 x 16, its alpha rising towards the head end (right).");
    d.sprite("particle_ribbon", p, "ribbon");
    d.comment("An opaque white square, for exact colours.");
    d.sprite("particle_block", p, "block");
    return d.write(folder + "/particle_sprites.lua");
}

bool writeImage(const std::string& folder, const std::string& name, const Canvas& c) {
    if (!c.writePng(folder + "/" + name + ".png"))
        return false;
    const uint32_t width = uint32_t(c.width), height = uint32_t(c.height);
    std::vector<uint8_t> blocks = TK::ImageWriter::encodeDxt5(c.rgba.data(), width, height);
    std::vector<uint8_t> dds = TK::ImageWriter::buildDds(width, height, 0x4, "DXT5", blocks);
    tools::writeOutputFile(folder + "/" + name + ".dds", dds);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runFolderTool(argc, argv, "texture_gen", [&](const std::string& folder) {
        if (!particleCells().error().empty()) {
            std::fprintf(stderr, "texture_gen: cannot lay out the particle atlas: %s\n", particleCells().error().c_str());
            return false;
        }
        bool ok = writeImage(folder, "numbered_atlas", numberedAtlas()) && writeImage(folder, "soft_mask", softMask()) &&
                  writeImage(folder, "normal_map", normalMap()) &&
                  particleCells().layout().pack(particleAtlas()).writePng(folder + "/particle_atlas.png");
        if (!ok) {
            std::fprintf(stderr, "texture_gen: cannot write into %s\n", folder.c_str());
            return false;
        }
        return writeParticleSprites(folder);
    });
}
