#pragma once
// The cells of "social_atlas" as tools/portrait_art draws them on its 152 x 64 sheet: the gift of a
// life, the gift of moves, and the small heart (a copy of a part of the first gift, a cell of its
// own so that its edges repeat themselves rather than the gift around it). portrait_art and map_art
// write the descriptions that cut it.
#include "AtlasCells.h"

namespace tools {

inline const AtlasCells& socialAtlas() {
    static const AtlasCells cells("social_atlas", {
                                                      {"present_heart", {0, 0, 64, 64}},
                                                      {"present_steps", {64, 0, 64, 64}},
                                                      {"heart_small", {128, 0, 24, 22}},
                                                  });
    return cells;
}

}  // namespace tools
