// map_art: draws the pictures of the main menu and the level map as one PNG atlas and writes the
// map's sprite descriptions.
//   map_art output-folder
// map_atlas.png    the cells of mapAtlas() below, drawn on one sheet and laid apart with gutters;
//                  each cell's place and size is in that table only, and what it shows is said
//                  at the function that draws it
// map_sprites.lua  the map's descriptions, with the shop rows' and the gifts' pictures cut from the
//                  shop's, the helpers' and the social atlases
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "HelperAtlas.h"
#include "PixelCanvas.h"
#include "ShapeDistance.h"
#include "ShopAtlas.h"
#include "SocialAtlas.h"
#include "SpriteDescriptions.h"
#include "ToolMain.h"

namespace {

using Canvas = tools::PixelCanvas;
using tools::edgeCoverage;

// A repeatable hash noise in 0..1.
float noise(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Each picture fills the cell it is given; sizes and middles come from the cell.
using Cell = tools::CellRect;

// A green ground with lighter tufts, tiling.
void meadow(Canvas& c, const Cell& r) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const float wave = 0.5f + 0.25f * std::sin(x * 6.2831853f / 128.0f) * std::cos(y * 6.2831853f / 64.0f);
            const float tuft = noise(x, y) > 0.97f ? 30.0f : 0.0f;
            c.setClamped(r.x + x, r.y + y, int(70 + 20 * wave + tuft), int(140 + 30 * wave + tuft), int(60 + 10 * wave),
                         255);
        }
}

// The level button: a disc with a light rim, shaded darker downwards (blue when open, grey when
// closed).
void disc(Canvas& c, const Cell& r, int red, int green, int blue) {
    const float half = r.w / 2.0f;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const float d = std::hypot(x + 0.5f - half, y + 0.5f - half);
            const float a = edgeCoverage(d - (half - 4.0f));
            if (a <= 0.0f)
                continue;
            const float rim = d > half - 9.0f ? 1.0f : 0.0f;
            const float shade = 1.0f - 0.35f * (y / float(r.h));
            c.setClamped(r.x + x, r.y + y, int((red + rim * 90) * shade), int((green + rim * 90) * shade),
                         int((blue + rim * 90) * shade), int(255 * a));
        }
}

bool insideStar(float px, float py, float outer, float inner) {
    const float angle = std::atan2(py, px) + 3.14159265f / 2.0f;
    const float sector = 6.2831853f / 5.0f;
    float a = std::fmod(angle + 10.0f * sector, sector) / sector;  // 0..1 within a point
    a = std::fabs(a - 0.5f) * 2.0f;                                // 1 at the tip, 0 between
    const float radius = inner + (outer - inner) * a;
    return std::hypot(px, py) <= radius;
}

// A gold star of five points, or the dark outline of the same star (an empty star). Its lower tips
// reach down cos 36 degrees as far as its upper one reaches up: the star is drawn that much lower,
// so that what it draws stands in the middle of its cell.
void star(Canvas& c, const Cell& r, bool filled) {
    const float half = r.w / 2.0f;
    const float down = (half - 1.0f) * (1.0f - std::cos(0.6283185f)) / 2.0f;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const float px = x + 0.5f - half, py = y + 0.5f - half - down;
            const bool outer = insideStar(px, py, half - 1.0f, 6.5f);
            const bool inner = insideStar(px, py, half - 5.0f, 4.5f);
            if (filled && outer)
                c.setClamped(r.x + x, r.y + y, 255, inner ? 215 : 170, inner ? 60 : 20, 255);
            else if (!filled && outer && !inner)
                c.setClamped(r.x + x, r.y + y, 60, 50, 40, 220);
        }
}

// A silver coin.
void coin(Canvas& c, const Cell& r) {
    const float half = r.w / 2.0f;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const float d = std::hypot(x + 0.5f - half, y + 0.5f - half);
            const float a = edgeCoverage(d - (half - 2.0f));
            if (a <= 0.0f)
                continue;
            const int v = d > half - 5.0f ? 150 : int(220 - 40 * (y / float(r.h)));
            c.setClamped(r.x + x, r.y + y, v, v, v + 15, int(255 * a));
        }
}

