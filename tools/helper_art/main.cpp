// helper_art: draws the image of the level helpers' interface (limits, goals, score bar) as PNG.
//   helper_art output-folder
// helpers_atlas  a grid of 32-pixel cells drawn on a 256 x 128 sheet and laid apart with gutters
//                (tools/common/HelperAtlasLayout.h; the sprite descriptions name where each lands):
//   row 0: moves icon (0), clock icon (32), walls (64), tiles (96), falling chip (128),
//          strong wall (160), chip to raise (192), lit star (224)
//   row 1: dark star (0), thumb (32), buy button (64), panel tile (96), bar (128..255, 8 high)
//   row 2 (the booster panel): comet (0), group (32), lightning (64), arrow (96), detonate (128),
//          lock (160), plus mark (192), button face (224)
//   row 3 (booster effects): meteor spark (0), lightning spark (32), removal mark (64), arrow (96),
//          freezing ring (128), detonate mark (160); the passive bonuses "Blast" (192) and
//          "Extra moves" (224)
// The moves and clock icons are also the limit announcement's icons of "game_field_sprites"
// (written by tools/board_art).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "HelperAtlasLayout.h"
#include "PixelCanvas.h"

namespace {

using tools::Rgba;

struct Canvas : tools::PixelCanvas {
    using PixelCanvas::PixelCanvas;
    // A glow: white fading from the centre out to the radius (particles tint it).
    void glow(int cx, int cy, float radius) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float dx = x + 0.5f - 16.0f, dy = y + 0.5f - 16.0f;
                const float t = 1.0f - std::sqrt(dx * dx + dy * dy) / radius;
                if (t > 0.0f)
                    set(cx + x, cy + y, Rgba{255, 255, 255, uint8_t(std::min(255.0f, 255.0f * t * t * 1.4f))});
            }
    }
    // Filled when inside(dx, dy) holds for the pixel centre relative to the cell centre.
    template <class Inside>
    void shape(int cx, int cy, Rgba c, Inside inside) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (inside(x + 0.5f - 16.0f, y + 0.5f - 16.0f))
                    set(cx + x, cy + y, c);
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
    c.shape(0, 64, Rgba{255, 170, 60, 255}, [](float dx, float dy) {
        const float along = (dx + dy) * 0.7071f, across = (dx - dy) * 0.7071f;
        return disc(dx, dy, 5, 5, 7) || (along < 4 && along > -18 && std::fabs(across) <= 3 + (along + 18) * 0.12f);
    });
    // Group: three discs gathering.
    c.shape(32, 64, Rgba{240, 110, 170, 255}, [](float dx, float dy) {
        return disc(dx, dy, -6, 5, 6) || disc(dx, dy, 6, 5, 6) || disc(dx, dy, 0, -6, 6);
    });
    // Lightning: a zig-zag bolt.
    c.shape(64, 64, Rgba{140, 200, 255, 255}, [](float dx, float dy) {
        const float upper = dy < 0 ? std::fabs(dx - (-dy * 0.4f - 1)) : 99.0f;
        const float lower = dy >= -2 ? std::fabs(dx - (1 - (dy + 2) * 0.45f)) : 99.0f;
        return std::fabs(dy) <= 14 && (upper <= 3.0f || lower <= 3.0f);
    });
    // Arrow: a shaft with a head, pointing down-right.
    c.shape(96, 64, Rgba{150, 230, 120, 255}, [](float dx, float dy) {
        const float along = (dx + dy) * 0.7071f, across = (dx - dy) * 0.7071f;
        const bool shaft = std::fabs(across) <= 1.6f && along >= -14 && along <= 6;
        const bool head = along >= 4 && along <= 13 && std::fabs(across) <= (13 - along) * 0.7f;
        const bool fletch = along >= -14 && along <= -9 && std::fabs(across) <= 4.5f && std::fabs(across) >= 2.0f;
        return shaft || head || fletch;
    });
    // Detonate: a bomb with a spark.
    c.shape(128, 64, Rgba{230, 80, 60, 255}, [](float dx, float dy) {
        return disc(dx, dy, -1, 3, 10) || (std::fabs(dx - 7) <= 2 && dy >= -12 && dy <= -6) || disc(dx, dy, 9, -12, 3);
    });
    // Lock: a shackle over a body.
    c.shape(160, 64, Rgba{200, 200, 215, 255}, [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + (dy + 2) * (dy + 2));
        const bool shackle = dy <= -2 && r <= 9 && r >= 6;
        const bool body = std::fabs(dx) <= 11 && dy >= -2 && dy <= 13;
        return shackle || (body && !disc(dx, dy, 0, 5, 2.5f));
    });
    // Plus mark: a gold disc with a plus.
    c.shape(192, 64, Rgba{255, 200, 60, 255}, [](float dx, float dy) { return dx * dx + dy * dy <= 100; });
    c.shape(192, 64, kWhite, [](float dx, float dy) {
        return (std::fabs(dx) <= 1.6f && std::fabs(dy) <= 6) || (std::fabs(dy) <= 1.6f && std::fabs(dx) <= 6);
    });
    // Button face: a rimmed disc.
    c.shape(224, 64, Rgba{150, 160, 200, 255}, [](float dx, float dy) { return dx * dx + dy * dy <= 225; });
    c.shape(224, 64, Rgba{50, 56, 84, 255}, [](float dx, float dy) { return dx * dx + dy * dy <= 169; });
    // Effect sprites: soft glows for the particles, an arrow, a ring, a target mark.
    c.glow(0, 96, 15.0f);
    c.glow(32, 96, 9.0f);
    c.glow(64, 96, 15.0f);
    c.shape(64, 96, kWhite, [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        return r <= 14 && r >= 11;
    });
    c.shape(96, 96, Rgba{230, 255, 200, 255}, [](float dx, float dy) {
        const bool shaft = std::fabs(dx) <= 1.6f && dy >= -15 && dy <= 4;
        const bool head = dy >= 2 && dy <= 15 && std::fabs(dx) <= (15 - dy) * 0.6f;
        return shaft || head;
    });
    c.shape(128, 96, Rgba{200, 235, 255, 255}, [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        return r <= 15.5f && r >= 12.5f;
    });
    c.shape(160, 96, Rgba{255, 120, 80, 255}, [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        return (r <= 13 && r >= 10) || (std::fabs(dx) <= 1.5f && std::fabs(dy) <= 15) ||
               (std::fabs(dy) <= 1.5f && std::fabs(dx) <= 15);
    });
}

