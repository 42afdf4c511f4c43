// helper_art: draws the image of the level helpers' interface (limits, goals, score bar, boosters,
// passive bonuses) as PNG and writes the sprite descriptions that cut it.
//   helper_art output-folder
// helpers_atlas.png  the cells named in tools/common/HelperAtlas.h, drawn on one sheet and laid
//                    apart with gutters
// helpers_sprites.lua, freezing_ring_sprites.lua, targets_sprites.lua, ui_sprites.lua
//                    the descriptions of the helpers' interface, the freezing ring, the goal dial
//                    and the dialogs' icons (the last two also cut "shop_atlas",
//                    "chips_sprites_png" and "board_tiles")
// The moves and clock icons are also the limit announcement's icons of "game_field_sprites"
// (written by tools/board_art).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BoardTileAtlas.h"
#include "ChipAtlas.h"
#include "HelperAtlas.h"
#include "ShopAtlas.h"
#include "SpriteDescriptions.h"
#include "ToolMain.h"
#include "PixelCanvas.h"

namespace {

using tools::Rgba;

const tools::CellRect& at(const char* cell) { return tools::helperAtlas().drawn(cell); }

struct Canvas : tools::PixelCanvas {
    using PixelCanvas::PixelCanvas;
    // A rectangle inset by `inset` texels into the named cell.
    void inset(const char* cell, int inset, Rgba c) {
        const tools::CellRect& r = at(cell);
        rect(r.x + inset, r.y + inset, r.x + r.w - inset, r.y + r.h - inset, c);
    }
    // A glow over the named cell: white fading from the centre out to the radius (particles tint it).
    void glow(const char* cell, float radius) {
        shape(cell, [&](float dx, float dy) -> std::optional<Rgba> {
            const float t = 1.0f - std::sqrt(dx * dx + dy * dy) / radius;
            if (t <= 0.0f)
                return std::nullopt;
            return Rgba{255, 255, 255, uint8_t(std::min(255.0f, 255.0f * t * t * 1.4f))};
        });
    }
    // Filled when inside(dx, dy) holds for the pixel centre relative to the named cell's centre.
    template <class Inside>
    void shape(const char* cell, Rgba c, Inside inside) {
        shape(cell, [&](float dx, float dy) -> std::optional<Rgba> {
            if (inside(dx, dy))
                return c;
            return std::nullopt;
        });
    }
    // Moves what the named cell holds by whole texels so that its drawn texels stand in the
    // middle of the cell (to half a texel where their extent and the cell's differ by an odd count).
    void centreInk(const char* cell) {
        const tools::CellRect& r = at(cell);
        int left = r.w, top = r.h, right = -1, bottom = -1;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                if (pixel(r.x + x, r.y + y)[3] > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < left)
            return;
        const int dx = (r.w - 1 - right - left) / 2, dy = (r.h - 1 - bottom - top) / 2;
        const std::vector<uint8_t> before = rgba;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                const int fromX = x - dx, fromY = y - dy;
                const bool within = fromX >= 0 && fromY >= 0 && fromX < r.w && fromY < r.h;
                const uint8_t* from = &before[(size_t(r.y + fromY) * width + r.x + fromX) * 4];
                set(r.x + x, r.y + y, within ? Rgba{from[0], from[1], from[2], from[3]} : Rgba{0, 0, 0, 0});
            }
    }
    // Each texel of the named cell that colour(dx, dy) gives a colour for, relative to the cell's
    // centre.
    void shape(const char* cell, const std::function<std::optional<Rgba>(float, float)>& colour) {
        const tools::CellRect& r = at(cell);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                if (const std::optional<Rgba> c = colour(x + 0.5f - r.w / 2.0f, y + 0.5f - r.h / 2.0f))
                    set(r.x + x, r.y + y, *c);
    }
};

const Rgba kWhite{255, 255, 255, 255};
const Rgba kDark{40, 44, 60, 255};

bool inStar(float dx, float dy, float outer, float inner) {
    const float angle = std::atan2(dy, dx) + 1.5707963f;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float sector = 6.2831853f / 5.0f;
    const float t = std::fabs(std::fmod(angle + 12.566371f, sector) / sector - 0.5f) * 2.0f;  // 1 at a tip
    return r <= inner + (outer - inner) * t;
}

