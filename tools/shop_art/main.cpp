// shop_art: draws the atlas of the shop, the hearts, the daily reward and the volume bars, and
// writes the shop's sprite descriptions.
//   shop_art output-folder
// shop_atlas.png    the cells named in tools/common/ShopAtlas.h, drawn on a 168 x 48 sheet and laid
//                   apart with gutters: the silver and gold coins, the heart, the slider's knob,
//                   the small silver and gold coins of the currency marks, the slider's track and
//                   an empty box
// shop_sprites.lua  their descriptions, and the tick and the list window of the shop's list (cut
//                   from the widget atlas, tools/common/WidgetAtlas.h)
#include <cmath>
#include <cstdio>
#include <string>

#include "PixelCanvas.h"
#include "ShopAtlas.h"
#include "SpriteDescriptions.h"
#include "ToolMain.h"
#include "WidgetAtlas.h"

namespace {

using Canvas = tools::PixelCanvas;
using tools::Rgba;

const tools::CellRect& at(const char* cell) { return tools::shopAtlas().drawn(cell); }

// Sets the texels of the named cell whose centre, relative to the cell's centre, colour() gives a
// colour for (alpha 0: left alone).
template <class Colour>
void paint(Canvas& c, const char* cell, Colour colour) {
    const tools::CellRect& r = at(cell);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const Rgba p = colour(x + 0.5f - r.w / 2.0f, y + 0.5f - r.h / 2.0f);
            if (p.a > 0)
                c.set(r.x + x, r.y + y, p);
        }
}

// A coin filling its cell: a disc with a darker rim.
void coin(Canvas& c, const char* cell, Rgba fill, Rgba rim, float rimWidth) {
    const float radius = at(cell).w / 2.0f - 2.0f;
    paint(c, cell, [&](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        return r > radius ? Rgba{0, 0, 0, 0} : r > radius - rimWidth ? rim : fill;
    });
}

Canvas sheet() {
    Canvas c(168, 48);
    const Rgba silver{200, 205, 215, 255}, silverRim{120, 125, 140, 255};
    const Rgba gold{250, 200, 40, 255}, goldRim{180, 120, 20, 255};
    coin(c, "coin_silver", silver, silverRim, 2.5f);
    coin(c, "coin_gold", gold, goldRim, 2.5f);
    coin(c, "mark_silver", silver, silverRim, 2.0f);
    coin(c, "mark_gold", gold, goldRim, 2.0f);
    // The heart: two lobes over a point.
    paint(c, "heart", [](float dx, float dy) {
        const float x = dx / 12.0f, y = -(dy - 1.5f) / 12.0f;
        const float a = x * x + y * y - 1.0f;
        return a * a * a - x * x * y * y * y <= 0.0f ? Rgba{220, 40, 60, 255} : Rgba{0, 0, 0, 0};
    });
    // The knob: a light disc in a dark ring with four nubs.
    paint(c, "knob", [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        const bool nub = (std::fabs(dx) <= 2.5f && std::fabs(dy) <= 12.0f) || (std::fabs(dy) <= 2.5f && std::fabs(dx) <= 12.0f);
        if (r <= 7.5f)
            return Rgba{245, 245, 250, 255};
        return r <= 9.5f || nub ? Rgba{60, 70, 110, 255} : Rgba{0, 0, 0, 0};
    });
    paint(c, "track", [](float, float) { return Rgba{70, 75, 95, 255}; });
    paint(c, "box", [](float, float) { return Rgba{90, 90, 100, 255}; });
    return c;
}

bool writeDescriptions(const std::string& folder) {
    const tools::AtlasCells& s = tools::shopAtlas();
    tools::SpriteDescriptions d;
    d.comment("Sprites of the shop, hearts, daily reward and volume bars, cut from \"shop_atlas\" (drawn by\n"
              "tools/shop_art, cells with a 2-pixel gutter that repeats their edge): the silver and gold coins,\n"
              "the heart, the slider's knob and track and an empty box; and the tick and the window of the\n"
              "shop's list (from the widget atlas).");
    d.sprite("coin_silver", s, "coin_silver");
    d.sprite("coin_gold", s, "coin_gold");
    d.sprite("heart", s, "heart");
    d.sprite("thumb", s, "knob");
    d.sprite("track", s, "track");
    d.sprite("tick", tools::widgetAtlas(), "check_mark");
    d.sprite("box", s, "box");
    d.sprite("listMask", tools::widgetAtlas(), "panel", 560, 300);
    return d.write(folder + "/shop_sprites.lua");
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runFolderTool(argc, argv, "shop_art", [](const std::string& folder) {
        return tools::writeAtlas(tools::shopAtlas(), sheet(), folder + "/shop_atlas.png") && writeDescriptions(folder);
    });
}
