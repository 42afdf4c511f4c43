// chip_sprites: draws the chip sprites of the board and writes their image and description.
//   chip_sprites output-folder
// chips_sprites.png  the grid of cells of tools/common/ChipAtlas.h, drawn on one sheet and laid
//                    apart with gutters: rows 0-5 the coloured looks (red, green, blue, magenta,
//                    yellow, orange), rows 6-8 the looks without colour
// chips_sprites.lua  the sprite tables over that image ("chips_sprites_png"): every coloured look
//                    once per suffix ("_R" ... "_O"), the select and shine looks with animations
// Everything is drawn here from simple shapes; no outside image is used.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ChipAtlas.h"
#include "SpriteDescriptions.h"
#include "ToolMain.h"

namespace {

constexpr int kCell = tools::kChipCell;
constexpr int kColumns = tools::kChipColumns;
constexpr int kRows = tools::kChipRows;

struct Rgba {
    float r, g, b, a;
};

Rgba shade(Rgba c, float f) { return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a}; }
Rgba withAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
Rgba rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

const Rgba kWhite{1, 1, 1, 1};
const Rgba kBlack{0, 0, 0, 1};

// Premultiplied-free "over" compositing on a float canvas.
class Canvas {
public:
    Canvas(int w, int h) : mW(w), mH(h), mPixels(size_t(w) * h, Rgba{0, 0, 0, 0}) {}

    // Blends colour(x, y) over the pixels of cell (col, row) with the coverage of the signed
    // distance (negative inside, in pixels; the edge is smoothed over one pixel).
    void shape(int col, int row, const std::function<float(float, float)>& distance,
               const std::function<Rgba(float, float)>& colour) {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float coverage = std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
                if (coverage <= 0.0f)
                    continue;
                Rgba c = colour(px, py);
                c.a *= coverage;
                blend(col * kCell + x, row * kCell + y, c);
            }
    }
    void fill(int col, int row, const std::function<float(float, float)>& distance, Rgba c) {
        shape(col, row, distance, [c](float, float) { return c; });
    }
    // Copies one cell onto another.
    void copyCell(int fromCol, int fromRow, int toCol, int toRow) {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                at(toCol * kCell + x, toRow * kCell + y) = at(fromCol * kCell + x, fromRow * kCell + y);
    }

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out(mPixels.size() * 4);
        for (size_t i = 0; i < mPixels.size(); ++i) {
            const Rgba& p = mPixels[i];
            out[i * 4 + 0] = uint8_t(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255));
            out[i * 4 + 1] = uint8_t(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255));
            out[i * 4 + 2] = uint8_t(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255));
            out[i * 4 + 3] = uint8_t(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255));
        }
        return out;
    }
    int width() const { return mW; }
    int height() const { return mH; }

private:
    Rgba& at(int x, int y) { return mPixels[size_t(y) * mW + x]; }
    void blend(int x, int y, Rgba c) {
        Rgba& d = at(x, y);
        const float a = c.a + d.a * (1 - c.a);
        if (a <= 0.0f)
            return;
        d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
        d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
        d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
        d.a = a;
    }

    int mW, mH;
    std::vector<Rgba> mPixels;
};

// Signed distances (negative inside).
auto disc(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
auto ring(float cx, float cy, float r, float width) {
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2; };
}
auto roundRect(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
        const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}
auto segment(float ax, float ay, float bx, float by, float width) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - ax - t * dx, y - ay - t * dy) - width / 2;
    };
}
// A star of n points between radii inner and outer (approximate distance).
auto star(float cx, float cy, int n, float inner, float outer, float turn = 0.0f) {
    return [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float angle = std::atan2(dy, dx) + 1.5707963f + turn;
        const float sector = 6.2831853f / n;
        float a = std::fmod(angle, sector);
        if (a < 0)
            a += sector;
        const float t = std::fabs(a / sector - 0.5f) * 2;  // 1 at a point, 0 between
        const float edge = inner + (outer - inner) * t;
        return std::hypot(dx, dy) - edge;
    };
}

