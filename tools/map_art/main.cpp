// map_art: draws the pictures of the main menu and the level map as one PNG atlas and writes the
// map's sprite descriptions.
//   map_art output-folder
// map_atlas.png: the cells named in mapAtlas() below, drawn on a 512 x 512 sheet and laid apart with
// gutters:
//   meadow: a green ground with lighter tufts, tiling (256 x 256)
//   level button: a blue disc with a light rim; closed level: the same disc in grey (64 x 64)
//   star: gold, five points; empty star: a dark outline of the same star; silver coin (32 x 32)
//   player marker: a red pin with a white dot (48 x 64)
//   episode arrow: a white triangle pointing right on a round green badge (64 x 64)
//   tree: a trunk and a round crown, bent by the wind on the map (64 x 96)
//   mail: an envelope sealed in red before a second letter, the mail button's "letters waiting"
//   (48 x 48)
//   gate: two stone pillars and a wooden bar, the map's blocker (128 x 96)
//   water: a blue band with light ripples, waved on the map (256 x 64)
//   path: sand-coloured stepping stones on transparency (256 x 64; "stone" is one of them)
//   title plate: a rounded dark panel with a golden border (256 x 128)
// map_sprites.lua: the map's descriptions, with the shop rows' and the gifts' pictures cut from the
// shop's, the helpers' and the social atlases.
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

void meadow(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float wave = 0.5f + 0.25f * std::sin(x * 6.2831853f / 128.0f) * std::cos(y * 6.2831853f / 64.0f);
            const float tuft = noise(x, y) > 0.97f ? 30.0f : 0.0f;
            c.setClamped(x0 + x, y0 + y, int(70 + 20 * wave + tuft), int(140 + 30 * wave + tuft), int(60 + 10 * wave), 255);
        }
}

void disc(Canvas& c, int x0, int y0, int r, int g, int b) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
            const float a = edgeCoverage(d - 28.0f);
            if (a <= 0.0f)
                continue;
            const float rim = d > 23.0f ? 1.0f : 0.0f;
            const float shade = 1.0f - 0.35f * (y / 64.0f);
            c.setClamped(x0 + x, y0 + y, int((r + rim * 90) * shade), int((g + rim * 90) * shade),
                         int((b + rim * 90) * shade), int(255 * a));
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

void star(Canvas& c, int x0, int y0, bool filled) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float px = x + 0.5f - 16.0f, py = y + 0.5f - 16.0f;
            const bool outer = insideStar(px, py, 15.0f, 6.5f);
            const bool inner = insideStar(px, py, 11.0f, 4.5f);
            if (filled && outer)
                c.setClamped(x0 + x, y0 + y, 255, inner ? 215 : 170, inner ? 60 : 20, 255);
            else if (!filled && outer && !inner)
                c.setClamped(x0 + x, y0 + y, 60, 50, 40, 220);
        }
}

void coin(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
            const float a = edgeCoverage(d - 14.0f);
            if (a <= 0.0f)
                continue;
            const int v = d > 11.0f ? 150 : int(220 - 40 * (y / 32.0f));
            c.setClamped(x0 + x, y0 + y, v, v, v + 15, int(255 * a));
        }
}

void pin(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 48; ++x) {
            const float px = x + 0.5f - 24.0f, py = y + 0.5f - 22.0f;
            const float head = std::hypot(px, py) - 18.0f;
            // The point: a triangle from the head down to (24, 62).
            const bool tip = y >= 22 && std::fabs(px) <= 18.0f * (62.0f - y) / 40.0f;
            const float a = std::max(edgeCoverage(head), tip ? 1.0f : 0.0f);
            if (a <= 0.0f)
                continue;
            const bool dot = std::hypot(px, py) < 7.0f;
            c.setClamped(x0 + x, y0 + y, dot ? 255 : 215, dot ? 255 : 50, dot ? 255 : 45, int(255 * a));
        }
}

void arrowBadge(Canvas& c, int x0, int y0) {
    disc(c, x0, y0, 40, 130, 70);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float halfWidth = (46.0f - (x + 0.5f)) * 14.0f / 22.0f;
            if (x >= 24 && x <= 46 && std::fabs(y + 0.5f - 32.0f) <= halfWidth)
                c.setClamped(x0 + x, y0 + y, 255, 255, 255, 255);
        }
}

