// widget_art: draws the widget atlas "ui_gallery_atlas" (RGBA PNG) that the widget gallery, the
// dialog windows and the shop cut their pieces from.
//   widget_art output-folder
// Cells as drawn on a 128 x 128 sheet, laid apart with gutters in the atlas (tools/common/
// AtlasLayout.h; media/ui/ui_gallery_sprites.lua and media/dialogs/dialogs_sprites.lua name where
// each one lands):
//   (0, 0)-(64, 32) button face, (64, 0)-(80, 16) check box frame, (80, 0)-(96, 16) check mark,
//   (96, 0)-(108, 20) thumb, (0, 32)-(128, 48) progress fill, (0, 48)-(128, 80) list selection,
//   (0, 80)-(64, 112) scroll line, (64, 80)-(96, 112) panel (opaque: windows hide what lies under
//   them), (96, 80)-(128, 112) close button face (a white cross on a red disc).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "AtlasLayout.h"
#include "PixelCanvas.h"

namespace {

using tools::Rgba;

struct Canvas : tools::PixelCanvas {
    using PixelCanvas::PixelCanvas;
    // A framed box: `border` pixels of `edge` around `fill`.
    void framed(int x0, int y0, int x1, int y1, int border, Rgba edge, Rgba fill) {
        rect(x0, y0, x1, y1, edge);
        rect(x0 + border, y0 + border, x1 - border, y1 - border, fill);
    }
};

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Coverage of a pixel by a shape whose edge lies at `edge` of the distance `d` (one pixel of
// smoothing).
float coverage(float d, float edge) { return std::clamp(edge + 0.5f - d, 0.0f, 1.0f); }

uint8_t channel(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))); }

// A check mark in a 16 x 16 cell: a green stroke with a dark green rim, on transparency.
void checkMark(Canvas& c, int x0, int y0) {
    const Rgba green{90, 220, 110, 255}, rim{20, 90, 40, 255};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = std::min(segmentDistance(px, py, 2.5f, 8.5f, 6.5f, 12.5f),
                                     segmentDistance(px, py, 6.5f, 12.5f, 13.5f, 3.5f));
            const float outer = coverage(d, 2.4f), inner = coverage(d, 1.4f);
            if (outer <= 0.0f)
                continue;
            c.set(x0 + x, y0 + y,
                  Rgba{channel(rim.r + (green.r - rim.r) * inner), channel(rim.g + (green.g - rim.g) * inner),
                       channel(rim.b + (green.b - rim.b) * inner), channel(255.0f * outer)});
        }
}

// A close button face in a 32 x 32 cell: a red disc with a light rim and a white cross.
void closeFace(Canvas& c, int x0, int y0) {
    const Rgba rim{255, 190, 180, 255}, fill{190, 50, 50, 255}, cross{255, 255, 255, 255};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float px = x + 0.5f - 16.0f, py = y + 0.5f - 16.0f;
            const float r = std::sqrt(px * px + py * py);
            const float disc = coverage(r, 15.0f);
            if (disc <= 0.0f)
                continue;
            const float body = coverage(r, 13.0f);
            const float d = std::min(segmentDistance(px, py, -6.5f, -6.5f, 6.5f, 6.5f),
                                     segmentDistance(px, py, -6.5f, 6.5f, 6.5f, -6.5f));
            const float mark = coverage(d, 2.0f);
            float cr = rim.r + (fill.r - rim.r) * body, cg = rim.g + (fill.g - rim.g) * body,
                  cb = rim.b + (fill.b - rim.b) * body;
            cr += (cross.r - cr) * mark;
            cg += (cross.g - cg) * mark;
            cb += (cross.b - cb) * mark;
            c.set(x0 + x, y0 + y, Rgba{channel(cr), channel(cg), channel(cb), channel(255.0f * disc)});
        }
}

Canvas atlas() {
    Canvas c(128, 128);
    c.framed(0, 0, 64, 32, 2, Rgba{150, 190, 255, 255}, Rgba{40, 70, 150, 255});      // button face
    c.framed(64, 0, 80, 16, 2, Rgba{200, 200, 200, 255}, Rgba{50, 50, 60, 255});       // check box frame
    checkMark(c, 80, 0);                                                                 // check mark
    c.framed(96, 0, 108, 20, 2, Rgba{250, 250, 250, 255}, Rgba{200, 200, 210, 255});   // thumb
    c.rect(0, 32, 128, 48, Rgba{255, 220, 160, 255});                                   // progress fill
    c.rect(4, 32, 122, 48, Rgba{240, 150, 40, 255});
    c.rect(0, 48, 128, 80, Rgba{255, 230, 90, 110});                                    // list selection
    c.rect(0, 80, 64, 110, Rgba{90, 90, 100, 255});                                     // scroll line
    c.rect(0, 110, 64, 112, Rgba{40, 40, 45, 255});
    c.rect(64, 80, 96, 112, Rgba{30, 32, 40, 255});                                     // panel
    closeFace(c, 96, 80);                                                                // close face
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: widget_art output-folder\n");
        return 2;
    }
    const Canvas image = atlas();
    const tools::AtlasLayout layout({{0, 0, 64, 32},
                                     {64, 0, 16, 16},
                                     {80, 0, 16, 16},
                                     {96, 0, 12, 20},
                                     {0, 32, 128, 16},
                                     {0, 48, 128, 32},
                                     {0, 80, 64, 32},
                                     {64, 80, 32, 32},
                                     {96, 80, 32, 32}});
    return tools::writePackedPng(layout, image, std::string(argv[1]) + "/ui_gallery_atlas.png") ? 0 : 1;
}