bool disc(float dx, float dy, float x, float y, float r) { return (dx - x) * (dx - x) + (dy - y) * (dy - y) <= r * r; }

// The five boosters' pictures, the panel's marks and the boosters' effect sprites (rows 2 and 3).
void boosters(Canvas& c) {
    // Comet: a head with a tail streaming up-left.
    c.shape("booster_comet", Rgba{255, 170, 60, 255}, [](float dx, float dy) {
        const float along = (dx + dy) * 0.7071f, across = (dx - dy) * 0.7071f;
        return disc(dx, dy, 5, 5, 7) || (along < 4 && along > -18 && std::fabs(across) <= 3 + (along + 18) * 0.12f);
    });
    // Group: three discs gathering. Each picture fills its cell alike (about 27 pixels), so that a
    // window that shows one stands its content alike whichever it shows.
    c.shape("booster_group", Rgba{240, 110, 170, 255}, [](float dx, float dy) {
        return disc(dx, dy, -7, 6, 7) || disc(dx, dy, 7, 6, 7) || disc(dx, dy, 0, -7, 7);
    });
    // Lightning: a zig-zag bolt.
    c.shape("booster_light", Rgba{140, 200, 255, 255}, [](float dx, float dy) {
        const float upper = dy < 0 ? std::fabs(dx - (-dy * 0.4f - 1)) : 99.0f;
        const float lower = dy >= -2 ? std::fabs(dx - (1 - (dy + 2) * 0.45f)) : 99.0f;
        return std::fabs(dy) <= 14 && (upper <= 3.0f || lower <= 3.0f);
    });
    // Arrow: a shaft with a head, pointing down-right.
    c.shape("booster_arrow", Rgba{150, 230, 120, 255}, [](float dx, float dy) {
        const float along = (dx + dy) * 0.7071f / 1.2f, across = (dx - dy) * 0.7071f / 1.2f;
        const bool shaft = std::fabs(across) <= 1.6f && along >= -14 && along <= 6;
        const bool head = along >= 4 && along <= 13 && std::fabs(across) <= (13 - along) * 0.7f;
        const bool fletch = along >= -14 && along <= -9 && std::fabs(across) <= 4.5f && std::fabs(across) >= 2.0f;
        return shaft || head || fletch;
    });
    // Detonate: a bomb with a spark.
    c.shape("booster_detonate", Rgba{230, 80, 60, 255}, [](float dx, float dy) {
        return disc(dx, dy, -1, 3, 10) || (std::fabs(dx - 7) <= 2 && dy >= -12 && dy <= -6) || disc(dx, dy, 9, -12, 3);
    });
    // What a booster's button holds stands in the middle of its face.
    for (const char* cell : {"booster_comet", "booster_group", "booster_light", "booster_arrow", "booster_detonate"})
        c.centreInk(cell);
    // Lock: a shackle over a body.
    c.shape("booster_lock", Rgba{200, 200, 215, 255}, [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + (dy + 2) * (dy + 2));
        const bool shackle = dy <= -2 && r <= 9 && r >= 6;
        const bool body = std::fabs(dx) <= 11 && dy >= -2 && dy <= 13;
        return shackle || (body && !disc(dx, dy, 0, 5, 2.5f));
    });
    // Plus mark: a gold disc with a plus.
    c.shape("booster_plus", Rgba{255, 200, 60, 255}, [](float dx, float dy) { return dx * dx + dy * dy <= 100; });
    c.shape("booster_plus", kWhite, [](float dx, float dy) {
        return (std::fabs(dx) <= 1.6f && std::fabs(dy) <= 6) || (std::fabs(dy) <= 1.6f && std::fabs(dx) <= 6);
    });
    // Button face: a rimmed disc.
    c.shape("booster_face", Rgba{150, 160, 200, 255}, [](float dx, float dy) { return dx * dx + dy * dy <= 225; });
    c.shape("booster_face", Rgba{50, 56, 84, 255}, [](float dx, float dy) { return dx * dx + dy * dy <= 169; });
    // Effect sprites: soft glows for the particles, an arrow, a ring, a target mark.
    c.glow("spark_meteor", 15.0f);
    c.glow("spark_light", 9.0f);
    c.glow("spark_mark", 15.0f);
    c.shape("spark_mark", kWhite, [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        return r <= 14 && r >= 11;
    });
    c.shape("bonus_arrow", Rgba{230, 255, 200, 255}, [](float dx, float dy) {
        const bool shaft = std::fabs(dx) <= 1.6f && dy >= -15 && dy <= 4;
        const bool head = dy >= 2 && dy <= 15 && std::fabs(dx) <= (15 - dy) * 0.6f;
        return shaft || head;
    });
    c.shape("freezing_ring", Rgba{200, 235, 255, 255}, [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        return r <= 15.5f && r >= 12.5f;
    });
    c.shape("detonate_mark", Rgba{255, 120, 80, 255}, [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        return (r <= 13 && r >= 10) || (std::fabs(dx) <= 1.5f && std::fabs(dy) <= 15) ||
               (std::fabs(dy) <= 1.5f && std::fabs(dx) <= 15);
    });
}