// The passive bonuses bought before a level (row 3, right).
void passiveBonuses(Canvas& c) {
    // Blast: a bomb (dark grey, so that it stands out on the dark panels) with a light rim, a
    // shine, its fuse and a burning spark.
    c.shape(192, 96, Rgba{255, 190, 40, 255}, [](float dx, float dy) { return inStar(dx - 8, dy + 9, 7, 3); });
    c.shape(192, 96, Rgba{150, 120, 90, 255}, [](float dx, float dy) {
        return std::fabs((dx - 4) - (-(dy + 6))) <= 1.5f && dy >= -9 && dy <= -4;
    });
    c.shape(192, 96, Rgba{110, 110, 125, 255}, [](float dx, float dy) {
        return std::fabs(dx - 1) <= 4 && dy >= -7 && dy <= -3;
    });
    c.shape(192, 96, Rgba{200, 205, 220, 255}, [](float dx, float dy) { return disc(dx, dy, -2, 4, 12.0f); });
    c.shape(192, 96, Rgba{84, 88, 108, 255}, [](float dx, float dy) { return disc(dx, dy, -2, 4, 10.5f); });
    c.shape(192, 96, Rgba{205, 210, 228, 255}, [](float dx, float dy) { return disc(dx, dy, -6, 0, 2.5f); });
    // Extra moves: two footsteps walking up and a green plus badge.
    c.shape(224, 96, Rgba{120, 200, 255, 255}, [](float dx, float dy) {
        const auto step = [&](float x, float y) {
            const float ex = (dx - x) / 4.0f, ey = (dy - y) / 5.5f;
            return ex * ex + ey * ey <= 1.0f || disc(dx, dy, x, y + 9.5f, 3.2f);
        };
        return step(-8, -1) || step(2, -9);
    });
    c.shape(224, 96, Rgba{70, 190, 90, 255}, [](float dx, float dy) { return disc(dx, dy, 8, 8, 7.5f); });
    c.shape(224, 96, kWhite, [](float dx, float dy) {
        return (std::fabs(dx - 8) <= 1.6f && std::fabs(dy - 8) <= 5.0f) ||
               (std::fabs(dy - 8) <= 1.6f && std::fabs(dx - 8) <= 5.0f);
    });
}