// The player's marker: a red pin with a white dot, its round head at the top, its point at the
// bottom middle.
void pin(Canvas& c, const Cell& r) {
    const float half = r.w / 2.0f, head = half - 6.0f, headY = head + 4.0f, tipY = r.h - 2.0f;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const float px = x + 0.5f - half, py = y + 0.5f - headY;
            // The point: a triangle from the head's middle down to the tip.
            const bool tip = y >= headY && std::fabs(px) <= head * (tipY - y) / (tipY - headY);
            const float a = std::max(edgeCoverage(std::hypot(px, py) - head), tip ? 1.0f : 0.0f);
            if (a <= 0.0f)
                continue;
            const bool dot = std::hypot(px, py) < 7.0f;
            c.setClamped(r.x + x, r.y + y, dot ? 255 : 215, dot ? 255 : 50, dot ? 255 : 45, int(255 * a));
        }
}

// The episode arrow: a white triangle pointing right on a round green badge.
void arrowBadge(Canvas& c, const Cell& r) {
    disc(c, r, 40, 130, 70);
    const float half = r.w / 2.0f;
    // A triangle pointing right: its back 8 texels left of the middle, its tip 14 right of it.
    const int back = int(half) - 8, tip = int(half) + 14;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const float halfWidth = (tip - (x + 0.5f)) * 14.0f / 22.0f;
            if (x >= back && x <= tip && std::fabs(y + 0.5f - r.h / 2.0f) <= halfWidth)
                c.setClamped(r.x + x, r.y + y, 255, 255, 255, 255);
        }
}

// A tree: a round crown over a trunk that reaches the bottom of the cell (bent by the wind on the
// map).
void tree(Canvas& c, const Cell& r) {
    const float half = r.w / 2.0f, crown = half - 3.0f, crownY = crown + 5.0f;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const float edge = std::hypot(x + 0.5f - half, (y + 0.5f - crownY) * 1.1f) - crown;
            const bool trunk = y >= r.h - 40 && std::fabs(x + 0.5f - half) < 6.0f;
            if (edge < 0.5f) {
                const float light = std::clamp(1.0f - (x + y) / 110.0f, 0.0f, 1.0f);
                c.setClamped(r.x + x, r.y + y, int(40 + 40 * light), int(110 + 60 * light), int(40 + 20 * light),
                             int(255 * edgeCoverage(edge)));
            } else if (trunk) {
                c.setClamped(r.x + x, r.y + y, 110, 75, 40, 255);
            }
        }
}

// The map's blocker, a gate: two stone pillars at the cell's sides with caps, a wooden bar between
// them.
void gate(Canvas& c, const Cell& r) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const bool pillar = (x < 24 || x >= r.w - 24) && y >= 8;
            const bool cap = (x < 28 || x >= r.w - 28) && y < 12;
            const bool bar = y >= 40 && y < 58 && x >= 20 && x < r.w - 20;
            if (cap)
                c.setClamped(r.x + x, r.y + y, 170, 170, 175, 255);
            else if (pillar)
                c.setClamped(r.x + x, r.y + y, int(130 + 20 * noise(x, y)), int(130 + 20 * noise(x, y)), 140, 255);
            else if (bar)
                c.setClamped(r.x + x, r.y + y, int(150 + 25 * noise(x / 8, y)), 95, 45, 255);
        }
}

// A blue band with light ripples (waved on the map).
void water(Canvas& c, const Cell& r) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const float ripple = std::sin(x * 6.2831853f / 32.0f + y * 0.4f) > 0.92f ? 60.0f : 0.0f;
            c.setClamped(r.x + x, r.y + y, int(40 + ripple), int(110 + ripple), int(190 + ripple / 2), 255);
        }
}

// Sand-coloured stepping stones on transparency along the middle of the cell, one every stone's
// width ("stone" is the first).
void path(Canvas& c, const Cell& r, const Cell& stone) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int cx = (x / stone.w) * stone.w + stone.w / 2;
            const float d = std::hypot((x + 0.5f - cx) * 1.3f, y + 0.5f - r.h / 2.0f) - 12.0f;
            const float a = edgeCoverage(d);
            if (a > 0.0f)
                c.setClamped(r.x + x, r.y + y, 215, 190, 130, int(255 * a));
        }
}

