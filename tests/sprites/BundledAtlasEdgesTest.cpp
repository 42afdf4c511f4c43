// Every sprite that the bundled descriptions cut from a bundled atlas, drawn scaled through the real
// GL device (1.5 x, as scenes and windows stretch their pictures, and 0.75 x, as a window smaller
// than the design draws every picture) and read back: filtering at the sprite's edges and at its
// soft outlines may only mix texels of the sprite itself. Each sprite is drawn once over black and once over white;
// the two frames give each pixel's coverage and colour, which must lie within what the sprite's
// own texels around that place hold: no colour or coverage of a neighbouring cell, no black from
// fully transparent texels (a dark rim). Magnified, each pixel must be the filtered mix of the
// sprite's own texels alone, its edge repeated beyond it, so that a rectangle cut from inside a larger
// picture (whose border lies around it rather than a gutter) shows. Every atlas a description cuts
// is checked, those made by hand included.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ImageWriter.h"
#include "PngImage.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "TextureManager.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"

namespace {

namespace fs = std::filesystem;
using V2 = TK::Vector2<float>;

const char* const kMedia = "./media";
constexpr int kFrameW = 512, kFrameH = 512;
constexpr int kOrigin = 16;  // where each sprite's top-left corner is drawn

struct SpriteRect {
    std::string image;  // resource name of the picture
    int left, top, right, bottom;
    std::string where;  // description file and table, for messages
};

// Calls f(table index) for every table reachable from the value on top of the stack.
template <class F>
void eachTable(lua_State* L, int depth, F&& f) {
    if (!lua_istable(L, -1) || depth > 4)
        return;
    const int table = lua_gettop(L);
    f(table);
    lua_pushnil(L);
    while (lua_next(L, table)) {
        if (lua_istable(L, -1) && !(lua_type(L, -2) == LUA_TSTRING && std::string(lua_tostring(L, -2)) == "_G"))
            eachTable(L, depth + 1, f);
        lua_pop(L, 1);
    }
}

std::string stringField(lua_State* L, int table, const char* key) {
    lua_getfield(L, table, key);
    std::string value = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return value;
}

// Runs a content script in a fresh state; false when it does not run.
bool runScript(lua_State* L, const fs::path& path) {
    if (luaL_dofile(L, path.string().c_str()) != 0) {
        ADD_FAILURE() << path << ": " << lua_tostring(L, -1);
        return false;
    }
    return true;
}

// Every picture the file lists name: resource name -> file below media/.
std::map<std::string, std::string> listedPictures() {
    std::map<std::string, std::string> pictures;
    for (const auto& entry : fs::directory_iterator(fs::path(kMedia) / "filelists")) {
        lua_State* L = luaL_newstate();
        if (runScript(L, entry.path())) {
            lua_pushvalue(L, LUA_GLOBALSINDEX);
            eachTable(L, 0, [&](int t) {
                const std::string name = stringField(L, t, "name"), file = stringField(L, t, "filename");
                if (!name.empty() && file.size() > 4 && file.substr(file.size() - 4) == ".png")
                    pictures[name] = file;
            });
        }
        lua_close(L);
    }
    return pictures;
}

// Every sprite rectangle of every sprite description of media/, Lua and XML (the frames of
// animated sprites included), each (picture, rectangle) once.
std::vector<SpriteRect> describedSprites() {
    std::vector<SpriteRect> sprites;
    std::set<std::tuple<std::string, int, int, int, int>> seen;
    for (const auto& entry : fs::recursive_directory_iterator(kMedia)) {
        if (entry.path().extension() != ".lua" || entry.path().parent_path().filename() == "filelists")
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("SrcRect0") == std::string::npos)
            continue;
        lua_State* L = luaL_newstate();
        if (runScript(L, entry.path())) {
            lua_pushvalue(L, LUA_GLOBALSINDEX);
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
                    const std::string table = lua_tostring(L, -2);
                    const std::string image = stringField(L, lua_gettop(L), "Image0");
                    eachTable(L, 0, [&](int t) {
                        lua_getfield(L, t, "SrcRect0");
                        if (!image.empty() && lua_istable(L, -1)) {
                            int v[4] = {};
                            for (int i = 0; i < 4; ++i) {
                                lua_rawgeti(L, -1, i + 1);
                                v[i] = int(lua_tointeger(L, -1));
                                lua_pop(L, 1);
                            }
                            if (seen.insert({image, v[0], v[1], v[2], v[3]}).second)
                                sprites.push_back(SpriteRect{image, v[0], v[1], v[2], v[3],
                                                             entry.path().string() + ": " + table});
                        }
                        lua_pop(L, 1);
                    });
                }
                lua_pop(L, 1);
            }
        }
        lua_close(L);
    }
    // The XML descriptions: each rectangle cuts the picture named last before it (their
    // rectangles are top, left, bottom, right).
    const std::regex image(R"re(<Image0 v="([^"]*)"/>)re");
    const std::regex rect(R"re(<SrcRect0 v0="(-?\d+)" v1="(-?\d+)" v2="(-?\d+)" v3="(-?\d+)"/>)re");
    for (const auto& entry : fs::recursive_directory_iterator(kMedia)) {
        if (entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path());
        std::string current;
        int line = 0;
        for (std::string text; std::getline(in, text);) {
            ++line;
            std::smatch m;
            if (std::regex_search(text, m, image))
                current = m[1];
            if (std::regex_search(text, m, rect) && !current.empty()) {
                const int v[4] = {std::stoi(m[2]), std::stoi(m[1]), std::stoi(m[4]), std::stoi(m[3])};
                if (seen.insert({current, v[0], v[1], v[2], v[3]}).second)
                    sprites.push_back(SpriteRect{current, v[0], v[1], v[2], v[3],
                                                 entry.path().string() + ":" + std::to_string(line)});
            }
        }
    }
    return sprites;
}

struct Picture {
    TK::PngImage png;
    std::vector<uint8_t> file;
    const uint8_t* at(int x, int y) const { return png.getData() + size_t(y) * png.getPitch() + size_t(x) * 4; }
};

class BundledAtlasEdges : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        ASSERT_TRUE(sEngine.open({.content = std::string(kMedia) + "/", .files = true, .width = kFrameW,
                                  .height = kFrameH, .sprites = true, .window = "atlas edge test"}));
    }
    static void TearDownTestSuite() { sEngine.close(); }

