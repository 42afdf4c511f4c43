// level_art: draws the atlas of the level screens and writes its sprite descriptions.
//   level_art output-folder
// level_atlas.png    the cells side by side, laid apart with gutters (the level's backdrop and frame
//                    are stretched far, so their edges must repeat themselves): the backdrop and
//                    the frame, each a light 16-pixel square in a one-texel rim of a third of its
//                    colour; the flash, a 16-pixel white glow that fades out towards its edge (the
//                    end effects stretch it into a band); the halo, a white glow around a clear
//                    160 x 80 box that fades out 24 pixels beyond it (the move warning swells it
//                    around the moves counter, whose panel covers its middle).
//                    The white pictures take the colour their scenes tint them with.
// level_sprites.lua  their descriptions
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "AtlasCells.h"
#include "PixelCanvas.h"
#include "ShapeDistance.h"
#include "SpriteDescriptions.h"
#include "ToolMain.h"

namespace {

using tools::Rgba;

enum class Look { kRimmedSquare, kGlow, kHalo };

struct Cell {
    const char* name;
    Rgba colour;
    int width, height;
    Look look;
};

// The cells, named once: the layout, the drawing and the descriptions all read this table.
const Cell kCells[] = {
    {"backdrop", {15, 255, 128, 255}, 16, 16, Look::kRimmedSquare},
    {"frame", {95, 255, 128, 255}, 16, 16, Look::kRimmedSquare},
    {"flash", {255, 255, 255, 255}, 16, 16, Look::kGlow},
    {"halo", {255, 255, 255, 255}, 208, 128, Look::kHalo},
};
// The halo's glow reaches this far beyond its box, whose corners are rounded this much.
constexpr float kHaloReach = 24.0f;
constexpr float kHaloCorner = 8.0f;

const tools::AtlasCells& levelAtlas() {
    static const tools::AtlasCells cells("level_atlas", [] {
        std::vector<tools::NamedCell> list;
        int left = 0;
        for (const Cell& c : kCells) {
            list.push_back(tools::NamedCell{c.name, tools::CellRect{left, 0, c.width, c.height}});
            left += c.width;
        }
        return list;
    }());
    return cells;
}

void drawCell(tools::PixelCanvas& c, const Cell& cell) {
    const tools::CellRect& r = levelAtlas().drawn(cell.name);
    const Rgba& k = cell.colour;
    const float cx = r.w * 0.5f, cy = r.h * 0.5f;
    switch (cell.look) {
        case Look::kRimmedSquare:
            c.rect(r.x, r.y, r.x + r.w, r.y + r.h, Rgba{uint8_t(k.r / 3), uint8_t(k.g / 3), uint8_t(k.b / 3), k.a});
            c.rect(r.x + 1, r.y + 1, r.x + r.w - 1, r.y + r.h - 1, k);
            break;
        case Look::kGlow:
            // Full strength in the middle, nothing at the edge, smoothly between.
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) {
                    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / cx;
                    const float t = std::clamp((1.0f - d) / 0.6f, 0.0f, 1.0f);
                    c.set(r.x + x, r.y + y, Rgba{k.r, k.g, k.b, uint8_t(std::lround(k.a * t * t * (3.0f - 2.0f * t)))});
                }
            break;
        case Look::kHalo:
            // Full strength inside the box, fading out (quadratically) to nothing at the reach.
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) {
                    const float d = tools::roundedBoxDistance(x + 0.5f, y + 0.5f, cx, cy, cx - kHaloReach - kHaloCorner,
                                                              cy - kHaloReach - kHaloCorner, kHaloCorner);
                    const float t = std::clamp(1.0f - d / kHaloReach, 0.0f, 1.0f);
                    c.set(r.x + x, r.y + y, Rgba{k.r, k.g, k.b, uint8_t(std::lround(k.a * t * t))});
                }
            break;
    }
}

tools::PixelCanvas sheet() {
    tools::PixelCanvas c(levelAtlas().sheetWidth(), levelAtlas().sheetHeight());
    for (const Cell& cell : kCells)
        drawCell(c, cell);
    return c;
}

bool writeDescriptions(const std::string& folder) {
    tools::SpriteDescriptions d;
    d.comment("Sprites of the level screens, cut from \"level_atlas\" (drawn by tools/level_art: cells with a\n"
              "gutter of 2 pixels that repeats their edge, as the level's backdrop and frame are stretched far;\n"
              "the flash and the halo are white, for their scenes to tint).");
    for (const Cell& cell : kCells)
        d.sprite(cell.name, levelAtlas(), cell.name);
    return d.write(folder + "/level_sprites.lua");
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runFolderTool(argc, argv, "level_art", [](const std::string& folder) {
        return tools::writeAtlas(levelAtlas(), sheet(), folder + "/level_atlas.png") && writeDescriptions(folder);
    });
}