// A convex polygon, its corners given clockwise on screen (y down): the largest signed distance to
// the lines of its edges, exact inside and near the edges, which is all the one-pixel edge needs.
auto convex(std::vector<std::pair<float, float>> corners) {
    return [corners = std::move(corners)](float x, float y) {
        float d = -1e9f;
        for (size_t i = 0; i < corners.size(); ++i) {
            const auto [ax, ay] = corners[i];
            const auto [bx, by] = corners[(i + 1) % corners.size()];
            const float length = std::hypot(bx - ax, by - ay);
            d = std::max(d, ((x - ax) * (by - ay) - (y - ay) * (bx - ax)) / length);
        }
        return d;
    };
}
// How far (x, y) lies from the nearest point outside a shape, up to 4 pixels, found by looking
// around: for a shape whose signed distance jumps (the swirl's steps), so is no distance there.
template <typename Shape>
float toOutside(const Shape& shape, float x, float y) {
    if (shape(x, y) >= 0)
        return 0.0f;
    for (float r = 0.25f; r < 4.0f; r += 0.25f)
        for (int k = 0; k < 32; ++k) {
            const float a = 6.2831853f * k / 32;
            if (shape(x + r * std::cos(a), y + r * std::sin(a)) >= 0)
                return r;
        }
    return 4.0f;
}
// The union of two shapes.
template <typename A, typename B>
auto either(A a, B b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// The silhouettes of the line bonus chips, so that each reads by its outline before its arrows: a
// lying capsule sweeps a row, a standing one a column, an X both diagonals and a plus sign a row and
// a column.
auto lyingCapsule() { return roundRect(2, 10, 46, 38, 14); }
auto standingCapsule() { return roundRect(10, 2, 38, 46, 14); }
auto saltire() { return either(segment(11, 11, 37, 37, 17), segment(37, 11, 11, 37, 17)); }
auto plusSign() { return either(roundRect(14, 2, 34, 46, 7), roundRect(2, 14, 46, 34, 7)); }

// The bodies of the bonus chips that have no group colour: light for the plain ones, dark with
// glowing arrows for the super ones.
const Rgba kSilver = rgb(230, 230, 236);
const Rgba kCharcoal = rgb(66, 68, 82);
const Rgba kGlow = rgb(255, 150, 40);

// The colours of the six groups, in suffix order.
const char* const kSuffixes[6] = {"_R", "_G", "_B", "_M", "_Y", "_O"};
const Rgba kColours[6] = {rgb(222, 52, 52), rgb(56, 186, 72), rgb(58, 110, 232),
                          rgb(196, 68, 204), rgb(240, 206, 48), rgb(246, 140, 36)};

// A gem: a shaded disc with a dark rim and a highlight.
void gem(Canvas& c, int col, int row, Rgba base, float radius = 19.0f) {
    c.shape(col, row, disc(24, 24, radius), [=](float x, float y) {
        const float light = 1.0f - std::clamp(std::hypot(x - 18, y - 17) / (radius * 1.6f), 0.0f, 1.0f);
        return shade(base, 0.65f + 0.6f * light);
    });
    c.fill(col, row, ring(24, 24, radius - 0.8f, 1.6f), withAlpha(shade(base, 0.45f), 0.8f));
    c.fill(col, row, disc(18, 16, 5), withAlpha(kWhite, 0.55f));
}

// A gem of any outline: shaded from a light top left, with a dark rim and a highlight.
template <typename Shape>
void shapedGem(Canvas& c, int col, int row, Shape outline, Rgba base) {
    c.shape(col, row, outline, [=](float x, float y) {
        const float light = 1.0f - std::clamp(std::hypot(x - 16, y - 14) / 36.0f, 0.0f, 1.0f);
        return shade(base, 0.65f + 0.6f * light);
    });
    c.fill(col, row, [=](float x, float y) { return std::fabs(outline(x, y) + 0.9f) - 0.9f; },
           withAlpha(shade(base, 0.45f), 0.85f));
    c.fill(col, row, disc(17, 15, 3.5f), withAlpha(kWhite, 0.5f));
}

// The goal that is brought down: a turquoise crystal standing on its point, a colour and an outline
// that no other chip has.
void goalCrystal(Canvas& c, int col, int row) {
    const auto outline = convex({{13, 5}, {35, 5}, {45, 17}, {24, 45}, {3, 17}});
    c.fill(col, row, outline, rgb(20, 215, 210));
    c.fill(col, row, convex({{13, 5}, {35, 5}, {45, 17}, {3, 17}}), rgb(140, 240, 235));
    c.fill(col, row, convex({{24, 17}, {45, 17}, {24, 45}}), rgb(0, 170, 172));
    c.fill(col, row, segment(3, 17, 45, 17, 1.2f), withAlpha(rgb(10, 96, 112), 0.7f));
    c.fill(col, row, segment(19, 5, 15, 17, 1.2f), withAlpha(rgb(10, 96, 112), 0.5f));
    c.fill(col, row, segment(29, 5, 33, 17, 1.2f), withAlpha(rgb(10, 96, 112), 0.5f));
    c.fill(col, row, [=](float x, float y) { return std::fabs(outline(x, y) + 1.0f) - 1.0f; }, rgb(0, 90, 96));
    c.fill(col, row, star(16, 10, 4, 1.2f, 4.5f), withAlpha(kWhite, 0.9f));
}

void arrowsHorizontal(Canvas& c, int col, int row, Rgba colour, float width) {
    c.fill(col, row, segment(11, 24, 37, 24, width), colour);
    c.fill(col, row, segment(9, 24, 16, 17, width), colour);
    c.fill(col, row, segment(9, 24, 16, 31, width), colour);
    c.fill(col, row, segment(39, 24, 32, 17, width), colour);
    c.fill(col, row, segment(39, 24, 32, 31, width), colour);
}
void arrowsVertical(Canvas& c, int col, int row, Rgba colour, float width) {
    c.fill(col, row, segment(24, 11, 24, 37, width), colour);
    c.fill(col, row, segment(24, 9, 17, 16, width), colour);
    c.fill(col, row, segment(24, 9, 31, 16, width), colour);
    c.fill(col, row, segment(24, 39, 17, 32, width), colour);
    c.fill(col, row, segment(24, 39, 31, 32, width), colour);
}
void arrowsDiagonal(Canvas& c, int col, int row, Rgba colour, float width) {
    c.fill(col, row, segment(13, 13, 35, 35, width), colour);
    c.fill(col, row, segment(35, 13, 13, 35, width), colour);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const float tx = 24 + 13 * sx, ty = 24 + 13 * sy;
            c.fill(col, row, segment(tx, ty, tx - 8 * sx, ty, width), colour);
            c.fill(col, row, segment(tx, ty, tx, ty - 8 * sy, width), colour);
        }
}
void bricks(Canvas& c, int col, int row, Rgba body, Rgba line) {
    c.fill(col, row, roundRect(3, 3, 45, 45, 6), body);
    for (float y : {17.0f, 31.0f})
        c.fill(col, row, segment(5, y, 43, y, 2), line);
    c.fill(col, row, segment(24, 4, 24, 17, 2), line);
    c.fill(col, row, segment(14, 17, 14, 31, 2), line);
    c.fill(col, row, segment(34, 17, 34, 31, 2), line);
    c.fill(col, row, segment(24, 31, 24, 44, 2), line);
}
void bomb(Canvas& c, int col, int row, Rgba body, float radius) {
    c.fill(col, row, segment(30, 16, 37, 9, 3), rgb(120, 84, 40));
    c.shape(col, row, disc(23, 27, radius), [=](float x, float y) {
        const float light = 1.0f - std::clamp(std::hypot(x - 18, y - 21) / (radius * 1.8f), 0.0f, 1.0f);
        return shade(body, 0.5f + 0.7f * light);
    });
    c.fill(col, row, disc(18, 21, 3.5f), withAlpha(kWhite, 0.5f));
}
void chain(Canvas& c, int col, int row, bool second) {
    const Rgba steel = rgb(186, 188, 198);
    const Rgba dark = rgb(90, 92, 104);
    auto links = [&](float ax, float ay, float bx, float by) {
        for (int i = 0; i < 4; ++i) {
            const float t = (i + 0.5f) / 4;
            const float x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
            c.fill(col, row, ring(x, y, 5.5f, 4.5f), dark);
            c.fill(col, row, ring(x, y, 5.5f, 2.5f), steel);
        }
    };
    links(2, 2, 46, 46);
    if (second)
        links(46, 2, 2, 46);
}
void ice(Canvas& c, int col, int row, float alpha, int cracks) {
    c.fill(col, row, roundRect(3, 3, 45, 45, 7), withAlpha(rgb(190, 228, 250), alpha));
    c.fill(col, row, segment(9, 10, 20, 9, 2.5f), withAlpha(kWhite, 0.8f));
    const float lines[3][4] = {{14, 38, 26, 24}, {26, 24, 37, 30}, {26, 24, 30, 10}};
    for (int i = 0; i < cracks && i < 3; ++i)
        c.fill(col, row, segment(lines[i][0], lines[i][1], lines[i][2], lines[i][3], 1.5f), withAlpha(rgb(90, 140, 180), 0.9f));
}