protected:
    // The frame with the sprite drawn at `scale` over a full-frame quad of the background grey.
    testsupport::Image drawn(TK::Texture* texture, const SpriteRect& s, float scale, uint8_t background) {
        TK::RenderSystem* device = sEngine.device();
        device->beginFrame();
        TK::Sprite* back = sEngine.sprites().createSprite(nullptr);
        back->setSize(V2(kFrameW, kFrameH));
        back->setColor(TK::Color(background, background, background, 255));
        back->render();
        TK::Sprite* sprite = sEngine.sprites().createSprite(texture);
        sprite->setFrameRect(TK::Rect(float(s.left), float(s.top), float(s.right), float(s.bottom)), 0, true);
        sprite->setSize(V2((s.right - s.left) * scale, (s.bottom - s.top) * scale));
        sprite->setPosition(V2(kOrigin, kOrigin));
        sprite->render();
        device->flush();
        const TK::GL::Framebuffer& target = device->getFrameTarget();
        testsupport::Image frame =
            testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
        device->endFrame();
        sEngine.sprites().destroySprite(sprite);
        sEngine.sprites().destroySprite(back);
        return frame;
    }

    // Number of pixels of the drawn sprite whose coverage or colour its own texels near that place
    // cannot give; the first few are described in `report`.
    int strayPixels(const Picture& picture, const SpriteRect& s, float scale, const testsupport::Image& overBlack,
                    const testsupport::Image& overWhite, std::string& report) {
        const int w = s.right - s.left, h = s.bottom - s.top;
        const int x1 = kOrigin + int(std::ceil(w * scale)), y1 = kOrigin + int(std::ceil(h * scale));
        int stray = 0;
        for (int py = kOrigin; py < std::min(y1, overBlack.height); ++py)
            for (int px = kOrigin; px < std::min(x1, overBlack.width); ++px) {
                // Where the pixel centre samples the picture, in texels.
                const float u = s.left + (px + 0.5f - kOrigin) / scale, v = s.top + (py + 0.5f - kOrigin) / scale;
                if (u >= s.right || v >= s.bottom)
                    continue;  // not covered by the quad
                const uint8_t* b = overBlack.at(px, py);
                const uint8_t* wt = overWhite.at(px, py);
                float alpha = 0.0f;
                for (int i = 0; i < 3; ++i)
                    alpha += 1.0f - (wt[i] - b[i]) / 255.0f;
                alpha = std::clamp(alpha / 3.0f, 0.0f, 1.0f);
                // The texels around the sample point, inside the sprite's own rectangle: alpha from
                // the bilinear footprint and a texel beyond, colour from the visible texels a
                // little further (a transparent texel carries the colour of visible ones nearby).
                const int cu = int(std::floor(u)), cv = int(std::floor(v));
                float minA = 1.0f, maxA = 0.0f;
                int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
                bool visible = false;
                for (int ty = std::max(s.top, cv - 3); ty <= std::min(s.bottom - 1, cv + 3); ++ty)
                    for (int tx = std::max(s.left, cu - 3); tx <= std::min(s.right - 1, cu + 3); ++tx) {
                        const uint8_t* t = picture.at(tx, ty);
                        if (std::abs(tx - cu) <= 2 && std::abs(ty - cv) <= 2) {
                            minA = std::min(minA, t[3] / 255.0f);
                            maxA = std::max(maxA, t[3] / 255.0f);
                        }
                        if (t[3] > 0) {
                            visible = true;
                            for (int i = 0; i < 3; ++i) {
                                lo[i] = std::min(lo[i], int(t[i]));
                                hi[i] = std::max(hi[i], int(t[i]));
                            }
                        }
                    }
                std::string fault;
                if (alpha < minA - 0.05f || alpha > maxA + 0.05f)
                    fault = "coverage " + std::to_string(alpha) + " outside " + std::to_string(minA) + ".." +
                            std::to_string(maxA);
                else if (alpha >= 0.3f && visible)
                    for (int i = 0; i < 3 && fault.empty(); ++i) {
                        const float colour = b[i] / alpha;
                        if (colour < lo[i] - 12.0f || colour > hi[i] + 12.0f)
                            fault = "channel " + std::to_string(i) + " " + std::to_string(int(colour)) + " outside " +
                                    std::to_string(lo[i]) + ".." + std::to_string(hi[i]);
                    }
                if (fault.empty() && scale > 1.0f) {
                    // Magnified, the pixel is the bilinear mix of the four texels around the sample
                    // point, taken from the sprite's own rectangle (its edge texels repeated, as the
                    // gutter repeats them): what lies outside the rectangle must not show at all.
                    float expected[2][3];
                    ownSample(picture, s, u, v, expected);
                    for (int i = 0; i < 3 && fault.empty(); ++i)
                        if (std::fabs(b[i] - expected[0][i]) > kMixTolerance ||
                            std::fabs(wt[i] - expected[1][i]) > kMixTolerance)
                            fault = "channel " + std::to_string(i) + " over black " + std::to_string(b[i]) +
                                    " and over white " + std::to_string(wt[i]) + " where the sprite's own texels give " +
                                    std::to_string(int(expected[0][i])) + " and " + std::to_string(int(expected[1][i]));
                }
                if (fault.empty())
                    continue;
                if (++stray <= 3)
                    report += "  texel (" + std::to_string(int(u)) + ", " + std::to_string(int(v)) + "): " + fault + "\n";
            }
        return stray;
    }

    // The sprite's own bilinear sample at (u, v), in texels, with the texels beyond its rectangle
    // taken from its edge, drawn over black ([0]) and over white ([1]).
    static void ownSample(const Picture& picture, const SpriteRect& s, float u, float v, float out[2][3]) {
        const float x = u - 0.5f, y = v - 0.5f;
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const float fx = x - x0, fy = y - y0;
        float rgb[3] = {}, alpha = 0.0f;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const float weight = (i ? fx : 1.0f - fx) * (j ? fy : 1.0f - fy);
                const uint8_t* t = picture.at(std::clamp(x0 + i, s.left, s.right - 1), std::clamp(y0 + j, s.top, s.bottom - 1));
                for (int c = 0; c < 3; ++c)
                    rgb[c] += weight * t[c];
                alpha += weight * t[3] / 255.0f;
            }
        for (int c = 0; c < 3; ++c) {
            out[0][c] = rgb[c] * alpha;
            out[1][c] = rgb[c] * alpha + 255.0f * (1.0f - alpha);
        }
    }

    static constexpr float kMixTolerance = 6.0f;  // the device's filtering and rounding
    static inline testsupport::EngineManagers sEngine;
};

}  // namespace

