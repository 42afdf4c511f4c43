#pragma once
// The cells of "ui_gallery_atlas" as tools/widget_art draws them on its 128 x 112 sheet. The
// widget gallery, the dialogs, the shop and the social windows cut their pieces from it: the tools
// that write those descriptions (widget_art, shop_art, portrait_art) name its cells from here.
#include "AtlasCells.h"

namespace tools {

inline const AtlasCells& widgetAtlas() {
    static const AtlasCells cells("ui_gallery_atlas", {
                                                          {"button", {0, 0, 64, 32}},
                                                          {"check_frame", {64, 0, 16, 16}},
                                                          {"check_mark", {80, 0, 16, 16}},
                                                          {"thumb", {96, 0, 12, 20}},
                                                          {"fill", {0, 32, 128, 16}},
                                                          {"selection", {0, 48, 128, 32}},
                                                          {"line", {0, 80, 64, 32}},
                                                          {"panel", {64, 80, 32, 32}},
                                                          {"close", {96, 80, 32, 32}},
                                                      });
    return cells;
}

}  // namespace tools