// A wooden footbridge seen from above, crossing from left to right: planks across it between two
// rails along its sides, a post at each end of each rail.
void bridge(Canvas& c, const Cell& r) {
    constexpr int kRail = 5, kPost = 7, kPlank = 8;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const bool rail = y < kRail || y >= r.h - kRail;
            const bool post = rail && (x < kPost || x >= r.w - kPost);
            const bool seam = x % kPlank == 0;
            const float grain = 0.85f + 0.3f * noise(x / kPlank, y / 3);
            if (post)
                c.setClamped(r.x + x, r.y + y, 85, 58, 32, 255);
            else if (rail)
                c.setClamped(r.x + x, r.y + y, 125, 85, 48, 255);
            else if (seam)
                c.setClamped(r.x + x, r.y + y, 90, 62, 36, 255);
            else
                c.setClamped(r.x + x, r.y + y, int(170 * grain), int(120 * grain), int(70 * grain), 255);
        }
}

// The title plate: a rounded dark panel with a golden border, its straight sides kPlateStraight
// texels in from the cell's edges and rounded out by kPlateRadius (to 2 texels from them), opaque
// but for its anti-aliased edge (the map's top bar is one: nothing may show through it). Drawn
// sliced kPlateSlice texels in from each edge, just past where the straight sides begin, so that a
// plate stretched more one way than the other keeps an even rim and round corners.
constexpr float kPlateStraight = 20.0f;
constexpr float kPlateRadius = 18.0f;
constexpr int kPlateSlice = int(kPlateStraight) + 2;

void plate(Canvas& c, const Cell& r) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const float d = tools::roundedBoxDistance(x + 0.5f, y + 0.5f, r.w / 2.0f, r.h / 2.0f,
                                                      r.w / 2.0f - kPlateStraight, r.h / 2.0f - kPlateStraight,
                                                      kPlateRadius);
            const float a = edgeCoverage(d);
            if (a <= 0.0f)
                continue;
            const bool border = d > -5.0f;
            c.setClamped(r.x + x, r.y + y, border ? 225 : 40, border ? 180 : 45, border ? 60 : 70, int(255 * a));
        }
}

// The mail button's "letters waiting": an envelope with its flap closed by a red seal, a second
// letter behind it.
void mail(Canvas& c, const Cell& r) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The letter behind, tilted up to the right: light blue paper with a dark edge.
            const float bx = (px - 26.0f) * 0.966f + (py - 18.0f) * 0.259f, by = -(px - 26.0f) * 0.259f + (py - 18.0f) * 0.966f;
            const float back = tools::roundedBoxDistance(bx, by, 0.0f, 0.0f, 16.0f, 11.0f, 2.0f);
            // The envelope in front.
            const float front = tools::roundedBoxDistance(px, py, 22.0f, 30.0f, 19.0f, 13.0f, 2.5f);
            // The flap: two lines from the top corners down to the middle.
            const float flap = std::fabs(std::fabs(px - 22.0f) * 0.62f - (py - 17.0f)) / 1.18f;
            const float seal = std::hypot(px - 22.0f, py - 30.5f) - 4.5f;
            if (front <= 0.5f) {
                const float a = edgeCoverage(front);
                if (seal <= 0.0f)
                    c.setClamped(r.x + x, r.y + y, 210, 40, 40, 255);
                else if (front > -2.0f || (flap < 1.2f && py <= 31.0f))
                    c.setClamped(r.x + x, r.y + y, 120, 80, 40, int(255 * a));
                else
                    c.setClamped(r.x + x, r.y + y, 250, 240, 215, int(255 * a));
            } else if (back <= 0.5f) {
                const float a = edgeCoverage(back);
                if (back > -1.8f)
                    c.setClamped(r.x + x, r.y + y, 60, 90, 150, int(255 * a));
                else
                    c.setClamped(r.x + x, r.y + y, 200, 225, 250, int(255 * a));
            }
        }
}