// A colour with a share of white mixed in.
Rgba tint(Rgba base, float white) {
    return {base.r + (1 - base.r) * white, base.g + (1 - base.g) * white, base.b + (1 - base.b) * white, base.a};
}

// A super line in a group's colour: the dark body of the super lines, its arrows glowing in the
// colour.
template <typename Shape, typename Arrows>
void colouredSuperLine(Canvas& c, int col, int row, Shape outline, Rgba base, Arrows arrows) {
    shapedGem(c, col, row, outline, shade(kCharcoal, 0.7f));
    arrows(shade(base, 1.2f));
}

// The star of a group of ten: five points with a light heart and a dark edge; the super star of a
// group of twelve: eight points around a bright disc.
void fivePointStar(Canvas& c, int col, int row, Rgba body, Rgba heart, Rgba edge) {
    const auto outline = star(24, 25, 5, 10, 22.5f);
    c.fill(col, row, outline, body);
    c.fill(col, row, star(24, 25, 5, 4, 9), heart);
    c.fill(col, row, [=](float x, float y) { return std::fabs(outline(x, y)) - 1.1f; }, edge);
}
void eightPointStar(Canvas& c, int col, int row, Rgba body, Rgba heart, Rgba edge) {
    const auto outline = star(24, 24, 8, 10.5f, 22.5f);
    c.fill(col, row, outline, body);
    c.fill(col, row, disc(24, 24, 6), heart);
    c.fill(col, row, [=](float x, float y) { return std::fabs(outline(x, y)) - 1.1f; }, edge);
}

