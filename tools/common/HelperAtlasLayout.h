#pragma once
// The cells of "helpers_atlas" as tools/helper_art draws them on its 256 x 128 sheet: a grid of
// 32-pixel cells but for the bar (128, 32)-(256, 40). tools/board_art cuts two icons from the same
// atlas, so both tools lay it out from here.
#include <vector>

#include "AtlasLayout.h"

namespace tools {

inline const AtlasLayout& helperAtlasLayout() {
    static const AtlasLayout layout = [] {
        std::vector<CellRect> cells;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 8; ++column)
                if (row != 1 || column < 4)
                    cells.push_back(CellRect{column * 32, row * 32, 32, 32});
        cells.push_back(CellRect{128, 32, 128, 8});
        return AtlasLayout(cells);
    }();
    return layout;
}

}  // namespace tools
