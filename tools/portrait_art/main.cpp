// portrait_art: draws the offline friends' portraits and the social windows' gift icons as PNG.
//   portrait_art output-folder
// face1.png .. face4.png  64 x 64: a head and shoulders on a round coloured backdrop, each friend
//                          with its own backdrop, skin, hair and clothes.
// social_atlas.png        the cells named in tools/common/SocialAtlas.h, drawn on a 152 x 64 sheet
//                          and laid apart with gutters: a present with a heart on its front (a
//                          gift of a life), a present with a footprint arrow (a gift of moves), and
//                          the small heart, a copy of the part (10, 31)-(34, 53) of the first
//                          present in a cell of its own so that its edges repeat themselves rather
//                          than the present around it
// social_sprites.lua      the social windows' descriptions
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "HelperAtlas.h"
#include "PixelCanvas.h"
#include "SocialAtlas.h"
#include "SpriteDescriptions.h"
#include "ToolMain.h"
#include "WidgetAtlas.h"

namespace {

using Canvas = tools::PixelCanvas;
using tools::Rgb;

float ellipse(float px, float py, float cx, float cy, float rx, float ry) {
    const float nx = (px - cx) / rx;
    const float ny = (py - cy) / ry;
    return (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry);
}

float box(float px, float py, float x0, float y0, float x1, float y1, float round) {
    const float qx = std::max({x0 + round - px, px - (x1 - round), 0.0f});
    const float qy = std::max({y0 + round - py, py - (y1 - round), 0.0f});
    return std::hypot(qx, qy) - round;
}

struct Look {
    Rgb backdrop, skin, hair, clothes;
    int hairStyle;  // 0 short, 1 long, 2 bun, 3 cap
};

void portrait(Canvas& c, const Look& look) {
    const Rgb eye{40, 30, 30};
    const Rgb mouth{150, 60, 60};
    c.fillOver(0, 0, 64, 64, look.backdrop, [](float x, float y) { return ellipse(x, y, 32, 32, 31, 31); });
    // Shoulders, cut by the backdrop's round edge.
    c.fillOver(0, 0, 64, 64, look.clothes, [](float x, float y) {
        return std::max(ellipse(x, y, 32, 66, 24, 16), ellipse(x, y, 32, 32, 31, 31));
    });
    if (look.hairStyle == 1)  // long hair behind the head
        c.fillOver(0, 0, 64, 64, look.hair, [](float x, float y) { return box(x, y, 16, 16, 48, 50, 12); });
    c.fillOver(0, 0, 64, 64, look.skin, [](float x, float y) { return box(x, y, 28, 38, 36, 48, 2); });  // neck
    c.fillOver(0, 0, 64, 64, look.skin, [](float x, float y) { return ellipse(x, y, 32, 29, 13, 15); });
    switch (look.hairStyle) {
    case 0:
    case 1:
        c.fillOver(0, 0, 64, 64, look.hair, [](float x, float y) {
            return std::max(ellipse(x, y, 32, 24, 15, 12), y - 22.0f);
        });
        break;
    case 2:
        c.fillOver(0, 0, 64, 64, look.hair, [](float x, float y) {
            return std::min(std::max(ellipse(x, y, 32, 24, 14, 11), y - 21.0f), ellipse(x, y, 32, 11, 7, 6));
        });
        break;
    default:
        c.fillOver(0, 0, 64, 64, look.hair, [](float x, float y) {
            return std::min(std::max(ellipse(x, y, 32, 22, 15, 10), y - 20.0f), box(x, y, 30, 17, 50, 21, 2));
        });
        break;
    }
    c.fillOver(0, 0, 64, 64, eye, [](float x, float y) { return ellipse(x, y, 27, 29, 1.6f, 2.0f); });
    c.fillOver(0, 0, 64, 64, eye, [](float x, float y) { return ellipse(x, y, 37, 29, 1.6f, 2.0f); });
    // A smile: the lower half of a thin ring.
    c.fillOver(0, 0, 64, 64, mouth, [](float x, float y) {
        const float ring = std::fabs(std::hypot(x - 32.0f, y - 33.0f) - 5.0f) - 0.8f;
        return std::max(ring, 35.5f - y);
    });
}

void present(Canvas& c, int x0, Rgb wrap, Rgb ribbon) {
    c.fillOver(x0, 0, 64, 64, wrap, [](float x, float y) { return box(x, y, 10, 22, 54, 58, 3); });
    c.fillOver(x0, 0, 64, 64, wrap, [](float x, float y) { return box(x, y, 7, 16, 57, 26, 3); });  // lid
    c.fillOver(x0, 0, 64, 64, ribbon, [](float x, float y) { return box(x, y, 29, 16, 35, 58, 0); });
    c.fillOver(x0, 0, 64, 64, ribbon, [](float x, float y) { return ellipse(x, y, 24, 12, 7, 4.5f); });
    c.fillOver(x0, 0, 64, 64, ribbon, [](float x, float y) { return ellipse(x, y, 40, 12, 7, 4.5f); });
}

void heartBadge(Canvas& c, int x0) {
    const Rgb red{220, 40, 60};
    c.fillOver(x0, 0, 64, 64, red, [](float x, float y) {
        // Two discs and a triangle below them.
        const float lobes = std::min(ellipse(x, y, 17, 38, 5, 5), ellipse(x, y, 26, 38, 5, 5));
        const float tip = std::max({(y - 51.0f), (std::fabs(x - 21.5f) - (51.0f - y) * 0.75f), 39.0f - y});
        return std::min(lobes, tip);
    });
}

void movesBadge(Canvas& c, int x0) {
    const Rgb green{40, 170, 70};
    c.fillOver(x0, 0, 64, 64, green, [](float x, float y) {
        const float shaft = box(x, y, 13, 37, 22, 49, 1);
        const float head = std::max({std::fabs(y - 43.0f) - (29.0f - x) * 0.9f, 21.0f - x, x - 29.0f});
        return std::min(shaft, head);
    });
}

// A single picture: its transparent texels carry the colour of the nearest visible ones.
bool save(Canvas& c, const std::string& path) {
    tools::bleedTransparentTexels(c, 0, 0, c.width, c.height);
    if (!c.writePng(path)) {
        std::fprintf(stderr, "portrait_art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Look looks[] = {
        {{110, 170, 230}, {240, 200, 170}, {120, 70, 30}, {60, 90, 160}, 0},
        {{240, 180, 90}, {200, 150, 110}, {40, 30, 30}, {170, 50, 70}, 1},
        {{150, 210, 140}, {250, 215, 190}, {230, 190, 90}, {80, 130, 90}, 2},
        {{200, 150, 220}, {160, 110, 80}, {50, 50, 60}, {200, 120, 40}, 3},
    };
    return tools::runFolderTool(argc, argv, "portrait_art", [&](const std::string& folder) {
        for (int i = 0; i < 4; ++i) {
            Canvas face(64, 64);
            portrait(face, looks[i]);
            if (!save(face, folder + "/face" + std::to_string(i + 1) + ".png"))
                return false;
        }
        const tools::AtlasCells& social = tools::socialAtlas();
        const int heartGift = social.drawn("present_heart").x, stepsGift = social.drawn("present_steps").x;
        Canvas atlas(152, 64);
        present(atlas, heartGift, {90, 140, 220}, {250, 220, 90});
        heartBadge(atlas, heartGift);
        present(atlas, stepsGift, {230, 120, 60}, {250, 240, 200});
        movesBadge(atlas, stepsGift);
        // The small heart: the part (10, 31)-(34, 53) of the heart gift.
        const tools::CellRect& small = social.drawn("heart_small");
        for (int y = 0; y < small.h; ++y)
            for (int x = 0; x < small.w; ++x) {
                const uint8_t* p = atlas.pixel(heartGift + 10 + x, 31 + y);
                atlas.set(small.x + x, small.y + y, tools::Rgba{p[0], p[1], p[2], p[3]});
            }

        const tools::AtlasCells& widgets = tools::widgetAtlas();
        tools::SpriteDescriptions d;
        d.comment("Sprites of the social windows and list items: the gift icons and the small heart from\n"
                  "\"social_atlas\" (drawn by tools/portrait_art), the list's mask and the empty photo frame from the\n"
                  "widget atlas, the leader's crown (a star) from the helpers' atlas.");
        d.sprite("listMask", widgets, "panel", 64, 64);
        d.sprite("photo_blank", widgets, "panel", 64, 64);
        d.sprite("present_heart", social, "present_heart");
        d.sprite("present_steps", social, "present_steps");
        d.sprite("heart_small", social, "heart_small");
        d.sprite("badge", social, "present_heart", 48, 48);
        d.sprite("crown", tools::helperAtlas(), "star_on", 24, 24);
        d.sprite("listWindow", widgets, "panel", 480, 260);
        return tools::writeAtlas(social, atlas, folder + "/social_atlas.png") && d.write(folder + "/social_sprites.lua");
    });
}