// The passive bonuses bought before a level (row 3, right).
void passiveBonuses(Canvas& c) {
    // Blast: a bomb (dark grey, so that it stands out on the dark panels) with a light rim, a
    // shine, its fuse and a burning spark.
    c.shape("bonus_blast", Rgba{255, 190, 40, 255}, [](float dx, float dy) { return inStar(dx - 8, dy + 9, 7, 3); });
    c.shape("bonus_blast", Rgba{150, 120, 90, 255}, [](float dx, float dy) {
        return std::fabs((dx - 4) - (-(dy + 6))) <= 1.5f && dy >= -9 && dy <= -4;
    });
    c.shape("bonus_blast", Rgba{110, 110, 125, 255}, [](float dx, float dy) {
        return std::fabs(dx - 1) <= 4 && dy >= -7 && dy <= -3;
    });
    c.shape("bonus_blast", Rgba{200, 205, 220, 255}, [](float dx, float dy) { return disc(dx, dy, -2, 4, 12.0f); });
    c.shape("bonus_blast", Rgba{84, 88, 108, 255}, [](float dx, float dy) { return disc(dx, dy, -2, 4, 10.5f); });
    c.shape("bonus_blast", Rgba{205, 210, 228, 255}, [](float dx, float dy) { return disc(dx, dy, -6, 0, 2.5f); });
    // Extra moves: two footsteps walking up and a green plus badge.
    c.shape("bonus_moves", Rgba{120, 200, 255, 255}, [](float dx, float dy) {
        const auto step = [&](float x, float y) {
            const float ex = (dx - x) / 4.0f, ey = (dy - y) / 5.5f;
            return ex * ex + ey * ey <= 1.0f || disc(dx, dy, x, y + 9.5f, 3.2f);
        };
        return step(-8, -1) || step(2, -9);
    });
    c.shape("bonus_moves", Rgba{70, 190, 90, 255}, [](float dx, float dy) { return disc(dx, dy, 8, 8, 7.5f); });
    c.shape("bonus_moves", kWhite, [](float dx, float dy) {
        return (std::fabs(dx - 8) <= 1.6f && std::fabs(dy - 8) <= 5.0f) ||
               (std::fabs(dy - 8) <= 1.6f && std::fabs(dx - 8) <= 5.0f);
    });
    // The badge reaches further right than the steps left: the whole picture stands in the middle.
    c.centreInk("bonus_moves");
    // Colour drain: a drop of colour, its lower part drained grey, and a red minus badge.
    const auto drop = [](float dx, float dy) {
        return disc(dx, dy, -3, 3, 9.5f) || (dy >= -14 && dy <= 3 && std::fabs(dx + 3) <= (dy + 14) * 0.6f);
    };
    c.shape("colour_drain", Rgba{60, 60, 80, 255}, [&](float dx, float dy) {
        return drop(dx, dy) && !drop((dx + 3) * 1.2f - 3, (dy - 3) * 1.2f + 3);
    });
    c.shape("colour_drain", Rgba{230, 70, 200, 255}, [&](float dx, float dy) {
        return drop((dx + 3) * 1.2f - 3, (dy - 3) * 1.2f + 3) && dy < 3;
    });
    c.shape("colour_drain", Rgba{150, 150, 165, 255}, [&](float dx, float dy) {
        return drop((dx + 3) * 1.2f - 3, (dy - 3) * 1.2f + 3) && dy >= 3;
    });
    c.shape("colour_drain", Rgba{255, 200, 245, 255}, [](float dx, float dy) { return disc(dx, dy, -6, -1, 2.2f); });
    c.shape("colour_drain", Rgba{210, 60, 60, 255}, [](float dx, float dy) { return disc(dx, dy, 8, 8, 7.5f); });
    c.shape("colour_drain", kWhite, [](float dx, float dy) {
        return std::fabs(dy - 8) <= 1.6f && std::fabs(dx - 8) <= 5.0f;
    });
}

