#pragma once
// The cells of one atlas, each named once: the drawing asks where a named cell lies on the sheet,
// the layout (AtlasLayout) lays the cells apart, and the sprite descriptions ask where a named cell
// lands in the atlas, so that a change of the layout cannot leave a description behind.
#include <string>
#include <vector>

#include "AtlasLayout.h"

namespace tools {

struct NamedCell {
    std::string name;
    CellRect drawn;     // on the sheet
    bool part = false;  // a piece of another cell's picture (inside it), not a cell of its own
};

class AtlasCells {
public:
    // `image` is the picture's resource name in the sprite descriptions.
    AtlasCells(std::string image, std::vector<NamedCell> cells, int gutter = AtlasLayout::kGutter);

    const std::string& image() const { return mImage; }
    const AtlasLayout& layout() const { return mLayout; }
    // The size of the smallest sheet from (0, 0) that holds every cell, for the drawing.
    int sheetWidth() const;
    int sheetHeight() const;
    // Empty when every cell is laid out and every part lies inside one cell, else why not.
    const std::string& error() const { return mError; }

    // The named cell as drawn on the sheet; throws std::runtime_error for an unknown name.
    const CellRect& drawn(const std::string& name) const;
    // Where the named cell lands in the atlas; throws std::runtime_error when the name is unknown
    // or the layout has no place for it.
    CellRect placed(const std::string& name) const;

private:
    std::string mImage;
    std::vector<NamedCell> mCells;
    AtlasLayout mLayout;
    std::string mError;
};

// Writes the atlas of `cells` drawn on `sheet` to `path`; false with a message on
// standard error when the cells cannot be laid out or the file cannot be written.
bool writeAtlas(const AtlasCells& cells, const PixelCanvas& sheet, const std::string& path);

}  // namespace tools
