#pragma once
// The cells of "chips_sprites_png" as tools/chip_sprites draws them: 48-pixel cells on a 912 x 432
// sheet, rows 0-5 the coloured looks (19 columns each), rows 6-8 the looks without colour (12
// columns each).
// The looks without colour are named here once: chip_sprites describes them, and helper_art cuts
// the wall, the goal chip, the strong wall and the chip to raise from the same atlas for the goal
// pictures.
#include <stdexcept>
#include <string>
#include <vector>

#include "AtlasCells.h"

namespace tools {

constexpr int kChipCell = 48;
constexpr int kChipColumns = 19;         // of the coloured rows, and of the sheet
constexpr int kChipNeutralColumns = 12;  // of the rows without colour
constexpr int kChipColouredRows = 6;
constexpr int kChipRows = 9;

// The grid place's cell name.
inline std::string chipCell(int col, int row) { return "r" + std::to_string(row) + "c" + std::to_string(col); }

inline const AtlasCells& chipAtlas() {
    static const AtlasCells cells("chips_sprites_png", [] {
        std::vector<NamedCell> list;
        for (int row = 0; row < kChipRows; ++row)
            for (int col = 0; col < (row < kChipColouredRows ? kChipColumns : kChipNeutralColumns); ++col)
                list.push_back(NamedCell{chipCell(col, row), CellRect{col * kChipCell, row * kChipCell, kChipCell, kChipCell}});
        return list;
    }());
    return cells;
}

struct ChipLook {
    const char* table;
    int col, row;
};

// The looks without colour, by their sprite table.
inline const std::vector<ChipLook>& neutralChipLooks() {
    static const std::vector<ChipLook> looks = {
        {"s_chain", 0, 6},        {"s_dchain", 1, 6},        {"s_wall", 2, 6},          {"s_dwall", 3, 6},
        {"s_strong_wall", 4, 6},  {"s_goal", 5, 6},          {"s_chip_up", 6, 6},       {"s_cross", 7, 6},
        {"s_star", 8, 6},         {"s_super_star", 9, 6},    {"s_storm", 10, 6},        {"s_super_bomb", 11, 6},
        {"s_ice1", 0, 7},         {"s_ice2", 1, 7},          {"s_ice3", 2, 7},          {"s_ice", 3, 7},
        {"s_rock", 4, 7},         {"s_generator", 5, 7},     {"s_stuff", 6, 7},         {"s_any_bonus", 7, 7},
        {"s_cell_blue", 8, 7},    {"s_cell_orange", 9, 7},   {"s_wave_dside", 10, 7},   {"s_super_wave_hor", 11, 7},
        {"s_spark_small", 0, 8},  {"s_spark", 1, 8},         {"s_spark_big", 2, 8},     {"s_flash", 3, 8},
        {"s_super_wave_ver", 4, 8}, {"s_super_wave_dside", 5, 8}, {"s_super_cross", 6, 8}, {"s_chain_bomb", 7, 8},
        {"s_counter_badge", 8, 8},
    };
    return looks;
}

// The cell name of a look without colour; throws for a table no look has.
inline std::string neutralChipCell(const std::string& table) {
    for (const ChipLook& look : neutralChipLooks())
        if (table == look.table)
            return chipCell(look.col, look.row);
    throw std::runtime_error("no chip look \"" + table + "\"");
}

}  // namespace tools