void tree(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 64; ++x) {
            const float crown = std::hypot(x + 0.5f - 32.0f, (y + 0.5f - 34.0f) * 1.1f) - 29.0f;
            const bool trunk = y >= 56 && std::fabs(x + 0.5f - 32.0f) < 6.0f;
            if (crown < 0.5f) {
                const float light = std::clamp(1.0f - (x + y) / 110.0f, 0.0f, 1.0f);
                c.setClamped(x0 + x, y0 + y, int(40 + 40 * light), int(110 + 60 * light), int(40 + 20 * light),
                             int(255 * edgeCoverage(crown)));
            } else if (trunk) {
                c.setClamped(x0 + x, y0 + y, 110, 75, 40, 255);
            }
        }
}

void gate(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool pillar = (x < 24 || x >= 104) && y >= 8;
            const bool cap = (x < 28 || x >= 100) && y < 12;
            const bool bar = y >= 40 && y < 58 && x >= 20 && x < 108;
            if (cap)
                c.setClamped(x0 + x, y0 + y, 170, 170, 175, 255);
            else if (pillar)
                c.setClamped(x0 + x, y0 + y, int(130 + 20 * noise(x, y)), int(130 + 20 * noise(x, y)), 140, 255);
            else if (bar)
                c.setClamped(x0 + x, y0 + y, int(150 + 25 * noise(x / 8, y)), 95, 45, 255);
        }
}

void water(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const float ripple = std::sin(x * 6.2831853f / 32.0f + y * 0.4f) > 0.92f ? 60.0f : 0.0f;
            c.setClamped(x0 + x, y0 + y, int(40 + ripple), int(110 + ripple), int(190 + ripple / 2), 255);
        }
}

void path(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const int cx = (x / 32) * 32 + 16;
            const float d = std::hypot((x + 0.5f - cx) * 1.3f, y + 0.5f - 32.0f) - 12.0f;
            const float a = edgeCoverage(d);
            if (a > 0.0f)
                c.setClamped(x0 + x, y0 + y, 215, 190, 130, int(255 * a));
        }
}

void plate(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            const float d = tools::roundedBoxDistance(x + 0.5f, y + 0.5f, 128.0f, 64.0f, 108.0f, 44.0f, 18.0f);
            const float a = edgeCoverage(d);
            if (a <= 0.0f)
                continue;
            const bool border = d > -5.0f;
            c.setClamped(x0 + x, y0 + y, border ? 225 : 40, border ? 180 : 45, border ? 60 : 70, int(235 * a));
        }
}

// A letter waiting: an envelope with its flap closed by a red seal, a second letter behind it.
void mail(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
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
                    c.setClamped(x0 + x, y0 + y, 210, 40, 40, 255);
                else if (front > -2.0f || (flap < 1.2f && py <= 31.0f))
                    c.setClamped(x0 + x, y0 + y, 120, 80, 40, int(255 * a));
                else
                    c.setClamped(x0 + x, y0 + y, 250, 240, 215, int(255 * a));
            } else if (back <= 0.5f) {
                const float a = edgeCoverage(back);
                if (back > -1.8f)
                    c.setClamped(x0 + x, y0 + y, 60, 90, 150, int(255 * a));
                else
                    c.setClamped(x0 + x, y0 + y, 200, 225, 250, int(255 * a));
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
                             "tree", "gate", "water", "path", "plate", "stone", "mail"})
        d.sprite(cell, m, cell);
    return d.write(path);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runFolderTool(argc, argv, "map_art", [](const std::string& folder) {
        const tools::AtlasCells& m = mapAtlas();
        const auto x = [&](const char* cell) { return m.drawn(cell).x; };
        const auto y = [&](const char* cell) { return m.drawn(cell).y; };
        Canvas image(512, 512);
        meadow(image, x("meadow"), y("meadow"));
        disc(image, x("level_button"), y("level_button"), 50, 110, 210);
        disc(image, x("level_closed"), y("level_closed"), 120, 120, 125);
        star(image, x("star"), y("star"), true);
        star(image, x("star_empty"), y("star_empty"), false);
        coin(image, x("coin"), y("coin"));
        pin(image, x("pin"), y("pin"));
        arrowBadge(image, x("arrow"), y("arrow"));
        tree(image, x("tree"), y("tree"));
        mail(image, x("mail"), y("mail"));
        gate(image, x("gate"), y("gate"));
        water(image, x("water"), y("water"));
        path(image, x("path"), y("path"));
        plate(image, x("plate"), y("plate"));
        return tools::writeAtlas(m, image, folder + "/map_atlas.png") && writeDescriptions(folder + "/map_sprites.lua");
    });
}