// Where cell (col, row) lands in the atlas (throws when the layout has no place for it).
std::string rect(int col, int row) {
    return tools::SpriteDescriptions::rect(tools::chipAtlas().placed(tools::chipCell(col, row)));
}

std::string opening(const std::string& name) {
    return name + " = { Image0 = \"" + tools::chipAtlas().image() + "\", SrcRect0 = ";
}

void plainTable(tools::SpriteDescriptions& d, const std::string& name, int col, int row) {
    d.line(opening(name) + rect(col, row) + " }");
}

// A looping sprite-sheet animation over the cells of one row.
void animatedTable(tools::SpriteDescriptions& d, const std::string& name, int row, const std::vector<int>& cols,
                   float frame) {
    d.line(opening(name) + rect(cols[0], row) + ",");
    d.line("  Animation = { loop = 1, Frames = {");
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.2f", frame);
    for (int col : cols)
        d.line("    { duration = " + std::string(duration) + ", SrcRect0 = " + rect(col, row) + " },");
    d.line("  } } }");
}

bool draw(const std::string& folder) {
    Canvas c(kColumns * kCell, kRows * kCell);

    // Coloured looks: 0 chip, 1-2 selected (pulse), 3-6 shine sweep, 7 bomb, 8 horizontal wave,
    // 9 vertical wave, 10 coloured wall, 11 in a group, 12-18 the bonus chips of fusion.
    for (int row = 0; row < 6; ++row) {
        const Rgba base = kColours[row];
        gem(c, 0, row, base);
        gem(c, 1, row, shade(base, 1.15f));
        c.fill(1, row, ring(24, 24, 21.5f, 2.5f), kWhite);
        gem(c, 2, row, shade(base, 1.3f), 20.0f);
        c.fill(2, row, ring(24, 24, 22.0f, 2.0f), withAlpha(kWhite, 0.6f));
        for (int k = 0; k < 4; ++k) {
            gem(c, 3 + k, row, base);
            const float offset = -22.0f + 15.0f * k;
            c.shape(3 + k, row,
                    [=](float x, float y) {
                        const float band = std::fabs((x - 24) + (y - 24) - offset) / 1.4142f - 3.5f;
                        return std::max(band, std::hypot(x - 24, y - 24) - 18.5f);
                    },
                    [](float, float) { return withAlpha(kWhite, 0.6f); });
        }
        bomb(c, 7, row, shade(base, 0.8f), 15.0f);
        shapedGem(c, 8, row, lyingCapsule(), base);
        arrowsHorizontal(c, 8, row, kWhite, 3.0f);
        shapedGem(c, 9, row, standingCapsule(), base);
        arrowsVertical(c, 9, row, kWhite, 3.0f);
        bricks(c, 10, row, shade(base, 0.7f), withAlpha(shade(base, 0.4f), 0.9f));
        c.fill(11, row, disc(24, 24, 23.0f), withAlpha(shade(base, 1.4f), 0.45f));
        gem(c, 11, row, shade(base, 1.1f));
        // The bonus chips that fusion makes in the group's colour, each in the outline of its kind:
        // 12 the diagonal line and 13 the cross (a body of the colour, white arrows like the lines),
        // 14 the super cross and 15 the super diagonal line (dark, glowing in the colour), 16 the
        // super bomb (dark, its ring and heart in the colour), 17 the star and 18 the super star
        // (filled with the colour).
        shapedGem(c, 12, row, saltire(), base);
        arrowsDiagonal(c, 12, row, kWhite, 3.0f);
        shapedGem(c, 13, row, plusSign(), base);
        arrowsHorizontal(c, 13, row, kWhite, 4.0f);
        arrowsVertical(c, 13, row, kWhite, 4.0f);
        colouredSuperLine(c, 14, row, plusSign(), base, [&](Rgba glow) {
            arrowsHorizontal(c, 14, row, glow, 4.0f);
            arrowsVertical(c, 14, row, glow, 4.0f);
        });
        colouredSuperLine(c, 15, row, saltire(), base, [&](Rgba glow) { arrowsDiagonal(c, 15, row, glow, 4.0f); });
        bomb(c, 16, row, rgb(40, 40, 48), 17.0f);
        c.fill(16, row, ring(23, 27, 12, 5.0f), base);
        c.fill(16, row, disc(23, 27, 4.5f), shade(base, 1.2f));
        fivePointStar(c, 17, row, base, tint(base, 0.6f), shade(base, 0.4f));
        eightPointStar(c, 18, row, base, tint(base, 0.6f), shade(base, 0.4f));
    }

    // Looks without colour.
    chain(c, 0, 6, false);
    chain(c, 1, 6, true);
    bricks(c, 2, 6, rgb(150, 128, 104), rgb(96, 80, 62));
    bricks(c, 3, 6, rgb(118, 100, 82), rgb(70, 58, 44));
    c.fill(3, 6, roundRect(3, 3, 45, 45, 6), withAlpha(kBlack, 0.0f));
    c.fill(3, 6, [](float x, float y) { return std::fabs(roundRect(4, 4, 44, 44, 6)(x, y)) - 1.5f; }, rgb(60, 48, 36));
    c.fill(4, 6, roundRect(3, 3, 45, 45, 5), rgb(74, 76, 88));
    for (float x : {10.0f, 38.0f})
        for (float y : {10.0f, 38.0f})
            c.fill(4, 6, disc(x, y, 3.0f), rgb(160, 164, 176));
    goalCrystal(c, 5, 6);
    // The goal that the chips carry up: a lime tag pointing up, with an arrow up.
    shapedGem(c, 6, 6, convex({{24, 2}, {45, 21}, {40, 45}, {8, 45}, {3, 21}}), rgb(150, 220, 40));
    c.fill(6, 6, segment(24, 33, 24, 11, 4), kWhite);
    c.fill(6, 6, segment(24, 9, 16, 17, 4), kWhite);
    c.fill(6, 6, segment(24, 9, 32, 17, 4), kWhite);
    shapedGem(c, 7, 6, plusSign(), kSilver);
    arrowsHorizontal(c, 7, 6, rgb(200, 40, 40), 3.0f);
    arrowsVertical(c, 7, 6, rgb(200, 40, 40), 3.0f);
    // The stars without colour: white, and the super star violet.
    fivePointStar(c, 8, 6, rgb(246, 248, 252), rgb(196, 206, 228), rgb(50, 60, 84));
    eightPointStar(c, 9, 6, rgb(170, 110, 255), rgb(240, 230, 255), rgb(70, 30, 120));
    // The storm: a swirl whose three blades stand out of its round, edged all round in a darker blue
    // (a little beyond its body) as the other chips are edged, so that its light streaks never meet
    // the outside: the transparent texels beside the outline carry the edge's colour, which is what
    // filtering mixes into the outline.
    const auto swirl = [](float x, float y) {
        const float dx = x - 24, dy = y - 24, r = std::hypot(dx, dy);
        float t = std::fmod(3 * (std::atan2(dy, dx) + 3.14159265f - r * 0.06f) / 6.2831853f, 1.0f);
        if (t < 0)
            t += 1;
        return r - (13 + 10 * t);
    };
    c.shape(10, 6, swirl, [](float x, float y) {
        const float dx = x - 24, dy = y - 24;
        const float arm = std::sin(3 * std::atan2(dy, dx) + std::hypot(dx, dy) * 0.35f);
        return arm > 0.2f ? rgb(220, 236, 255) : rgb(60, 90, 170);
    });
    c.fill(10, 6, [=](float x, float y) { return std::max(swirl(x, y) - 0.4f, toOutside(swirl, x, y) - 1.8f); },
           rgb(40, 62, 130));
    bomb(c, 11, 6, rgb(40, 40, 48), 17.0f);
    c.fill(11, 6, ring(23, 27, 12, 2.5f), rgb(230, 60, 40));

    ice(c, 0, 7, 0.45f, 1);
    ice(c, 1, 7, 0.6f, 2);
    ice(c, 2, 7, 0.75f, 3);
    ice(c, 3, 7, 0.55f, 0);
    c.shape(4, 7, [](float x, float y) {
        const float a = std::atan2(y - 24, x - 24);
        return std::hypot(x - 24, y - 24) - (18 + 2.5f * std::sin(5 * a) + 1.5f * std::cos(3 * a));
    }, [](float x, float y) { return shade(rgb(128, 124, 118), 0.8f + 0.01f * float(int(x * 7 + y * 13) % 30)); });
    c.fill(5, 7, roundRect(4, 4, 44, 44, 4), rgb(110, 60, 150));
    c.fill(5, 7, ring(24, 24, 11, 4), rgb(230, 200, 255));
    c.fill(6, 7, roundRect(7, 9, 41, 41, 3), rgb(150, 104, 58));
    c.fill(6, 7, segment(7, 20, 41, 20, 2), rgb(96, 64, 30));
    for (int i = 0; i < 6; ++i)
        c.fill(7, 7, [i](float x, float y) {
            const float a = std::atan2(y - 24, x - 24) + 3.14159265f;
            const float sector = 6.2831853f / 6;
            const float inside = std::fabs(std::hypot(x - 24, y - 24) - 16) - 4;
            const float s = std::fabs(a - sector * (i + 0.5f)) - sector / 2;
            return std::max(inside, s * 16);
        }, kColours[i]);
    c.fill(8, 7, roundRect(0, 0, 48, 48, 3), rgb(70, 120, 200));
    c.fill(8, 7, roundRect(4, 4, 44, 44, 3), rgb(96, 150, 226));
    c.fill(9, 7, roundRect(0, 0, 48, 48, 3), rgb(210, 120, 40));
    c.fill(9, 7, roundRect(4, 4, 44, 44, 3), rgb(240, 156, 70));
    shapedGem(c, 10, 7, saltire(), kSilver);
    arrowsDiagonal(c, 10, 7, rgb(40, 90, 200), 3.0f);
    // The super lines: the outlines of the lines, dark, with glowing arrows.
    shapedGem(c, 11, 7, lyingCapsule(), kCharcoal);
    arrowsHorizontal(c, 11, 7, kGlow, 5.0f);

    // Sparks of the fuse (three sizes), the flash, the super waves, the super cross, the chain
    // bomb and the counter's badge.
    c.fill(0, 8, star(24, 24, 4, 3, 11), rgb(255, 230, 120));
    c.fill(1, 8, star(24, 24, 4, 4, 16, 0.4f), rgb(255, 190, 80));
    c.fill(2, 8, star(24, 24, 6, 5, 21), rgb(255, 140, 40));
    c.shape(3, 8, disc(24, 24, 23), [](float x, float y) {
        return withAlpha(kWhite, std::clamp(1.0f - std::hypot(x - 24, y - 24) / 23.0f, 0.0f, 1.0f));
    });
    shapedGem(c, 4, 8, standingCapsule(), kCharcoal);
    arrowsVertical(c, 4, 8, kGlow, 5.0f);
    shapedGem(c, 5, 8, saltire(), kCharcoal);
    arrowsDiagonal(c, 5, 8, kGlow, 4.0f);
    shapedGem(c, 6, 8, plusSign(), kCharcoal);
    arrowsHorizontal(c, 6, 8, kGlow, 5.0f);
    arrowsVertical(c, 6, 8, kGlow, 5.0f);
    bomb(c, 7, 8, rgb(120, 120, 130), 15.0f);
    chain(c, 7, 8, false);
    // The badge a chip's counter stands on: a dark disc with a light rim, so that a light digit
    // reads over any picture.
    c.fill(8, 8, disc(24, 24, 23), rgb(150, 160, 200));
    c.fill(8, 8, disc(24, 24, 20), rgb(40, 44, 66));

    tools::PixelCanvas sheet(c.width(), c.height());
    sheet.rgba = c.bytes();

    tools::SpriteDescriptions d;
    d.comment("Chip sprites over \"chips_sprites_png\" (48-pixel cells with gutters), written by tools/chip_sprites.\n"
              "Coloured looks exist once per colour suffix (_R, _G, _B, _M, _Y, _O).");
    for (int row = 0; row < 6; ++row) {
        const std::string s = kSuffixes[row];
        d.line("");
        plainTable(d, "s_chip" + s, 0, row);
        animatedTable(d, "s_chip_sel" + s, row, {1, 2}, 0.25f);
        animatedTable(d, "s_chip_shine" + s, row, {3, 4, 5, 6}, 0.12f);
        // The still looks of columns 7 on.
        const char* const still[] = {"s_bomb",       "s_wave_hor",    "s_wave_ver",         "s_cwall",
                                     "s_chip_group", "s_wave_dside",  "s_cross",            "s_super_cross",
                                     "s_super_wave_dside", "s_super_bomb", "s_star",    "s_super_star"};
        for (int col = 7; col < kColumns; ++col)
            plainTable(d, still[col - 7] + s, col, row);
    }
    d.line("");
    for (const tools::ChipLook& look : tools::neutralChipLooks())
        plainTable(d, look.table, look.col, look.row);
    return tools::writeAtlas(tools::chipAtlas(), sheet, folder + "/chips_sprites.png") &&
           d.write(folder + "/chips_sprites.lua");
}

}  // namespace

int main(int argc, char** argv) { return tools::runFolderTool(argc, argv, "chip_sprites", draw); }
