/*
 * Named rectangles go through two stages: the whole cells alone are handed to the layout, then
 * each name and each rectangle, parts included, is checked against the finished layout. The first
 * failure is kept as text instead of thrown, so a caller must look at error() or meet it later in
 * placed() or writeAtlas().
 */
#include "AtlasCells.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tools {

namespace {

// Parts are left out because they lie inside a cell, and the layout refuses rectangles that
// overlap.
std::vector<CellRect> wholeCells(const std::vector<NamedCell>& cells) {
    std::vector<CellRect> rects;
    for (const NamedCell& c : cells)
        if (!c.part)
            rects.push_back(c.drawn);
    return rects;
}

}  // namespace

AtlasCells::AtlasCells(std::string image, std::vector<NamedCell> cells, int gutter)
    : mImage(std::move(image)), mCells(std::move(cells)), mLayout(wholeCells(mCells), gutter) {
    // Stops here because place() refuses everything on a broken layout, which would wrongly blame
    // the first cell.
    if (!mLayout.error().empty()) {
        mError = mImage + ": " + mLayout.error();
        return;
    }
    for (size_t i = 0; i < mCells.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            if (mCells[j].name == mCells[i].name) {
                mError = mImage + ": the cell \"" + mCells[i].name + "\" is named twice";
                return;
            }
        CellRect out{};
        if (!mLayout.place(mCells[i].drawn, out)) {
            mError = mImage + ": the part \"" + mCells[i].name + "\" lies inside no single cell";
            return;
        }
    }
}

int AtlasCells::sheetWidth() const {
    int w = 0;
    for (const NamedCell& c : mCells)
        w = std::max(w, c.drawn.x + c.drawn.w);
    return w;
}

int AtlasCells::sheetHeight() const {
    int h = 0;
    for (const NamedCell& c : mCells)
        h = std::max(h, c.drawn.y + c.drawn.h);
    return h;
}

const CellRect& AtlasCells::drawn(const std::string& name) const {
    for (const NamedCell& c : mCells)
        if (c.name == name)
            return c.drawn;
    throw std::runtime_error(mImage + " has no cell \"" + name + "\"");
}

CellRect AtlasCells::placed(const std::string& name) const {
    // Looked up first, so an unknown name is reported even when the layout failed too.
    const CellRect& cell = drawn(name);
    if (!mError.empty())
        throw std::runtime_error(mError);
    CellRect out{};
    if (!mLayout.place(cell, out))
        throw std::runtime_error(mImage + ": the layout has no place for \"" + name + "\"");
    return out;
}

bool writeAtlas(const AtlasCells& cells, const PixelCanvas& sheet, const std::string& path) {
    // This error also covers repeated names and stray parts, which the layout's own error checked
    // by writePackedPng() does not know.
    if (!cells.error().empty()) {
        std::fprintf(stderr, "ERROR: cannot lay out %s: %s\n", path.c_str(), cells.error().c_str());
        return false;
    }
    return writePackedPng(cells.layout(), sheet, path);
}

}  // namespace tools
