// board_art: draws the board's images and writes the sprite descriptions that need one table per
// board column.
//   board_art output-folder [columns]
// Both images are drawn on a sheet and laid apart with gutters (tools/common/AtlasLayout.h);
// media/board/cells_sprites.lua, media/board/normalmaps_sprites.lua and the file written here name
// where each cell lands.
// board_tiles.png       43-pixel cell tiles side by side on a 256 x 64 sheet from x = 0, one pixel
//                       apart: the ordinary cell (0), the reinforced cell (44), the doubly
//                       reinforced cell (88), the shine drawn over reinforced cells (132), the
//                       shadow a cell casts into the hole below it (176)
// board_normalmaps.png  normal maps on a 128 x 64 sheet (red and green 127 mean no shift, blue
//                       255, alpha fading to the edge): an explosion's outward push (0, 0) and a
//                       flame's upward wobble (64, 0)
// game_field_sprites.lua  the shine "s_blind_tile" with its animation, the shadow
//                       "s_p_<column>_shadows_psd" of every column (default 21), and the icons of
//                       the move and time limits' announcement, cut from "helpers_atlas" (drawn
//                       by tools/helper_art)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "AtlasLayout.h"
#include "HelperAtlasLayout.h"
#include "PixelCanvas.h"

namespace {

constexpr int kTile = 43;

using Canvas = tools::PixelCanvas;

const tools::AtlasLayout& tileLayout() {
    static const tools::AtlasLayout layout({{0, 0, kTile, kTile},
                                            {44, 0, kTile, kTile},
                                            {88, 0, kTile, kTile},
                                            {132, 0, kTile, kTile},
                                            {176, 0, kTile, kTile}});
    return layout;
}

const tools::AtlasLayout& normalMapLayout() {
    static const tools::AtlasLayout layout({{0, 0, 64, 64}, {64, 0, 64, 64}});
    return layout;
}

// The source rectangle "{left, top, right, bottom}" in the atlas of a rectangle drawn on its sheet.
std::string atlasRect(const tools::AtlasLayout& layout, tools::CellRect drawn) {
    tools::CellRect r{};
    layout.place(drawn, r);
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.x + r.w) + ", " +
           std::to_string(r.y + r.h) + "}";
}

std::string tileRect(int left) { return atlasRect(tileLayout(), tools::CellRect{left, 0, kTile, kTile}); }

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

std::string fieldSprites(int columns) {
    std::string text =
        "-- Generated by tools/board_art: the shine over reinforced cells and the shadow of every board\n"
        "-- column (cells of \"board_tiles\"). The shine plays once per period: its animation does not loop.\n"
        "s_blind_tile = {\n"
        "  Image0 = \"board_tiles\", SrcRect0 = " +
        tileRect(132) +
        ", Size = {43, 43},\n"
        "  Color = {255, 255, 255, 0},\n"
        "  Animation = {\n"
        "    loop = 0,\n"
        "    Frames = {\n"
        "      { duration = 0.35, color = {255, 255, 255, 0} },\n"
        "      { duration = 0.35, color = {255, 255, 255, 255} },\n"
        "      { duration = 0.0, color = {255, 255, 255, 0} },\n"
        "    },\n"
        "  },\n"
        "}\n";
    for (int x = 0; x < columns; ++x)
        text += "s_p_" + std::to_string(x) +
                "_shadows_psd = { Image0 = \"board_tiles\", SrcRect0 = " + tileRect(176) + ", Size = {43, 43} }\n";
    text +=
        "-- The limit announcement's icons: moves and time (cells of \"helpers_atlas\").\n"
        "s_steps_levels_times_steps_psd = { Image0 = \"helpers_atlas\", SrcRect0 = " +
        atlasRect(tools::helperAtlasLayout(), tools::CellRect{0, 0, 32, 32}) +
        ", Size = {32, 32} }\n"
        "s_time_levels_times_steps_psd = { Image0 = \"helpers_atlas\", SrcRect0 = " +
        atlasRect(tools::helperAtlasLayout(), tools::CellRect{32, 0, 32, 32}) + ", Size = {32, 32} }\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: board_art output-folder [columns]\n");
        return 2;
    }
    const std::string out = argv[1];
    const int columns = argc == 3 ? std::atoi(argv[2]) : 21;
    if (columns < 1 || columns > 256) {
        std::fprintf(stderr, "board_art: columns must be 1..256\n");
        return 2;
    }

    Canvas tiles(256, 64);
    tile(tiles, 0, 96, 112, 138, 0);
    tile(tiles, 44, 196, 150, 72, 1);
    tile(tiles, 88, 170, 96, 52, 2);
    shine(tiles, 132);
    shadow(tiles, 176);

    Canvas normals(128, 64);
    normalMap(normals, 0, explosion);
    normalMap(normals, 64, flame);

    std::ofstream sprites(out + "/game_field_sprites.lua", std::ios::binary);
    sprites << fieldSprites(columns);
    sprites.close();
    if (!tools::writePackedPng(tileLayout(), tiles, out + "/board_tiles.png") ||
        !tools::writePackedPng(normalMapLayout(), normals, out + "/board_normalmaps.png") || !sprites) {
        std::fprintf(stderr, "board_art: cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