// The cells, named once: the drawing, the layout and the descriptions read them from here.
const tools::AtlasCells& mapAtlas() {
    static const tools::AtlasCells cells("map_atlas_img", {{"meadow", {0, 0, 256, 256}},
                                                           {"level_button", {256, 0, 64, 64}},
                                                           {"level_closed", {320, 0, 64, 64}},
                                                           {"star", {384, 0, 32, 32}},
                                                           {"star_empty", {416, 0, 32, 32}},
                                                           {"coin", {448, 0, 32, 32}},
                                                           {"pin", {256, 64, 48, 64}},
                                                           {"arrow", {320, 64, 64, 64}},
                                                           {"tree", {384, 64, 64, 96}},
                                                           {"mail", {448, 64, 48, 48}},
                                                           {"gate", {256, 128, 128, 96}},
                                                           {"bridge", {384, 160, 96, 40}},
                                                           {"water", {0, 256, 256, 64}},
                                                           {"path", {0, 320, 256, 64}},
                                                           {"stone", {0, 336, 32, 32}, true},
                                                           {"plate", {256, 256, 256, 128}}});
    return cells;
}

bool writeDescriptions(const std::string& path) {
    const tools::AtlasCells& m = mapAtlas();
    tools::SpriteDescriptions d;
    d.comment("Sprites of the level map and of the windows opened from it. The shop rows: silver, gold and\n"
              "star packs by their place on the page (1..6), cut from \"shop_atlas\" and \"helpers_atlas\".");
    const struct {
        const char* pack;
        const tools::AtlasCells& atlas;
        const char* cell;
    } packs[] = {{"silver", tools::shopAtlas(), "coin_silver"},
                 {"gold", tools::shopAtlas(), "coin_gold"},
                 {"star", tools::helperAtlas(), "star_on"}};
    for (const auto& pack : packs)
        for (int place = 1; place <= 6; ++place)
            d.sprite(std::string("s_") + pack.pack + "_valuta_sale_" + std::to_string(place), pack.atlas, pack.cell, 32, 32);
    d.comment("The gifts of the request and ask-friends windows: a life and moves.");
    d.sprite("s_present_heart_window_pochta_psd", tools::socialAtlas(), "present_heart", 48, 48);
    d.sprite("s_present_steps_window_pochta_psd", tools::socialAtlas(), "present_steps", 48, 48);
    d.line("");
    d.comment("The main menu and the level map, cut from \"map_atlas_img\" (drawn by tools/map_art); the mail\n"
              "button's letters.");
    for (const char* cell : {"meadow", "level_button", "level_closed", "star", "star_empty", "coin", "pin", "arrow",
                             "tree", "gate", "water", "path", "plate", "stone", "mail", "bridge"}) {
        if (std::string(cell) != "plate") {
            d.sprite(cell, m, cell);
            continue;
        }
        const tools::CellRect& r = m.drawn(cell);
        const std::string inset = std::to_string(kPlateSlice);
        d.sprite(cell, m, cell, r.w, r.h, ", Slice = {" + inset + ", " + inset + ", " + inset + ", " + inset + "}");
    }
    return d.write(path);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runFolderTool(argc, argv, "map_art", [](const std::string& folder) {
        const tools::AtlasCells& m = mapAtlas();
        const auto cell = [&](const char* name) -> const tools::CellRect& { return m.drawn(name); };
        Canvas image(m.sheetWidth(), m.sheetHeight());
        meadow(image, cell("meadow"));
        disc(image, cell("level_button"), 50, 110, 210);
        disc(image, cell("level_closed"), 120, 120, 125);
        star(image, cell("star"), true);
        star(image, cell("star_empty"), false);
        coin(image, cell("coin"));
        pin(image, cell("pin"));
        arrowBadge(image, cell("arrow"));
        tree(image, cell("tree"));
        mail(image, cell("mail"));
        gate(image, cell("gate"));
        water(image, cell("water"));
        path(image, cell("path"), cell("stone"));
        plate(image, cell("plate"));
        bridge(image, cell("bridge"));
        return tools::writeAtlas(m, image, folder + "/map_atlas.png") && writeDescriptions(folder + "/map_sprites.lua");
    });
}
