// widget_art: draws the widget atlas "ui_gallery_atlas" (RGBA PNG) that the widget gallery, the
// dialog windows, the shop and the social windows cut their pieces from, and writes the widget
// gallery's and the dialogs' sprite descriptions.
//   widget_art output-folder
// ui_gallery_atlas.png   the cells named in tools/common/WidgetAtlas.h, drawn on a 128 x 112 sheet
//                        and laid apart with gutters: the button face, the check box frame and the
//                        check mark, the thumb, the progress fill, the list selection, the scroll
//                        line, the panel (opaque: windows hide what lies under them) and the close
//                        button's face (a white cross on a red disc)
// ui_gallery_sprites.lua, dialogs_sprites.lua  the descriptions that cut it
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "PixelCanvas.h"
#include "SpriteDescriptions.h"
#include "ToolMain.h"
#include "WidgetAtlas.h"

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

const tools::CellRect& at(const char* cell) { return tools::widgetAtlas().drawn(cell); }

// A framed box filling the named cell.
void framed(Canvas& c, const char* cell, int border, Rgba edge, Rgba fill) {
    const tools::CellRect& r = at(cell);
    c.framed(r.x, r.y, r.x + r.w, r.y + r.h, border, edge, fill);
}

Canvas atlas() {
    Canvas c(128, 112);
    framed(c, "button", 2, Rgba{150, 190, 255, 255}, Rgba{40, 70, 150, 255});
    framed(c, "check_frame", 2, Rgba{200, 200, 200, 255}, Rgba{50, 50, 60, 255});
    checkMark(c, at("check_mark").x, at("check_mark").y);
    framed(c, "thumb", 2, Rgba{250, 250, 250, 255}, Rgba{200, 200, 210, 255});
    // The progress fill: a light cap of 4 texels at the start and of 6 at the end.
    const tools::CellRect& fill = at("fill");
    c.rect(fill.x, fill.y, fill.x + fill.w, fill.y + fill.h, Rgba{255, 220, 160, 255});
    c.rect(fill.x + 4, fill.y, fill.x + fill.w - 6, fill.y + fill.h, Rgba{240, 150, 40, 255});
    const tools::CellRect& selection = at("selection");
    c.rect(selection.x, selection.y, selection.x + selection.w, selection.y + selection.h, Rgba{255, 230, 90, 110});
    // The scroll line: a dark line along its bottom.
    const tools::CellRect& line = at("line");
    c.rect(line.x, line.y, line.x + line.w, line.y + line.h - 2, Rgba{90, 90, 100, 255});
    c.rect(line.x, line.y + line.h - 2, line.x + line.w, line.y + line.h, Rgba{40, 40, 45, 255});
    // The panel is opaque: windows hide what lies under them.
    const tools::CellRect& panel = at("panel");
    c.rect(panel.x, panel.y, panel.x + panel.w, panel.y + panel.h, Rgba{30, 32, 40, 255});
    closeFace(c, at("close").x, at("close").y);
    return c;
}

// The gallery's own descriptions and those of the dialogs' windows, which cut the same cells.
bool writeDescriptions(const std::string& folder) {
    const tools::AtlasCells& w = tools::widgetAtlas();
    tools::SpriteDescriptions gallery;
    gallery.comment("Sprites of the widget gallery, cut from \"ui_gallery_atlas\" (drawn by tools/widget_art, each cell\n"
                    "with a 2-pixel gutter): the button face (64 x 32), the check box frame and the check mark\n"
                    "(16 x 16), the thumb (12 x 20), the progress fill (128 x 16, 4-pixel start cap, 6-pixel end cap),\n"
                    "the list selection (128 x 32), the scroll line (64 x 32), the panel and the close button face\n"
                    "(32 x 32).");
    gallery.sprite("button", w, "button", 200, 56);
    gallery.sprite("checkFrame", w, "check_frame", 32, 32);
    gallery.sprite("checkMark", w, "check_mark", 32, 32);
    gallery.sprite("thumb", w, "thumb", 18, 30);
    gallery.sprite("fill", w, "fill", 320, 24);
    gallery.sprite("selection", w, "selection", 300, 30);
    gallery.sprite("line", w, "line", 280, 38);
    gallery.sprite("panel", w, "panel");
    gallery.comment("Scene pieces of the scene-node, strip and book widgets.");
    gallery.sprite("badge", w, "check_mark", 64, 64);
    gallery.sprite("stripMask", w, "panel", 300, 150);
    gallery.sprite("item", w, "line", 280, 38);
    gallery.sprite("bookMask", w, "panel", 300, 120);
    gallery.sprite("page", w, "selection", 280, 100);
    gallery.sprite("arrow", w, "thumb", 30, 40);
    gallery.sprite("dot", w, "check_frame", 16, 16);

    tools::SpriteDescriptions dialogs;
    dialogs.comment("Sprites of the dialog windows, cut from the widget atlas \"ui_gallery_atlas\": the window panel,\n"
                    "the dimmed backdrop, the button face, a bonus slot, the check marks and the close button's face.");
    dialogs.sprite("panel", w, "panel");
    dialogs.sprite("dim", w, "panel");
    dialogs.sprite("button", w, "button", 180, 50);
    dialogs.sprite("slot", w, "panel");
    dialogs.sprite("check", w, "check_mark", 24, 24);
    dialogs.sprite("uncheck", w, "check_frame", 24, 24);
    dialogs.sprite("close", w, "close", 40, 40);
    dialogs.comment("The windows of the level dialogs' friends' lists, cut from the panel cell (drawn only into the\n"
                    "stencil, or not at all): the left list, a column of the 220 x 72 rows, and the bottom list, a\n"
                    "row of the 96 x 130 rows.");
    dialogs.sprite("friendsLeftList", w, "panel", 220, 300);
    dialogs.sprite("friendsBottomList", w, "panel", 540, 130);
    return gallery.write(folder + "/ui_gallery_sprites.lua") && dialogs.write(folder + "/dialogs_sprites.lua");
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runFolderTool(argc, argv, "widget_art", [](const std::string& folder) {
        return tools::writeAtlas(tools::widgetAtlas(), atlas(), folder + "/ui_gallery_atlas.png") &&
                       writeDescriptions(folder);
    });
}
