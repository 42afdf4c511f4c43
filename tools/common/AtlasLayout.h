#pragma once
// Lays the cells of a drawn sheet apart into the atlas the game samples, so that a sprite drawn
// scaled with filtering reads only its own texels along its edges:
//   - a cell moves right by gutter x (2 x n + 1) texels, n being the number of distinct left edges
//     of cells that lie left of its own (and down likewise by top edges above its own): cells keep
//     their order and size, and any two cells end up at least 2 x gutter texels apart;
//   - the fully transparent texels of a cell take the colour of the nearest visible texels of the
//     same cell (alpha bleeding), so that filtering at a soft edge mixes in no black;
//   - a gutter of `gutter` texels around each cell repeats the cell's edge texels.
// A rectangle drawn inside a cell (a whole cell or a part of it) is found in the atlas with
// place(); its size stays what it was.
#include <string>
#include <vector>

#include "PixelCanvas.h"

namespace tools {

struct CellRect {
    int x, y, w, h;
    bool operator==(const CellRect&) const = default;
};

class AtlasLayout {
public:
    static constexpr int kGutter = 2;
    // The largest side of a texture every device the game runs on takes: no cell, sheet place or
    // atlas may be larger.
    static constexpr int kMaxSide = 2048;

    // The cells as drawn on the sheet; they must not overlap, need a positive size and, with the
    // atlas laid out from them, must stay within kMaxSide (check error() after constructing).
    explicit AtlasLayout(std::vector<CellRect> cells, int gutter = kGutter);

    // Empty when the cells can be laid out, else why not.
    const std::string& error() const { return mError; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const std::vector<CellRect>& cells() const { return mCells; }

    // Where a rectangle that lies inside one drawn cell lands in the atlas; false (and `out`
    // untouched) when no single cell holds it.
    bool place(const CellRect& drawn, CellRect& out) const;

    // The atlas made from the sheet: what lies outside every cell is left out.
    PixelCanvas pack(const PixelCanvas& sheet) const;

private:
    int offsetX(int left) const;
    int offsetY(int top) const;

    int mGutter;
    std::vector<CellRect> mCells;
    std::vector<int> mLefts, mTops;  // distinct left and top edges, ascending
    int mWidth = 0, mHeight = 0;
    std::string mError;
};

// Gives every fully transparent texel of the w x h block at (x0, y0) the mean colour of its
// nearest visible neighbours, ring by ring outward from the visible texels; alpha stays 0. A block
// with no visible texel is left alone.
void bleedTransparentTexels(PixelCanvas& canvas, int x0, int y0, int w, int h);

// Writes the pack of the sheet to a PNG file; false when the layout is broken or the file cannot
// be written (with a line on standard error naming the file).
bool writePackedPng(const AtlasLayout& layout, const PixelCanvas& sheet, const std::string& path);

}  // namespace tools