Canvas atlas() {
    Canvas c(tools::helperAtlas().sheetWidth(), tools::helperAtlas().sheetHeight());
    // Moves: a footprint of three toes and a sole.
    c.shape("moves", Rgba{120, 200, 255, 255}, [](float dx, float dy) {
        const auto disc = [&](float x, float y, float r) { return (dx - x) * (dx - x) + (dy - y) * (dy - y) <= r * r; };
        return disc(0, 5, 8) || disc(-7, -7, 3.5f) || disc(0, -10, 3.5f) || disc(7, -7, 3.5f);
    });
    // Clock: a ring with two hands.
    c.shape("clock", Rgba{255, 220, 120, 255}, [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        return (r <= 13 && r >= 10) || (std::fabs(dx) <= 1.2f && dy <= 0 && dy >= -8) ||
               (std::fabs(dy) <= 1.2f && dx >= 0 && dx <= 6);
    });
    // Stars: lit and dark.
    c.shape("star_on", Rgba{255, 215, 60, 255}, [](float dx, float dy) { return inStar(dx, dy, 14, 6); });
    c.shape("star_off", Rgba{90, 90, 110, 255}, [](float dx, float dy) { return inStar(dx, dy, 14, 6); });
    // Thumb: a rounded marker.
    c.shape("thumb", kWhite, [](float dx, float dy) { return dx * dx + dy * dy <= 64; });
    // Buy button: a green disc with a plus.
    c.shape("buy", Rgba{70, 190, 90, 255}, [](float dx, float dy) { return dx * dx + dy * dy <= 169; });
    c.shape("buy", kWhite, [](float dx, float dy) {
        return (std::fabs(dx) <= 2 && std::fabs(dy) <= 8) || (std::fabs(dy) <= 2 && std::fabs(dx) <= 8);
    });
    // Panel tile: dark with a light rim.
    c.inset("panel", 0, Rgba{150, 160, 200, 255});
    c.inset("panel", 2, kDark);
    // Bar: 128 x 8, a light rim around a darker groove.
    c.inset("bar", 0, Rgba{150, 160, 200, 255});
    c.inset("bar", 1, Rgba{60, 70, 100, 255});
    boosters(c);
    passiveBonuses(c);
    return c;
}

