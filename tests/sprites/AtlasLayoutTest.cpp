// The art tools' atlas layout: cells drawn side by side on a sheet move apart, keep their texels,
// get a gutter that repeats their own edge, and their fully transparent texels take the colour of
// the nearest visible ones.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AtlasCells.h"
#include "AtlasLayout.h"
#include "SpriteDescriptions.h"

using tools::AtlasLayout;
using tools::CellRect;
using tools::PixelCanvas;
using tools::Rgba;

namespace {

Rgba at(PixelCanvas& c, int x, int y) {
    const uint8_t* p = c.pixel(x, y);
    return Rgba{p[0], p[1], p[2], p[3]};
}

std::string text(Rgba c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

bool same(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A sheet of touching cells: every texel has a colour of its own (cell by cell), opaque.
PixelCanvas patterned(int w, int h) {
    PixelCanvas sheet(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sheet.set(x, y, Rgba{uint8_t(x * 7), uint8_t(y * 11), uint8_t(x * y), 255});
    return sheet;
}

}  // namespace

TEST(AtlasLayout, TouchingCellsMoveApartKeepTheirTexelsAndRepeatTheirEdgesInTheGutter) {
    // Cells of several sizes touching each other, as the map's and the helpers' sheets have them;
    // a wide cell under two narrow ones and a tall one beside two short ones.
    const std::vector<CellRect> cells = {{0, 0, 16, 8},  {16, 0, 8, 8},  {24, 0, 8, 16}, {0, 8, 24, 8},
                                         {0, 16, 12, 6}, {12, 16, 20, 6}};
    const AtlasLayout layout(cells);
    ASSERT_EQ(layout.error(), "");
    PixelCanvas sheet = patterned(32, 22);
    PixelCanvas atlas = layout.pack(sheet);
    const int g = AtlasLayout::kGutter;
    std::vector<CellRect> placed;
    for (const CellRect& c : cells) {
        SCOPED_TRACE("cell at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        CellRect p{};
        ASSERT_TRUE(layout.place(c, p));
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
        ASSERT_GE(p.x - g, 0);
        ASSERT_GE(p.y - g, 0);
        ASSERT_LE(p.x + p.w + g, atlas.width);
        ASSERT_LE(p.y + p.h + g, atlas.height);
        for (int y = -g; y < c.h + g; ++y)
            for (int x = -g; x < c.w + g; ++x) {
                // Inside, the drawn texel; in the gutter, the cell's nearest edge texel.
                const int sx = std::clamp(x, 0, c.w - 1), sy = std::clamp(y, 0, c.h - 1);
                const Rgba want = at(sheet, c.x + sx, c.y + sy), got = at(atlas, p.x + x, p.y + y);
                ASSERT_TRUE(same(got, want)) << "at " << x << ", " << y << ": " << text(got) << " for " << text(want);
            }
        placed.push_back(p);
    }
    // No two cells with their gutters share a texel.
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            const CellRect& a = placed[i];
            const CellRect& b = placed[j];
            const bool apart = a.x + a.w + 2 * g <= b.x || b.x + b.w + 2 * g <= a.x || a.y + a.h + 2 * g <= b.y ||
                               b.y + b.h + 2 * g <= a.y;
            EXPECT_TRUE(apart) << "cells " << i << " and " << j << " are closer than two gutters";
        }
    // A cell moves right by gutter x (2n + 1), n being the number of distinct left edges left of its
    // own (0, 12, 16 and 24 are the left edges here), and down likewise (top edges 0, 8 and 16).
    EXPECT_EQ(placed[2].x, 24 + g * (2 * 3 + 1));
    EXPECT_EQ(placed[2].y, 0 + g);
    EXPECT_EQ(placed[5].x, 12 + g * (2 * 1 + 1));
    EXPECT_EQ(placed[5].y, 16 + g * (2 * 2 + 1));
    // A part of a cell lands where that part of the cell lands.
    CellRect part{};
    ASSERT_TRUE(layout.place(CellRect{14, 10, 6, 4}, part));
    EXPECT_EQ(part, (CellRect{14 + placed[3].x - 0, 10 + placed[3].y - 8, 6, 4}));
}

TEST(AtlasLayout, TransparentTexelsTakeTheColourOfTheNearestVisibleOnes) {
    // One 12 x 5 cell: a red texel at its left end, a blue one at its right end, the rest
    // transparent black; a second cell with nothing visible stays as drawn.
    PixelCanvas sheet(20, 5);
    sheet.set(1, 2, Rgba{200, 0, 0, 255});
    sheet.set(10, 2, Rgba{0, 0, 200, 128});
    const AtlasLayout layout({{0, 0, 12, 5}, {12, 0, 8, 5}});
    ASSERT_EQ(layout.error(), "");
    PixelCanvas atlas = layout.pack(sheet);
    CellRect cell{}, empty{};
    ASSERT_TRUE(layout.place(CellRect{0, 0, 12, 5}, cell));
    ASSERT_TRUE(layout.place(CellRect{12, 0, 8, 5}, empty));
    struct Case {
        int x, y;
        Rgba want;
    } cases[] = {
        {1, 2, {200, 0, 0, 255}},   // the visible texels stay as they are
        {10, 2, {0, 0, 200, 128}},
        {0, 0, {200, 0, 0, 0}},     // near the red texel: red, still transparent
        {3, 4, {200, 0, 0, 0}},
        {11, 0, {0, 0, 200, 0}},    // near the blue one: blue
        {8, 3, {0, 0, 200, 0}},
        {-2, 2, {200, 0, 0, 0}},    // the gutter repeats the bled edge
        {13, 2, {0, 0, 200, 0}},
    };
    for (const Case& c : cases) {
        const Rgba got = at(atlas, cell.x + c.x, cell.y + c.y);
        EXPECT_TRUE(same(got, c.want)) << c.x << ", " << c.y << ": " << text(got) << " for " << text(c.want);
    }
    // Half way, the colour is a mix of both and never darker than either.
    const Rgba middle = at(atlas, cell.x + 5, cell.y + 2);
    EXPECT_EQ(middle.a, 0);
    EXPECT_GE(middle.r + middle.b, 190) << text(middle);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_TRUE(same(at(atlas, empty.x + x, empty.y + y), Rgba{0, 0, 0, 0}));
}

TEST(AtlasLayout, CellsThatCannotBeLaidOutSayWhy) {
    struct Case {
        const char* what;
        std::vector<CellRect> cells;
        const char* error;
    } cases[] = {
        {"overlapping", {{0, 0, 8, 8}, {4, 4, 8, 8}}, "overlap"},
        {"empty", {{0, 0, 0, 8}}, "empty"},
        {"left of the sheet", {{-4, 0, 8, 8}}, "left of"},
        // A size or a place no texture holds is refused before any arithmetic on it.
        {"too wide", {{0, 0, 2147483647, 8}}, "largest texture"},
        {"too far down", {{0, 2147483000, 8, 8}}, "largest texture"},
        {"an atlas larger than a texture", {{0, 0, 1024, 8}, {1024, 0, 1024, 8}}, "larger than the largest texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AtlasLayout layout(c.cells);
        EXPECT_NE(layout.error().find(c.error), std::string::npos) << layout.error();
        CellRect out{};
        EXPECT_FALSE(layout.place(c.cells[0], out));
    }
    // A rectangle across two cells, or beyond every cell, has no place.
    const AtlasLayout layout({{0, 0, 8, 8}, {8, 0, 8, 8}});
    CellRect out{};
    EXPECT_FALSE(layout.place(CellRect{4, 0, 8, 8}, out));
    EXPECT_FALSE(layout.place(CellRect{0, 8, 4, 4}, out));
    EXPECT_FALSE(layout.place(CellRect{4, 0, 2147483647, 4}, out)) << "a size beyond every texture";
}

// An atlas's named cells: the descriptions ask the layout where a named cell lands; a name no table
// has, a part no single cell holds or a layout that refuses its cells stops the tool with a message
// (an exception its main reports) instead of writing a rectangle of zeros.
TEST(AtlasCells, DescriptionsComeFromTheLayoutAndRefusedCellsStopTheTool) {
    const tools::AtlasCells atlas("demo_atlas", {{"wide", {0, 0, 16, 8}},
                                                 {"tall", {16, 0, 8, 16}},
                                                 {"corner", {18, 2, 4, 4}, true}});
    ASSERT_EQ(atlas.error(), "");
    tools::SpriteDescriptions d;
    d.sprite("first", atlas, "wide");
    d.sprite("second", atlas, "tall", 40, 80, ", rotCenter = {4, 8}");
    d.sprite("piece", atlas, "corner");
    EXPECT_EQ(d.text(),
              "first = { Image0 = \"demo_atlas\", SrcRect0 = {2, 2, 18, 10}, Size = {16, 8} }\n"
              "second = { Image0 = \"demo_atlas\", SrcRect0 = {22, 2, 30, 18}, Size = {40, 80}, rotCenter = {4, 8} }\n"
              "piece = { Image0 = \"demo_atlas\", SrcRect0 = {24, 4, 28, 8}, Size = {4, 4} }\n");
    EXPECT_THROW(d.sprite("unknown", atlas, "no such cell"), std::runtime_error);

    struct Case {
        const char* what;
        std::vector<tools::NamedCell> cells;
        const char* error;
    } cases[] = {
        {"a part across two cells", {{"a", {0, 0, 8, 8}}, {"b", {8, 0, 8, 8}}, {"across", {4, 0, 8, 8}, true}}, "no single cell"},
        {"a name given twice", {{"a", {0, 0, 8, 8}}, {"a", {8, 0, 8, 8}}}, "twice"},
        {"overlapping cells", {{"a", {0, 0, 8, 8}}, {"b", {4, 4, 8, 8}}}, "overlap"},
        {"a cell over the largest texture", {{"a", {0, 0, 4096, 8}}}, "largest texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tools::AtlasCells refused("refused", c.cells);
        EXPECT_NE(refused.error().find(c.error), std::string::npos) << refused.error();
        tools::SpriteDescriptions none;
        EXPECT_THROW(none.sprite("a", refused, "a"), std::runtime_error);
        EXPECT_EQ(none.text(), "") << "nothing is written for a cell without a place";
        EXPECT_FALSE(tools::writeAtlas(refused, PixelCanvas(16, 16), ::testing::TempDir() + "/refused.png"));
    }
}
