// logo_art: draws the pictures of the start-up logos as PNG.
//   logo_art output-folder
// logo_studio.png   512 x 288  the studio's emblem: a ring with a bent bar through it, on night blue
// logo_engine.png   512 x 288  the engine's emblem: a cog around a square, on dark slate
// pelloran.png      485 x 273  the game's title picture: a row of six coloured gems under an arch
//                              (width and height are no powers of two on purpose: the logo screen
//                              pads such pictures itself)
#include <cmath>
#include <cstdio>
#include <string>

#include "PixelCanvas.h"
#include "ShapeDistance.h"
#include "ToolMain.h"

namespace {

using Canvas = tools::PixelCanvas;
using Rgb = tools::RgbF;
using tools::circleDistance;
using tools::ringDistance;
using tools::squareDistance;
using tools::strokeDistance;

Canvas studio() {
    Canvas c(512, 288, 255);  // opaque: the colours are mixed into it
    c.verticalGradient(Rgb{0.05f, 0.07f, 0.18f}, Rgb{0.10f, 0.14f, 0.32f});
    c.fillOpaque(Rgb{0.35f, 0.55f, 1.0f}, [](float x, float y) { return circleDistance(x, y, 256, 144, 110); }, 0.12f);
    c.fillOpaque(Rgb{0.85f, 0.90f, 1.0f}, [](float x, float y) { return ringDistance(x, y, 256, 144, 84, 10); });
    // A bent bar: three strokes forming a "Z" through the ring.
    const Rgb gold{1.0f, 0.78f, 0.30f};
    c.fillOpaque(gold, [](float x, float y) { return strokeDistance(x, y, 206, 104, 306, 104, 16); });
    c.fillOpaque(gold, [](float x, float y) { return strokeDistance(x, y, 306, 104, 206, 184, 16); });
    c.fillOpaque(gold, [](float x, float y) { return strokeDistance(x, y, 206, 184, 306, 184, 16); });
    for (int i = 0; i < 5; ++i) {
        const float x = 196.0f + 30.0f * float(i);
        c.fillOpaque(Rgb{0.85f, 0.90f, 1.0f}, [x](float px, float py) { return circleDistance(px, py, x, 252, 4); });
    }
    return c;
}

Canvas engine() {
    Canvas c(512, 288, 255);
    c.verticalGradient(Rgb{0.12f, 0.13f, 0.15f}, Rgb{0.20f, 0.22f, 0.25f});
    const Rgb steel{0.75f, 0.80f, 0.85f};
    // A cog: a ring with twelve teeth.
    c.fillOpaque(steel, [](float x, float y) { return ringDistance(x, y, 256, 144, 70, 22); });
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * float(i) / 12.0f;
        const float ax = 256 + std::cos(a) * 78, ay = 144 + std::sin(a) * 78;
        const float bx = 256 + std::cos(a) * 98, by = 144 + std::sin(a) * 98;
        c.fillOpaque(steel, [=](float x, float y) { return strokeDistance(x, y, ax, ay, bx, by, 18); });
    }
    c.fillOpaque(Rgb{0.30f, 0.85f, 0.55f}, [](float x, float y) { return squareDistance(x, y, 256, 144, 26); });
    c.fillOpaque(Rgb{0.12f, 0.13f, 0.15f}, [](float x, float y) { return squareDistance(x, y, 256, 144, 12); });
    return c;
}

Canvas title() {
    Canvas c(485, 273, 255);
    c.verticalGradient(Rgb{0.16f, 0.05f, 0.22f}, Rgb{0.36f, 0.12f, 0.34f});
    c.fillOpaque(Rgb{1.0f, 0.85f, 0.55f}, [](float x, float y) { return ringDistance(x, y, 242, 250, 170, 8); }, 0.9f);
    const Rgb gems[6] = {{0.95f, 0.25f, 0.25f}, {0.30f, 0.85f, 0.35f}, {0.30f, 0.50f, 0.98f},
                         {0.85f, 0.35f, 0.90f}, {0.98f, 0.88f, 0.25f}, {0.98f, 0.58f, 0.20f}};
    for (int i = 0; i < 6; ++i) {
        const float x = 92.0f + 60.0f * float(i);
        const float y = 150.0f - 18.0f * std::sin(3.1415927f * float(i) / 5.0f);
        c.fillOpaque(gems[i], [=](float px, float py) { return circleDistance(px, py, x, y, 24); });
        c.fillOpaque(Rgb{1, 1, 1}, [=](float px, float py) { return circleDistance(px, py, x - 8, y - 9, 6); }, 0.7f);
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runFolderTool(argc, argv, "logo_art", [](const std::string& folder) {
        const bool ok = studio().writePng(folder + "/logo_studio.png") && engine().writePng(folder + "/logo_engine.png") &&
                        title().writePng(folder + "/pelloran.png");
        if (!ok)
            std::fprintf(stderr, "logo_art: cannot write into %s\n", folder.c_str());
        return ok;
    });
}