// The descriptions cutting this atlas, and those of the goal dial and the dialogs' icons that also
// cut the shop's and the chips' atlases.
bool writeDescriptions(const std::string& folder) {
    const tools::AtlasCells& h = tools::helperAtlas();
    tools::SpriteDescriptions helpers;
    helpers.comment("Sprites of the level helpers' interface, cut from \"helpers_atlas\" (made by tools/helper_art).");
    helpers.sprite("moves_icon", h, "moves");
    helpers.sprite("clock_icon", h, "clock");
    // The panel is sliced a texel inside its rim (the stretched middle then blends only the dark
    // inside), so that a panel stretched more one way than the other keeps its frame as thick at
    // the sides as at the top and bottom.
    for (const char* cell : {"star_on", "star_off", "thumb", "buy", "panel", "bar"}) {
        const tools::CellRect& r = h.drawn(cell);
        helpers.sprite(cell, h, cell, r.w, r.h, std::string(cell) == "panel" ? ", Slice = {3, 3, 3, 3}" : "");
    }
    helpers.comment("The booster panel: the boosters' pictures, the lock, the plus mark and the button face.");
    for (const char* cell : {"booster_comet", "booster_group", "booster_light", "booster_arrow", "booster_detonate",
                             "booster_lock", "booster_plus", "booster_face"})
        helpers.sprite(cell, h, cell);
    helpers.comment("The boosters' effects: particle glows, the arrow and the detonate mark.");
    for (const char* cell : {"spark_meteor", "spark_light", "spark_mark", "bonus_arrow", "detonate_mark"})
        helpers.sprite(cell, h, cell);

    tools::SpriteDescriptions ring;
    ring.comment("The ring that spreads over the cells when ice forms (tools/helper_art draws it).");
    ring.sprite("s_freezing_ring", h, "freezing_ring");

    tools::SpriteDescriptions targets;
    targets.comment("Goal icons of the goal dial and the level start window, one per goal kind.");
    targets.comment("Each shows the board's own picture of what it counts: the bricks of a wall, the tile of a\n"
                    "reinforced cell, the goal chip to bring down, the riveted plate of a strong wall and the chip\n"
                    "to raise.");
    targets.sprite("s_walls_ui_p_psd", tools::chipAtlas(), tools::neutralChipCell("s_wall"), 32, 32);
    targets.sprite("s_tiles_ui_p_psd", tools::boardTileAtlas(), "reinforced", 32, 32);
    targets.sprite("s_falling_ui_p_psd", tools::chipAtlas(), tools::neutralChipCell("s_goal"), 32, 32);
    targets.sprite("s_strong_wall_ui_p_psd", tools::chipAtlas(), tools::neutralChipCell("s_strong_wall"), 32, 32);
    targets.sprite("s_chip_up_ui_p_psd", tools::chipAtlas(), tools::neutralChipCell("s_chip_up"), 32, 32);
    targets.comment("Currency marks of the shop rows and offers: silver, gold, stars.");
    targets.sprite("s_Layer_4_panel_valuta_psd", tools::shopAtlas(), "mark_silver");
    targets.sprite("s_Layer_3_panel_valuta_psd", tools::shopAtlas(), "mark_gold");
    targets.sprite("s_Layer_5_panel_valuta_psd", h, "star_on", 24, 24);

    tools::SpriteDescriptions dialogs;
    dialogs.comment("Icons of the game's dialogs: the passive bonuses in the level start dialog and the extra moves\n"
                    "or time offered by the no-moves dialog, cut from the helpers' atlas.");
    // The passive bonuses: colour drain, extra time, extra moves, blast.
    const char* const bonuses[][2] = {{"minus_tsvet", "colour_drain"}, {"plus_time", "clock"},
                                      {"plus_step", "bonus_moves"}, {"plus_bonus", "bonus_blast"}};
    for (const auto& [bonus, cell] : bonuses)
        dialogs.sprite(std::string("s_bonus_") + bonus + "_ui_p_psd", h, cell);
    dialogs.sprite("s_plus_5_time_icon_ui_p_psd", h, "clock");
    dialogs.sprite("s_plus_5_icon_ui_p_psd", h, "bonus_moves");
    dialogs.comment("The passive bonuses as the info window shows them, and the price marks of silver and gold.");
    for (const auto& [bonus, cell] : bonuses)
        dialogs.sprite(std::string("s_bonus_") + bonus + "_pass_window_bonus_aktiv_psd", h, cell);
    dialogs.sprite("s_bonus_valuta_silver_ui_p_psd", tools::shopAtlas(), "coin_silver", 24, 24);
    dialogs.sprite("s_bonus_valuta_gold_ui_p_psd", tools::shopAtlas(), "coin_gold", 24, 24);
    dialogs.comment("The boosters as the buy window shows them, and the extra time it sells.");
    const char* const boosters[][2] = {{"gefest", "booster_comet"}, {"afrod", "booster_group"}, {"zeus", "booster_light"},
                                       {"artem", "booster_arrow"}, {"ares", "booster_detonate"}};
    for (const auto& [booster, cell] : boosters)
        dialogs.sprite(std::string("s_buster_") + booster + "_busters_psd", h, cell);
    dialogs.sprite("s_plus_15_time_icon_select_ui_p_psd", h, "clock");

    return helpers.write(folder + "/helpers_sprites.lua") && ring.write(folder + "/freezing_ring_sprites.lua") &&
           targets.write(folder + "/targets_sprites.lua") && dialogs.write(folder + "/ui_sprites.lua");
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runFolderTool(argc, argv, "helper_art", [](const std::string& folder) {
        return tools::writeAtlas(tools::helperAtlas(), atlas(), folder + "/helpers_atlas.png") &&
                       writeDescriptions(folder);
    });
}
