// level_art: draws the atlas of the level screens and writes its sprite descriptions.
//   level_art output-folder
// level_atlas.png    four 16-pixel cells side by side on a 64 x 16 sheet, laid apart with gutters
//                    (the level's backdrop and frame are stretched far, so their edges must repeat
//                    themselves): the backdrop, the frame, the flash and the badge, each a light
//                    square in a one-texel rim of a third of its colour
// level_sprites.lua  their descriptions
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "AtlasCells.h"
#include "PixelCanvas.h"
#include "SpriteDescriptions.h"
#include "ToolMain.h"

namespace {

using tools::Rgba;

struct Cell {
    const char* name;
    Rgba colour;
};

// The cells, named once: the layout, the drawing and the descriptions all read this table.
const Cell kCells[] = {
    {"backdrop", {15, 255, 128, 255}},
    {"frame", {95, 255, 128, 255}},
    {"flash", {175, 255, 128, 255}},
    {"badge", {255, 255, 128, 255}},
};
constexpr int kSide = 16;

const tools::AtlasCells& levelAtlas() {
    static const tools::AtlasCells cells("level_atlas", [] {
        std::vector<tools::NamedCell> list;
        int left = 0;
        for (const Cell& c : kCells) {
            list.push_back(tools::NamedCell{c.name, tools::CellRect{left, 0, kSide, kSide}});
            left += kSide;
        }
        return list;
    }());
    return cells;
}

tools::PixelCanvas sheet() {
    tools::PixelCanvas c(kSide * int(std::size(kCells)), kSide);
    for (const Cell& cell : kCells) {
        const tools::CellRect& r = levelAtlas().drawn(cell.name);
        const Rgba& k = cell.colour;
        c.rect(r.x, r.y, r.x + r.w, r.y + r.h, Rgba{uint8_t(k.r / 3), uint8_t(k.g / 3), uint8_t(k.b / 3), k.a});
        c.rect(r.x + 1, r.y + 1, r.x + r.w - 1, r.y + r.h - 1, k);
    }
    return c;
}

bool writeDescriptions(const std::string& folder) {
    tools::SpriteDescriptions d;
    d.comment("Sprites of the level screens, cut from \"level_atlas\" (drawn by tools/level_art: four 16-pixel\n"
              "cells, each with a gutter of 2 pixels that repeats its edge, as the level's backdrop and frame are\n"
              "stretched far).");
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
