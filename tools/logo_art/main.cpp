// logo_art: draws the pictures of the start-up logos as PNG.
//   logo_art output-folder
// logo_studio.png   512 x 288  the studio's emblem: a ring with a bent bar through it, on night blue
// logo_engine.png   512 x 288  the engine's emblem: a cog around a square, on dark slate
// pelloran.png      485 x 273  the game's title picture: a row of six coloured gems under an arch
//                              (width and height are no powers of two on purpose: the logo screen
//                              pads such pictures itself)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ImageWriter.h"

namespace {

struct Rgb {
    float r, g, b;
};

struct Canvas {
    int width, height;
    std::vector<uint8_t> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 255) {}
    // Blends a colour over the pixel with coverage a (0..1).
    void blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= width || y >= height || a <= 0.0f)
            return;
        a = std::min(a, 1.0f);
        uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        const float src[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            p[i] = uint8_t(std::lround(p[i] * (1.0f - a) + src[i] * 255.0f * a));
    }
    // Vertical gradient from top to bottom.
    void gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < height; ++y) {
            const float t = float(y) / float(height - 1);
            const Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
            for (int x = 0; x < width; ++x)
                blend(x, y, c, 1.0f);
        }
    }
    // Fills where the signed distance d(x, y) (pixel centres) is below 0, with a one-pixel soft edge.
    template <class Distance>
    void fill(Rgb c, Distance d, float alpha = 1.0f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float v = d(x + 0.5f, y + 0.5f);
                blend(x, y, c, std::clamp(0.5f - v, 0.0f, 1.0f) * alpha);
            }
    }
};

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float ring(float x, float y, float cx, float cy, float r, float thickness) {
    return std::fabs(std::hypot(x - cx, y - cy) - r) - thickness * 0.5f;
}

// Distance to the segment (ax, ay)-(bx, by) less half its thickness.
float bar(float x, float y, float ax, float ay, float bx, float by, float thickness) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + dx * t), y - (ay + dy * t)) - thickness * 0.5f;
}

float box(float x, float y, float cx, float cy, float half) {
    return std::max(std::fabs(x - cx), std::fabs(y - cy)) - half;
}

Canvas studio() {
    Canvas c(512, 288);
    c.gradient(Rgb{0.05f, 0.07f, 0.18f}, Rgb{0.10f, 0.14f, 0.32f});
    c.fill(Rgb{0.35f, 0.55f, 1.0f}, [](float x, float y) { return circle(x, y, 256, 144, 110); }, 0.12f);
    c.fill(Rgb{0.85f, 0.90f, 1.0f}, [](float x, float y) { return ring(x, y, 256, 144, 84, 10); });
    // A bent bar: three strokes forming a "Z" through the ring.
    const Rgb gold{1.0f, 0.78f, 0.30f};
    c.fill(gold, [](float x, float y) { return bar(x, y, 206, 104, 306, 104, 16); });
    c.fill(gold, [](float x, float y) { return bar(x, y, 306, 104, 206, 184, 16); });
    c.fill(gold, [](float x, float y) { return bar(x, y, 206, 184, 306, 184, 16); });
    for (int i = 0; i < 5; ++i) {
        const float x = 196.0f + 30.0f * float(i);
        c.fill(Rgb{0.85f, 0.90f, 1.0f}, [x](float px, float py) { return circle(px, py, x, 252, 4); });
    }
    return c;
}

Canvas engine() {
    Canvas c(512, 288);
    c.gradient(Rgb{0.12f, 0.13f, 0.15f}, Rgb{0.20f, 0.22f, 0.25f});
    const Rgb steel{0.75f, 0.80f, 0.85f};
    // A cog: a ring with twelve teeth.
    c.fill(steel, [](float x, float y) { return ring(x, y, 256, 144, 70, 22); });
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * float(i) / 12.0f;
        const float ax = 256 + std::cos(a) * 78, ay = 144 + std::sin(a) * 78;
        const float bx = 256 + std::cos(a) * 98, by = 144 + std::sin(a) * 98;
        c.fill(steel, [=](float x, float y) { return bar(x, y, ax, ay, bx, by, 18); });
    }
    c.fill(Rgb{0.30f, 0.85f, 0.55f}, [](float x, float y) { return box(x, y, 256, 144, 26); });
    c.fill(Rgb{0.12f, 0.13f, 0.15f}, [](float x, float y) { return box(x, y, 256, 144, 12); });
    return c;
}

Canvas title() {
    Canvas c(485, 273);
    c.gradient(Rgb{0.16f, 0.05f, 0.22f}, Rgb{0.36f, 0.12f, 0.34f});
    c.fill(Rgb{1.0f, 0.85f, 0.55f}, [](float x, float y) { return ring(x, y, 242, 250, 170, 8); }, 0.9f);
    const Rgb gems[6] = {{0.95f, 0.25f, 0.25f}, {0.30f, 0.85f, 0.35f}, {0.30f, 0.50f, 0.98f},
                         {0.85f, 0.35f, 0.90f}, {0.98f, 0.88f, 0.25f}, {0.98f, 0.58f, 0.20f}};
    for (int i = 0; i < 6; ++i) {
        const float x = 92.0f + 60.0f * float(i);
        const float y = 150.0f - 18.0f * std::sin(3.1415927f * float(i) / 5.0f);
        c.fill(gems[i], [=](float px, float py) { return circle(px, py, x, y, 24); });
        c.fill(Rgb{1, 1, 1}, [=](float px, float py) { return circle(px, py, x - 8, y - 9, 6); }, 0.7f);
    }
    return c;
}

bool save(const Canvas& c, const std::string& path) {
    std::vector<uint8_t> png;
    return TK::ImageWriter::writePngRgba(c.rgba.data(), uint32_t(c.width), uint32_t(c.height), png) &&
           TK::ImageWriter::writeFile(path, png);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: logo_art output-folder\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = save(studio(), folder + "/logo_studio.png") && save(engine(), folder + "/logo_engine.png") &&
                    save(title(), folder + "/pelloran.png");
    if (!ok)
        std::fprintf(stderr, "logo_art: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
