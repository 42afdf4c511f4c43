#pragma once
// The cells of "helpers_atlas" as tools/helper_art draws them on its 256 x 160 sheet: a grid of
// 32-pixel cells but for the bar (128, 32)-(256, 40). The tools that write descriptions cutting
// this atlas (board_art, portrait_art, map_art) name its cells from here.
#include "AtlasCells.h"

namespace tools {

inline const AtlasCells& helperAtlas() {
    static const AtlasCells cells("helpers_atlas", [] {
        // Row by row, column by column; an empty name leaves the grid place free.
        const char* const grid[5][8] = {
            {"moves", "clock", "", "", "", "", "", "star_on"},
            {"star_off", "thumb", "buy", "panel", "", "", "", ""},
            {"booster_comet", "booster_group", "booster_light", "booster_arrow", "booster_detonate", "booster_lock",
             "booster_plus", "booster_face"},
            {"spark_meteor", "spark_light", "spark_mark", "bonus_arrow", "freezing_ring", "detonate_mark",
             "bonus_blast", "bonus_moves"},
            {"colour_drain", "", "", "", "", "", "", ""},
        };
        std::vector<NamedCell> list;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 8; ++column)
                if (*grid[row][column])
                    list.push_back(NamedCell{grid[row][column], CellRect{column * 32, row * 32, 32, 32}});
        list.push_back(NamedCell{"bar", CellRect{128, 32, 128, 8}});
        return list;
    }());
    return cells;
}

}  // namespace tools
