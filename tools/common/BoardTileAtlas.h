#pragma once
// The cells of "board_tiles" as tools/board_art draws them: 43-pixel cell tiles side by side on a
// 256 x 64 sheet, one pixel apart (the ordinary cell, the reinforced cell, the doubly reinforced
// cell, the shine drawn over reinforced cells, the shadow a cell casts into the hole below it).
// board_art describes them, and helper_art cuts the reinforced cell for the tiles goal's picture.
#include "AtlasCells.h"

namespace tools {

constexpr int kBoardTile = 43;

inline const AtlasCells& boardTileAtlas() {
    static const AtlasCells cells("board_tiles", {{"cell", {0, 0, kBoardTile, kBoardTile}},
                                                  {"reinforced", {44, 0, kBoardTile, kBoardTile}},
                                                  {"doubly_reinforced", {88, 0, kBoardTile, kBoardTile}},
                                                  {"shine", {132, 0, kBoardTile, kBoardTile}},
                                                  {"shadow", {176, 0, kBoardTile, kBoardTile}}});
    return cells;
}

}  // namespace tools
