/*
 * Drawn cells are validated, then shifted by an offset that depends on the rank of their left and
 * top edges among the distinct edges. The same offsets serve the atlas size, place() and pack(),
 * so a looked-up rectangle matches the pixels copied. Once the constructor has set an error, the
 * size is zero, place() refuses every rectangle and pack() returns an empty canvas.
 */
#include "AtlasLayout.h"

#include <algorithm>
#include <cstdio>

namespace tools {

namespace {

// Edges are half-open: cells that merely touch, such as x 0 to 43 and x 43 to 86, do not overlap.
bool overlap(const CellRect& a, const CellRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::vector<int> distinctSorted(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

std::string describe(const CellRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " +
           std::to_string(r.h) + ")";
}

}  // namespace

AtlasLayout::AtlasLayout(std::vector<CellRect> cells, int gutter) : mGutter(gutter), mCells(std::move(cells)) {
    if (mGutter < 0 || mGutter > kMaxSide) {
        mError = "the gutter " + std::to_string(mGutter) + " is negative or too large";
        return;
    }
    for (size_t i = 0; i < mCells.size(); ++i) {
        const CellRect& c = mCells[i];
        if (c.w <= 0 || c.h <= 0 || c.x < 0 || c.y < 0) {
            mError = "cell " + describe(c) + " is empty or lies left of or above the sheet";
            return;
        }
        // Bounding each number by itself keeps the sums in overlap() and in the size below from
        // overflowing an int.
        if (c.w > kMaxSide || c.h > kMaxSide || c.x > kMaxSide || c.y > kMaxSide) {
            mError = "cell " + describe(c) + " lies beyond the largest texture (" + std::to_string(kMaxSide) + ")";
            return;
        }
        for (size_t j = 0; j < i; ++j)
            if (overlap(c, mCells[j])) {
                mError = "cells " + describe(mCells[j]) + " and " + describe(c) + " overlap";
                return;
            }
    }
    std::vector<int> lefts, tops;
    for (const CellRect& c : mCells) {
        lefts.push_back(c.x);
        tops.push_back(c.y);
    }
    mLefts = distinctSorted(std::move(lefts));
    mTops = distinctSorted(std::move(tops));
    for (const CellRect& c : mCells) {
        // The maximum runs over all cells because a wide cell can reach further right than one
        // that starts later. With gutter 2 and lefts 0, 44, 88, 132 and 176, a last cell 43 wide
        // gives 176 + 18 + 43 + 2 = 239.
        mWidth = std::max(mWidth, c.x + offsetX(c.x) + c.w + mGutter);
        mHeight = std::max(mHeight, c.y + offsetY(c.y) + c.h + mGutter);
    }
    if (mWidth > kMaxSide || mHeight > kMaxSide) {
        mError = "the atlas would be " + std::to_string(mWidth) + " x " + std::to_string(mHeight) +
                 ", larger than the largest texture (" + std::to_string(kMaxSide) + ")";
        mWidth = mHeight = 0;
    }
}

// Each distinct left edge further left adds two gutters, one for either neighbour, and the 1 is
// the cell's own leading gutter. With lefts 0, 44 and 88 and gutter 2, the cell at 44 has rank 1,
// moves by 6 and lands at 50.
int AtlasLayout::offsetX(int left) const {
    const auto rank = std::lower_bound(mLefts.begin(), mLefts.end(), left) - mLefts.begin();
    return mGutter * (2 * int(rank) + 1);
}

int AtlasLayout::offsetY(int top) const {
    const auto rank = std::lower_bound(mTops.begin(), mTops.end(), top) - mTops.begin();
    return mGutter * (2 * int(rank) + 1);
}

bool AtlasLayout::place(const CellRect& drawn, CellRect& out) const {
    if (!mError.empty() || drawn.x < 0 || drawn.y < 0 || drawn.x > kMaxSide || drawn.y > kMaxSide ||
        drawn.w > kMaxSide || drawn.h > kMaxSide)
        return false;
    for (const CellRect& c : mCells)
        if (drawn.x >= c.x && drawn.y >= c.y && drawn.x + drawn.w <= c.x + c.w && drawn.y + drawn.h <= c.y + c.h &&
            drawn.w > 0 && drawn.h > 0) {
            // The offset comes from the holding cell's edges, so a part moves along with its cell.
            // A part at x 50 in the cell at 44 moves by 6 to 56; ranking 50 itself against lefts
            // 0, 44 and 88 would move it by 10.
            out = CellRect{drawn.x + offsetX(c.x), drawn.y + offsetY(c.y), drawn.w, drawn.h};
            return true;
        }
    return false;
}

PixelCanvas AtlasLayout::pack(const PixelCanvas& sheet) const {
    PixelCanvas atlas(mWidth, mHeight);
    if (!mError.empty())
        return atlas;
    for (const CellRect& c : mCells) {
        const int dx = offsetX(c.x), dy = offsetY(c.y);
        // The cell itself, cut from the sheet (texels beyond the sheet are transparent black).
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int sx = c.x + x, sy = c.y + y;
                if (!sheet.inside(sx, sy))
                    continue;
                const uint8_t* p = &sheet.rgba[(size_t(sy) * sheet.width + sx) * 4];
                atlas.set(c.x + dx + x, c.y + dy + y, Rgba{p[0], p[1], p[2], p[3]});
            }
        // Must run before the gutter is filled, since the gutter copies the cell's edge texels and
        // would otherwise repeat their colours from before the bleeding.
        bleedTransparentTexels(atlas, c.x + dx, c.y + dy, c.w, c.h);
        // The gutter: every texel around the cell repeats the nearest texel of the cell.
        const int left = c.x + dx, top = c.y + dy;
        for (int y = top - mGutter; y < top + c.h + mGutter; ++y)
            for (int x = left - mGutter; x < left + c.w + mGutter; ++x) {
                // Clamping finds the nearest cell texel, so the gutter's corners repeat the cell's
                // corner texel. An unchanged position lies in the cell itself and is skipped.
                const int sx = std::clamp(x, left, left + c.w - 1), sy = std::clamp(y, top, top + c.h - 1);
                if (sx == x && sy == y)
                    continue;
                const uint8_t* p = atlas.pixel(sx, sy);
                atlas.set(x, y, Rgba{p[0], p[1], p[2], p[3]});
            }
    }
    return atlas;
}

void bleedTransparentTexels(PixelCanvas& canvas, int x0, int y0, int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    // Marks texels whose colour may be spread: the visible ones at first, then those filled by
    // earlier passes, although their alpha stays 0.
    std::vector<uint8_t> known(size_t(w) * h, 0);
    bool anyVisible = false, anyHidden = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool visible = canvas.inside(x0 + x, y0 + y) && canvas.pixel(x0 + x, y0 + y)[3] > 0;
            known[size_t(y) * w + x] = visible;
            anyVisible |= visible;
            anyHidden |= !visible;
        }
    // Without a visible texel there is no colour to spread, and without a hidden one nothing to
    // fill.
    if (!anyVisible || !anyHidden)
        return;
    struct Fill {
        int x, y;
        uint8_t r, g, b;
    };
    // One pass's fills are held back until the whole block is scanned, so they do not feed each
    // other and the result does not depend on scan order. In a row with only x 0 visible, the
    // passes fill x 1, then 2, then 3.
    std::vector<Fill> ring;
    for (;;) {
        ring.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (known[size_t(y) * w + x] || !canvas.inside(x0 + x, y0 + y))
                    continue;
                int sum[3] = {0, 0, 0}, count = 0;
                // All eight neighbours count, but only within the block, so no colour leaks in
                // from another cell.
                for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                        if (!known[size_t(ny) * w + nx])
                            continue;
                        const uint8_t* p = canvas.pixel(x0 + nx, y0 + ny);
                        for (int i = 0; i < 3; ++i)
                            sum[i] += p[i];
                        ++count;
                    }
                // Adding half the count rounds the mean to nearest: 10 and 13 give (23 + 1) / 2 =
                // 12.
                if (count > 0)
                    ring.push_back(Fill{x, y, uint8_t((sum[0] + count / 2) / count),
                                        uint8_t((sum[1] + count / 2) / count), uint8_t((sum[2] + count / 2) / count)});
            }
        // Each earlier pass made at least one more texel known, so the loop ends.
        if (ring.empty())
            return;
        for (const Fill& f : ring) {
            canvas.set(x0 + f.x, y0 + f.y, Rgba{f.r, f.g, f.b, 0});
            known[size_t(f.y) * w + f.x] = 1;
        }
    }
}

bool writePackedPng(const AtlasLayout& layout, const PixelCanvas& sheet, const std::string& path) {
    if (!layout.error().empty()) {
        std::fprintf(stderr, "ERROR: cannot lay out %s: %s\n", path.c_str(), layout.error().c_str());
        return false;
    }
    if (!layout.pack(sheet).writePng(path)) {
        std::fprintf(stderr, "ERROR: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace tools