Canvas atlas() {
    Canvas c(256, 128);
    // Moves: a footprint of three toes and a sole.
    c.shape(0, 0, Rgba{120, 200, 255, 255}, [](float dx, float dy) {
        const auto disc = [&](float x, float y, float r) { return (dx - x) * (dx - x) + (dy - y) * (dy - y) <= r * r; };
        return disc(0, 5, 8) || disc(-7, -7, 3.5f) || disc(0, -10, 3.5f) || disc(7, -7, 3.5f);
    });
    // Clock: a ring with two hands.
    c.shape(32, 0, Rgba{255, 220, 120, 255}, [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        return (r <= 13 && r >= 10) || (std::fabs(dx) <= 1.2f && dy <= 0 && dy >= -8) ||
               (std::fabs(dy) <= 1.2f && dx >= 0 && dx <= 6);
    });
    // Walls: bricks in offset rows.
    c.shape(64, 0, Rgba{200, 110, 80, 255}, [](float dx, float dy) {
        const int row = int(std::floor((dy + 16) / 8));
        const float x = dx + 16 + (row % 2) * 6;
        return std::fabs(dy) <= 13 && std::fmod(dy + 16, 8.0f) >= 1.5f && std::fmod(x, 12.0f) >= 1.5f &&
               std::fabs(dx) <= 14;
    });
    // Tiles: a 2 x 2 checker of raised squares.
    c.shape(96, 0, Rgba{150, 230, 160, 255}, [](float dx, float dy) {
        const bool a = dx < 0, b = dy < 0;
        return std::fabs(dx) <= 13 && std::fabs(dy) <= 13 && std::fabs(dx) >= 1.5f && std::fabs(dy) >= 1.5f &&
               (a == b || (std::fabs(dx) <= 9 && std::fabs(dy) <= 9));
    });
    // Falling chip: a disc over a down arrow.
    c.shape(128, 0, Rgba{255, 150, 210, 255}, [](float dx, float dy) {
        const bool disc = dx * dx + (dy + 5) * (dy + 5) <= 64;
        const bool arrow = dy >= 5 && dy <= 14 && std::fabs(dx) <= (14 - dy) * 0.9f;
        return disc || arrow;
    });
    // Strong wall: a framed block with a cross brace.
    c.shape(160, 0, Rgba{170, 170, 190, 255}, [](float dx, float dy) {
        const bool frame = std::max(std::fabs(dx), std::fabs(dy)) <= 13 && std::max(std::fabs(dx), std::fabs(dy)) >= 10;
        const bool brace = std::fabs(std::fabs(dx) - std::fabs(dy)) <= 1.5f && std::fabs(dx) <= 11;
        return frame || brace;
    });
    // Chip to raise: an up arrow over a disc.
    c.shape(192, 0, Rgba{255, 235, 110, 255}, [](float dx, float dy) {
        const bool disc = dx * dx + (dy - 7) * (dy - 7) <= 36;
        const bool arrow = dy <= -1 && dy >= -14 && std::fabs(dx) <= (dy + 14) * 0.9f;
        return disc || arrow;
    });
    // Stars: lit and dark.
    c.shape(224, 0, Rgba{255, 215, 60, 255}, [](float dx, float dy) { return inStar(dx, dy, 14, 6); });
    c.shape(0, 32, Rgba{90, 90, 110, 255}, [](float dx, float dy) { return inStar(dx, dy, 14, 6); });
    // Thumb: a rounded marker.
    c.shape(32, 32, kWhite, [](float dx, float dy) { return dx * dx + dy * dy <= 64; });
    // Buy button: a green disc with a plus.
    c.shape(64, 32, Rgba{70, 190, 90, 255}, [](float dx, float dy) { return dx * dx + dy * dy <= 169; });
    c.shape(64, 32, kWhite, [](float dx, float dy) {
        return (std::fabs(dx) <= 2 && std::fabs(dy) <= 8) || (std::fabs(dy) <= 2 && std::fabs(dx) <= 8);
    });
    // Panel tile: dark with a light rim.
    c.rect(96, 32, 128, 64, Rgba{150, 160, 200, 255});
    c.rect(98, 34, 126, 62, kDark);
    // Bar: 128 x 8, a light rim around a darker groove.
    c.rect(128, 32, 256, 40, Rgba{150, 160, 200, 255});
    c.rect(129, 33, 255, 39, Rgba{60, 70, 100, 255});
    boosters(c);
    passiveBonuses(c);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: helper_art output-folder\n");
        return 2;
    }
    const Canvas image = atlas();
    return tools::writePackedPng(tools::helperAtlasLayout(), image, std::string(argv[1]) + "/helpers_atlas.png") ? 0
                                                                                                                 : 1;
}
