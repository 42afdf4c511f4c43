// board_art: draws the board's images and writes the sprite descriptions that cut them.
//   board_art output-folder [columns]
// Both images are drawn on a sheet and laid apart with gutters (tools/common/AtlasCells.h); their
// cells are named once in tileAtlas() and normalMapAtlas() below.
// board_tiles.png       43-pixel cell tiles side by side on a 256 x 64 sheet, one pixel apart: the
//                       ordinary cell, the reinforced cell, the doubly reinforced cell, the shine
//                       drawn over reinforced cells, the shadow a cell casts into the hole below it
// board_normalmaps.png  normal maps on a 128 x 64 sheet (red and green 127 mean no shift, blue
//                       255, alpha fading to the edge): an explosion's outward push and a flame's
//                       upward wobble
// cells_sprites.lua, normalmaps_sprites.lua  the cell tiles and the normal maps
// game_field_sprites.lua  the shine "s_blind_tile" with its animation, the shadow
//                       "s_p_<column>_shadows_psd" of every column (default 21), and the icons of
//                       the move and time limits' announcement, cut from "helpers_atlas" (drawn
//                       by tools/helper_art)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HelperAtlas.h"
#include "PixelCanvas.h"
#include "SpriteDescriptions.h"
#include "ToolMain.h"

namespace {

constexpr int kTile = 43;

using Canvas = tools::PixelCanvas;

// The tiles, 43 pixels each, side by side on a 256 x 64 sheet one pixel apart.
const tools::AtlasCells& tileAtlas() {
    static const tools::AtlasCells cells("board_tiles", {{"cell", {0, 0, kTile, kTile}},
                                                         {"reinforced", {44, 0, kTile, kTile}},
                                                         {"doubly_reinforced", {88, 0, kTile, kTile}},
                                                         {"shine", {132, 0, kTile, kTile}},
                                                         {"shadow", {176, 0, kTile, kTile}}});
    return cells;
}

const tools::AtlasCells& normalMapAtlas() {
    static const tools::AtlasCells cells("board_normalmaps", {{"explosion", {0, 0, 64, 64}}, {"flame", {64, 0, 64, 64}}});
    return cells;
}

int left(const tools::AtlasCells& atlas, const char* cell) { return atlas.drawn(cell).x; }

// A bevelled square tile: light top-left edge, dark bottom-right edge, a faint grain inside and
// `rims` inner frames for reinforced cells.
void tile(Canvas& c, int left, int r, int g, int b, int rims) {
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            int shade = 0;
            const int edge = std::min(std::min(x, y), std::min(kTile - 1 - x, kTile - 1 - y));
            if (edge < 3)
                shade = (x < kTile - 1 - y) ? 40 - edge * 8 : -50 + edge * 10;
            for (int rim = 0; rim < rims; ++rim)
                if (edge == 6 + rim * 5 || edge == 7 + rim * 5)
                    shade -= 35;
            shade += ((x * 7 + y * 13) % 11) - 5;  // grain
            c.setClamped(left + x, y, r + shade, g + shade, b + shade, 255);
        }
}

// A white band across the tile from its bottom-left to its top-right, soft at its sides.
void shine(Canvas& c, int left) {
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const float d = std::fabs(float(x + y - (kTile - 1))) / float(kTile);
            const float a = std::max(0.0f, 1.0f - d * 3.0f);
            c.setClamped(left + x, y, 255, 255, 230, int(a * a * 200.0f));
        }
}

// Black, strong at the top edge and gone by half the tile.
void shadow(Canvas& c, int left) {
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const float t = std::max(0.0f, 1.0f - float(y) / (kTile * 0.55f));
            c.setClamped(left + x, y, 0, 0, 0, int(t * t * 170.0f));
        }
}

// A 64-pixel normal map at `left` from a displacement function (dx, dy in -1..1) and an alpha.
template <class F>
void normalMap(Canvas& c, int left, F f) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float u = (x + 0.5f) / 32.0f - 1.0f, v = (y + 0.5f) / 32.0f - 1.0f;
            float dx = 0.0f, dy = 0.0f, a = 0.0f;
            f(u, v, dx, dy, a);
            c.setClamped(left + x, y, 127 + int(std::lround(dx * 127.0f)), 127 + int(std::lround(dy * 127.0f)),
                         255, int(std::lround(a * 255.0f)));
        }
}