TEST_F(BundledAtlasEdges, ScaledSpritesShowOnlyTheirOwnTexels) {
    const std::map<std::string, std::string> pictures = listedPictures();
    const std::vector<SpriteRect> sprites = describedSprites();
    ASSERT_GT(sprites.size(), 50u) << "the sprite descriptions of media/ were not found";
    for (const auto& [name, file] : pictures)
        sEngine.map(name, file);

    std::map<std::string, Picture> loaded;
    std::map<std::string, TK::Texture*> textures;
    struct Release {
        std::map<std::string, TK::Texture*>& textures;
        ~Release() {
            for (auto& [name, texture] : textures)
                if (texture)
                    sEngine.textures().release(texture);
        }
    } release{textures};
    std::set<std::string> atlases;
    for (const SpriteRect& s : sprites) {
        SCOPED_TRACE(s.where);
        const auto listed = pictures.find(s.image);
        if (listed == pictures.end())
            continue;  // a picture that is not a PNG file (a TKT or DDS texture)
        Picture& picture = loaded[s.image];
        if (picture.file.empty()) {
            ASSERT_TRUE(TK::ImageWriter::readFile(std::string(kMedia) + listed->second, picture.file)) << listed->second;
            ASSERT_EQ(picture.png.loadFromMemory(picture.file.data(), picture.file.size(), s.image), 0);
        }
        const int width = int(picture.png.getWidth()), height = int(picture.png.getHeight());
        ASSERT_TRUE(s.left >= 0 && s.top >= 0 && s.right <= width && s.bottom <= height && s.left < s.right &&
                    s.top < s.bottom)
            << "rectangle " << s.left << ", " << s.top << ", " << s.right << ", " << s.bottom << " is not inside "
            << width << " x " << height;
        // A sprite of the whole picture has nothing beside it: the picture is no atlas. The engine's
        // sprite demonstration picture is a grid of touching cells on purpose: its demo sprites
        // show it whole and step through its cells as the frames of one strip.
        if ((s.left == 0 && s.top == 0 && s.right == width && s.bottom == height) || s.image == "sprite_atlas")
            continue;
        atlases.insert(s.image);

        TK::Texture*& texture = textures[s.image];
        if (!texture) {
            texture = sEngine.textures().getTexture(s.image, "default");
            ASSERT_NE(texture, nullptr);
            texture->addRef();  // kept while the sprites that use it come and go
        }
        for (int i = 0; i < 100 && !texture->isReady(); ++i)
            sEngine.textures().update();
        ASSERT_TRUE(texture->isReady());
        for (float scale : {1.5f, 0.75f}) {
            const testsupport::Image overBlack = drawn(texture, s, scale, 0);
            const testsupport::Image overWhite = drawn(texture, s, scale, 255);
            std::string report;
            const int stray = strayPixels(picture, s, scale, overBlack, overWhite, report);
            EXPECT_EQ(stray, 0) << s.image << " (" << s.left << ", " << s.top << ", " << s.right << ", " << s.bottom
                                << ") at " << scale << " x shows what its own texels do not hold:\n"
                                << report;
            if (stray > 0)
                testsupport::writePng(overWhite, testsupport::currentTestName() + "." + s.image + "." +
                                                     std::to_string(s.left) + "_" + std::to_string(s.top) + "." +
                                                     (scale > 1.0f ? "up" : "down"));
        }
    }
    // The atlases the art tools write are among those checked.
    for (const char* atlas : {"map_atlas_img", "helpers_atlas", "ui_gallery_atlas", "tutorial_atlas", "social_atlas",
                              "particle_atlas", "board_tiles", "chips_sprites_png", "shop_atlas", "level_atlas"})
        EXPECT_TRUE(atlases.count(atlas)) << atlas << " was not checked";
}

