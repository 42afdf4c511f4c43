#pragma once
// The cells of "shop_atlas" as tools/shop_art draws them on its 168 x 48 sheet: the coins, the
// heart, the slider's knob and track, a box, and the currency marks of the shop rows (small coins
// of their own, not parts of the large ones). The tools that write descriptions cutting this atlas
// (shop_art, helper_art, map_art) name its cells from here.
#include "AtlasCells.h"

namespace tools {

inline const AtlasCells& shopAtlas() {
    static const AtlasCells cells("shop_atlas", {
                                                    {"coin_silver", {0, 0, 32, 32}},
                                                    {"coin_gold", {32, 0, 32, 32}},
                                                    {"heart", {64, 0, 32, 32}},
                                                    {"knob", {96, 0, 24, 24}},
                                                    {"mark_silver", {120, 0, 24, 24}},
                                                    {"mark_gold", {144, 0, 24, 24}},
                                                    {"track", {0, 32, 128, 8}},
                                                    {"box", {128, 32, 16, 16}},
                                                });
    return cells;
}

}  // namespace tools
