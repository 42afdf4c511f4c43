// tutorial_art: draws the image of the tutorial window and its blackout masks as PNG and writes
// their sprite descriptions.
//   tutorial_art output-folder
// tutorial_atlas.png    the cells named in tutorialAtlas() below, drawn on a 256 x 256 sheet and laid
//                       apart with gutters:
//   round mask: black, opaque, with a soft round hole of radius 52 (128 x 128)
//   button mask: black, opaque, with a rounded square hole of 96 x 96 (128 x 128)
//   arrow: a yellow triangle pointing right, its tip at the right edge (64 x 64)
//   aura: a soft white glow (64 x 64)
//   close button: a red disc with a white cross (32 x 32)
// tutorial_sprites.lua  their descriptions, and the button mask once more drawn at 240 x 128 for
//                       the spotlight on a counter
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "AtlasCells.h"
#include "PixelCanvas.h"
#include "ShapeDistance.h"
#include "SpriteDescriptions.h"
#include "ToolMain.h"

namespace {

using Canvas = tools::PixelCanvas;
using tools::edgeCoverage;

void roundMask(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = tools::circleDistance(x + 0.5f, y + 0.5f, 64.0f, 64.0f, 52.0f);
            c.setClamped(x0 + x, y0 + y, 0, 0, 0, int(std::lround(255.0f * (1.0f - edgeCoverage(d, 6.0f)))));
        }
}

void buttonMask(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // A 96 x 96 square with corners rounded by 16.
            const float d = tools::roundedBoxDistance(x + 0.5f, y + 0.5f, 64.0f, 64.0f, 32.0f, 32.0f, 16.0f);
            c.setClamped(x0 + x, y0 + y, 0, 0, 0, int(std::lround(255.0f * (1.0f - edgeCoverage(d, 3.0f)))));
        }
}

void arrow(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Tip at (63, 32); the base runs along x = 8 from y 8 to 56.
            const float halfWidth = (63.0f - (x + 0.5f)) * 24.0f / 55.0f;
            const bool inside = x >= 8 && std::fabs(y + 0.5f - 32.0f) <= halfWidth;
            if (inside)
                c.setClamped(x0 + x, y0 + y, 250, 210, 60, 255);
        }
}

void aura(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f) / 32.0f;
            c.setClamped(x0 + x, y0 + y, 255, 255, 255, int(std::lround(255.0f * std::clamp(1.0f - d, 0.0f, 1.0f))));
        }
}

void closeButton(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float px = x + 0.5f - 16.0f;
            const float py = y + 0.5f - 16.0f;
            if (std::hypot(px, py) > 15.0f)
                continue;
            const bool cross = std::fabs(std::fabs(px) - std::fabs(py)) < 2.5f && std::fabs(px) < 8.0f;
            if (cross)
                c.setClamped(x0 + x, y0 + y, 255, 255, 255, 255);
            else
                c.setClamped(x0 + x, y0 + y, 200, 40, 40, 255);
        }
}

// The cells, named once: the drawing, the layout and the descriptions read them from here.
const tools::AtlasCells& tutorialAtlas() {
    static const tools::AtlasCells cells("tutorial_atlas", {{"mask_round", {0, 0, 128, 128}},
                                                            {"mask_button", {128, 0, 128, 128}},
                                                            {"arrow", {0, 128, 64, 64}},
                                                            {"aura", {64, 128, 64, 64}},
                                                            {"aura_glow", {65, 129, 62, 62}, true},
                                                            {"close", {128, 128, 32, 32}}});
    return cells;
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runFolderTool(argc, argv, "tutorial_art", [](const std::string& folder) {
        const tools::AtlasCells& t = tutorialAtlas();
        Canvas image(256, 256);
        const auto draw = [&](const char* cell, void (*picture)(Canvas&, int, int)) {
            picture(image, t.drawn(cell).x, t.drawn(cell).y);
        };
        draw("mask_round", roundMask);
        draw("mask_button", buttonMask);
        draw("arrow", arrow);
        draw("aura", aura);
        draw("close", closeButton);

        tools::SpriteDescriptions d;
        d.comment("Sprites of the tutorial window and its blackout masks, cut from \"tutorial_atlas\" (drawn by\n"
                  "tools/tutorial_art, each cell with a 2-pixel gutter). A mask is black and opaque around its hole;\n"
                  "its border texels are stretched over the rest of the screen. The aura shows its cell but for the\n"
                  "outermost texels, which its glow has faded out in.");
        d.sprite("mask_round", t, "mask_round");
        d.sprite("mask_button", t, "mask_button");
        d.comment("The button mask drawn wide, for a spotlight on a counter panel of 160 x 80.");
        d.sprite("mask_counter", t, "mask_button", 240, 128);
        d.sprite("arrow", t, "arrow");
        d.sprite("aura", t, "aura_glow", 64, 64);
        d.sprite("close", t, "close");
        return tools::writeAtlas(t, image, folder + "/tutorial_atlas.png") && d.write(folder + "/tutorial_sprites.lua");
    });
}