// Around the outline of every chip sprite, the fully transparent texels that filtering mixes into
// the visible ones carry the colour of what lies beside them: none is much darker than a visible
// neighbour (weighed by how much that neighbour shows), which drawn scaled would put a dark rim
// around the picture. Only the transparent texels outside the picture count (those that reach the
// sprite's border through transparent texels): a gap between two parts of different colours must
// take the colour of one of them.
TEST(BundledChipSprites, TransparentTexelsAroundEachPictureCarryItsColour) {
    const std::map<std::string, std::string> pictures = listedPictures();
    const auto listed = pictures.find("chips_sprites_png");
    ASSERT_NE(listed, pictures.end());
    Picture picture;
    ASSERT_TRUE(TK::ImageWriter::readFile(std::string(kMedia) + listed->second, picture.file)) << listed->second;
    ASSERT_EQ(picture.png.loadFromMemory(picture.file.data(), picture.file.size(), listed->first), 0);
    auto luminance = [](const uint8_t* t) { return 0.2126 * t[0] + 0.7152 * t[1] + 0.0722 * t[2]; };
    // The darkening of a visible texel's colour, in levels of 255, that filtering with its
    // transparent neighbour may bring at most (the outline of the goal crystal, dark on the
    // outside, comes to 25).
    constexpr double kMostDarkening = 40;
    constexpr std::pair<int, int> kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int checked = 0;
    for (const SpriteRect& s : describedSprites()) {
        if (s.image != listed->first)
            continue;
        ++checked;
        const int w = s.right - s.left, h = s.bottom - s.top;
        auto transparent = [&](int x, int y) { return picture.at(s.left + x, s.top + y)[3] == 0; };
        // The transparent texels outside the picture: those reached from the border.
        std::vector<uint8_t> outside(size_t(w) * h, 0);
        std::vector<std::pair<int, int>> open;
        for (int x = 0; x < w; ++x)
            open.insert(open.end(), {{x, 0}, {x, h - 1}});
        for (int y = 0; y < h; ++y)
            open.insert(open.end(), {{0, y}, {w - 1, y}});
        while (!open.empty()) {
            const auto [x, y] = open.back();
            open.pop_back();
            if (x < 0 || y < 0 || x >= w || y >= h || outside[size_t(y) * w + x] || !transparent(x, y))
                continue;
            outside[size_t(y) * w + x] = 1;
            open.insert(open.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
        double worst = 0;
        std::string where;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!outside[size_t(y) * w + x])
                    continue;
                const uint8_t* t = picture.at(s.left + x, s.top + y);
                for (const auto& [dx, dy] : kSteps) {
                    if (x + dx < 0 || y + dy < 0 || x + dx >= w || y + dy >= h || transparent(x + dx, y + dy))
                        continue;
                    const uint8_t* v = picture.at(s.left + x + dx, s.top + y + dy);
                    const double darkening = (luminance(v) - luminance(t)) * v[3] / 255.0;
                    if (darkening > worst) {
                        worst = darkening;
                        where = "texel (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                                std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]) +
                                " beside " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " +
                                std::to_string(v[2]) + " at alpha " + std::to_string(v[3]);
                    }
                }
            }
        EXPECT_LE(worst, kMostDarkening) << s.where << ": " << where;
    }
    EXPECT_GT(checked, 100) << "the chip sprites were not found";
}