void explosion(float u, float v, float& dx, float& dy, float& a) {
    const float r = std::sqrt(u * u + v * v);
    if (r >= 1.0f)
        return;
    const float push = std::sin(r * 3.14159265f);  // strongest half-way out
    dx = r > 0.0f ? u / r * push : 0.0f;
    dy = r > 0.0f ? v / r * push : 0.0f;
    a = std::min(1.0f, (1.0f - r) * 3.0f);
}

void flame(float u, float v, float& dx, float& dy, float& a) {
    const float r = std::sqrt(u * u * 2.0f + v * v);
    if (r >= 1.0f)
        return;
    dx = 0.35f * std::sin(v * 9.0f);
    dy = -0.6f * (1.0f - r);
    a = std::min(1.0f, (1.0f - r) * 2.5f);
}

void fieldSprites(tools::SpriteDescriptions& d, int columns) {
    const std::string shine = tools::SpriteDescriptions::rect(tileAtlas().placed("shine"));
    d.comment("Generated by tools/board_art: the shine over reinforced cells and the shadow of every board\n"
              "column (cells of \"board_tiles\"). The shine plays once per period: its animation does not loop.");
    d.line("s_blind_tile = {\n"
           "  Image0 = \"board_tiles\", SrcRect0 = " + shine + ", Size = {43, 43},\n"
           "  Color = {255, 255, 255, 0},\n"
           "  Animation = {\n"
           "    loop = 0,\n"
           "    Frames = {\n"
           "      { duration = 0.35, color = {255, 255, 255, 0} },\n"
           "      { duration = 0.35, color = {255, 255, 255, 255} },\n"
           "      { duration = 0.0, color = {255, 255, 255, 0} },\n"
           "    },\n"
           "  },\n"
           "}");
    for (int x = 0; x < columns; ++x)
        d.sprite("s_p_" + std::to_string(x) + "_shadows_psd", tileAtlas(), "shadow");
    d.comment("The limit announcement's icons: moves and time (cells of \"helpers_atlas\").");
    d.sprite("s_steps_levels_times_steps_psd", tools::helperAtlas(), "moves");
    d.sprite("s_time_levels_times_steps_psd", tools::helperAtlas(), "clock");
}

bool writeDescriptions(const std::string& out, int columns) {
    tools::SpriteDescriptions cells;
    cells.comment("Cell tiles: 43-pixel cells of \"board_tiles\" (drawn by tools/board_art).");
    cells.sprite("s_cell1", tileAtlas(), "cell");
    cells.sprite("s_cell2", tileAtlas(), "reinforced", kTile, kTile, ", rotCenter = {21.5, 21.5}");
    cells.sprite("s_cell3", tileAtlas(), "doubly_reinforced", kTile, kTile, ", rotCenter = {21.5, 21.5}");
    tools::SpriteDescriptions normals;
    normals.comment("Normal maps of the screen distortion (cells of \"board_normalmaps\", drawn by tools/board_art):\n"
                    "red and green 127 leave the picture in place, other values push it sideways and up or down.");
    normals.sprite("explosion_normalmap", normalMapAtlas(), "explosion");
    normals.sprite("fire_normalmap", normalMapAtlas(), "flame");
    tools::SpriteDescriptions field;
    fieldSprites(field, columns);
    return cells.write(out + "/cells_sprites.lua") && normals.write(out + "/normalmaps_sprites.lua") &&
           field.write(out + "/game_field_sprites.lua");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: board_art output-folder [columns]\n");
        return 2;
    }
    const int columns = argc == 3 ? std::atoi(argv[2]) : 21;
    if (columns < 1 || columns > 256) {
        std::fprintf(stderr, "board_art: columns must be 1..256\n");
        return 2;
    }

    return tools::runIntoFolder("board_art", argv[1], [&](const std::string& out) {
        Canvas tiles(256, 64);
        tile(tiles, left(tileAtlas(), "cell"), 96, 112, 138, 0);
        tile(tiles, left(tileAtlas(), "reinforced"), 196, 150, 72, 1);
        tile(tiles, left(tileAtlas(), "doubly_reinforced"), 170, 96, 52, 2);
        shine(tiles, left(tileAtlas(), "shine"));
        shadow(tiles, left(tileAtlas(), "shadow"));

        Canvas normals(128, 64);
        normalMap(normals, left(normalMapAtlas(), "explosion"), explosion);
        normalMap(normals, left(normalMapAtlas(), "flame"), flame);

        return tools::writeAtlas(tileAtlas(), tiles, out + "/board_tiles.png") &&
               tools::writeAtlas(normalMapAtlas(), normals, out + "/board_normalmaps.png") &&
               writeDescriptions(out, columns);
    });
}
