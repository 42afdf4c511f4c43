// The bundled chip prototypes with their looks: every prototype reads without an error and has a
// look, the board's wave effects exist and end, chips of each kind reach the frame in their
// colours, and at play size the goal chips and the bonus chips each tell themselves apart by their
// outline and colour, and every chip of a group colour shows that colour.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Behavior.h"
#include "ChipPrototype.h"
#include "Drawables.h"
#include "LooksTestSupport.h"
#include "ui/UIFontManager.h"

using looks::LooksFixture;

namespace {

const std::string kColours[] = {"_R", "_G", "_B", "_M", "_Y", "_O"};

// The board's 43-pixel cells as a 1366 x 768 full screen shows them: the 1280 x 720 design scaled
// by 768 / 720.
constexpr int kPlayCell = 46;

// What a chip shows at play size: the pixels it covers (more than half opaque) and the mean colour
// of what it covers in CIE L*a*b*, where the distance between two colours is close to how far
// apart the eye sees them.
struct Seen {
    std::string name;
    std::vector<bool> covers;
    std::vector<std::array<double, 3>> colours;  // the chip's own colour of each pixel it covers
    double L = 0, a = 0, b = 0;
};

// Recovers a chip's own colour and opacity from the same frame drawn over black and over white:
// over black a pixel shows alpha * colour, over white that plus (1 - alpha) * 255.
Seen seenFrom(const std::string& name, const testsupport::Image& overBlack, const testsupport::Image& overWhite) {
    Seen seen{name, std::vector<bool>(size_t(kPlayCell) * kPlayCell, false), {}};
    double sum[3] = {}, weight = 0;
    for (int y = 0; y < kPlayCell; ++y)
        for (int x = 0; x < kPlayCell; ++x) {
            const uint8_t* dark = overBlack.at(x, y);
            const uint8_t* light = overWhite.at(x, y);
            const double alpha = 1.0 - ((light[0] - dark[0]) + (light[1] - dark[1]) + (light[2] - dark[2])) / (3 * 255.0);
            if (alpha <= 0.5)
                continue;
            seen.covers[size_t(y) * kPlayCell + x] = true;
            std::array<double, 3> colour{};
            for (int c = 0; c < 3; ++c) {
                colour[c] = std::min(255.0, dark[c] / alpha);
                sum[c] += colour[c];
            }
            seen.colours.push_back(colour);
            weight += 1;
        }
    if (weight == 0)
        return seen;
    auto linear = [](double v) {
        v /= 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(sum[0] / weight), g = linear(sum[1] / weight), b = linear(sum[2] / weight);
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    seen.L = 116 * fy - 16;
    seen.a = 500 * (fx - fy);
    seen.b = 200 * (fy - fz);
    return seen;
}

// How much two outlines are one: the pixels both cover over those either covers.
double outlineOverlap(const Seen& x, const Seen& y) {
    int both = 0, either = 0;
    for (size_t i = 0; i < x.covers.size(); ++i) {
        both += x.covers[i] && y.covers[i];
        either += x.covers[i] || y.covers[i];
    }
    return either ? double(both) / either : 1.0;
}

// The distance of the mean colours (CIE76: about 2 is the least difference seen side by side).
double colourDistance(const Seen& x, const Seen& y) { return std::hypot(x.L - y.L, x.a - y.a, x.b - y.b); }

// The hue of a colour in degrees, or -1 for one too grey or too dark to show a hue (white, the
// silver and charcoal of the chips without colour, a dark rim).
double hueOf(const std::array<double, 3>& c) {
    const double high = std::max({c[0], c[1], c[2]}), low = std::min({c[0], c[1], c[2]});
    if (high < 60 || high - low < 0.3 * high)
        return -1;
    const double d = high - low;
    double h = high == c[0] ? std::fmod((c[1] - c[2]) / d, 6.0) : high == c[1] ? (c[2] - c[0]) / d + 2 : (c[0] - c[1]) / d + 4;
    return h < 0 ? h * 60 + 360 : h * 60;
}

double hueDistance(double x, double y) {
    const double d = std::fabs(x - y);
    return std::min(d, 360 - d);
}

// The names of the prototypes of chip_prototypes.lua that stand for six coloured ones.
std::vector<std::string> multipleColourPrototypes() {
    std::vector<std::string> names;
    lua_State* L = luaL_newstate();
    const std::string file = std::string(PELLORAN_SOURCE_DIR) + "/media/board/chip_prototypes.lua";
    if (luaL_dofile(L, file.c_str()) != 0) {
        ADD_FAILURE() << file << ": " << lua_tostring(L, -1);
        lua_close(L);
        return names;
    }
    lua_getglobal(L, "ChipPrototypes");
    for (int i = 1; lua_istable(L, -1); ++i) {
        lua_rawgeti(L, -1, i);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        lua_getfield(L, -1, "Name");
        const std::string name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_getfield(L, -2, "Behavior");
        lua_rawgeti(L, -1, 1);
        lua_getfield(L, -1, "MultipleColors");
        const bool multiple = lua_isboolean(L, -1) && lua_toboolean(L, -1);
        lua_pop(L, 5);
        if (multiple && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    lua_close(L);
    return names;
}

class BundledLooks : public LooksFixture {
protected:
    void SetUp() override {
        LooksFixture::SetUp();
        media = std::make_unique<testsupport::ContentDirectoryScope>(std::string(PELLORAN_SOURCE_DIR) + "/media/");
        // As media/filelists/board.lua lists them.
        const char* const files[][2] = {
            {"gamefield_lua", "/board/gamefield.lua"},
            {"chip_prototypes_lua", "/board/chip_prototypes.lua"},
            {"chips_sprites_png", "/board/chips_sprites.png"},
            {"chips_sprites", "/board/chips_sprites.lua"},
            {"fuse_scene_xml", "/board/fuse_scene.xml"},
            {"flash_scene_xml", "/board/flash_scene.xml"},
            {"chain_bomb_counter_xml", "/board/chain_bomb_counter.xml"},
            {"small_font_fnt", "/fonts/small_font.lua"},
            {"small_font_x1_img", "/fonts/small_font_x1.png"},
            {"small_font_x2_img", "/fonts/small_font_x2.png"},
            {"chip_burst_fx", "/board/effects/chip_burst.xml"},
            {"wave_hor_fx", "/board/effects/wave_hor.xml"},
            {"wave_ver_fx", "/board/effects/wave_ver.xml"},
            {"wave_tl_fx", "/board/effects/wave_tl.xml"},
            {"wave_tr_fx", "/board/effects/wave_tr.xml"},
            {"explosion_orange_tile_fx", "/board/effects/explosion_orange_tile.xml"},
            {"hint_fx", "/board/effects/hint.xml"},
        };
        for (const auto& file : files)
            sEngine.map(file[0], file[1]);
        // The chain bomb's counter is a text.
        glyphs = std::make_unique<TK::SpriteManager<TK::FastSprite>>();
        fonts = std::make_unique<TK::UIFontManager>();
    }
    void TearDown() override {
        LooksFixture::TearDown();
        fonts.reset();
        glyphs.reset();
        media.reset();
    }

    // A board that draws chips at play size, each alone over a clear frame.
    void drawAtPlaySize() {
        chips = std::make_unique<ChipManager>();
        field = std::make_unique<GameField>(&level);
        renderer = std::make_unique<looks::ImmediateRenderer>(field.get());
        field->setHotspotTimer(100.0f);  // outside every hotspot window
        Drawable::setCellSize(kPlayCell);
    }

    // The chip of the prototype drawn alone at the cell size set, over black and over white.
    Seen see(const std::string& name) {
        const TK::Color clear = sDevice->getClearColor();
        testsupport::Image over[2];
        for (int white = 0; white < 2; ++white) {
            sDevice->setClearColor(white ? TK::Color(255, 255, 255, 255) : TK::Color(0, 0, 0, 255));
            beginFrame();
            Chip* chip = newChip(name, 10.5f, 10.5f);
            EXPECT_NE(chip, nullptr) << name;
            if (chip)
                chip->behaviors.draw(renderer.get(), field.get(), chip, 0.0f, 0.0f);
            over[white] = endFrame();
        }
        sDevice->setClearColor(clear);
        return seenFrom(name, over[0], over[1]);
    }

    std::unique_ptr<testsupport::ContentDirectoryScope> media;
    std::unique_ptr<TK::SpriteManager<TK::FastSprite>> glyphs;
    std::unique_ptr<TK::UIFontManager> fonts;
};

}  // namespace

TEST_F(BundledLooks, EveryPrototypeReadsWithoutErrorAndEveryChipHasALook) {
    chips = std::make_unique<ChipManager>();
    EXPECT_FALSE(logScope->lines->has("ERROR:", "")) << logScope->lines->lines().front();
    ASSERT_GT(chips->getPrototypeCount(), 40u);
    for (const char* name : {"Simple_R", "Simple_O", "Chained_B", "Wall", "DWall", "CWall_G", "StrongWall",
                             "FallingLevelGoal", "ChipUp", "Bomb_M", "SuperBomb", "WaveHor_Y", "WaveVer_R", "WaveDSide",
                             "Cross", "SuperWaveHor", "SuperWaveVer", "SuperWaveDSide", "SuperCross", "Star",
                             "SuperStar", "Storm", "AnyBonus", "Frozen_G", "IceChip1", "IceChip2", "IceChip3", "Ice",
                             "Rock", "DChained_O", "BlueCell", "OrangeCell", "ChainBomb", "ChipGenerator", "StuffChip",
                             "Magnet_B"}) {
        const ChipPrototype* prototype = chips->findPrototype(name);
        ASSERT_NE(prototype, nullptr) << name;
        for (const Behavior* behavior : prototype->behaviors.objects())
            EXPECT_FALSE(behavior->OnIdleDrawables.empty()) << name;
    }
    // Bonus chips show the burning fuse while they wait to go off, and every plain chip bursts.
    EXPECT_NE(dynamic_cast<SceneDrawable*>(chips->findPrototype("Bomb_R")->behaviors.at(0)->OnDetonateDrawables.at(0)),
              nullptr);
    EXPECT_NE(dynamic_cast<ParticleFXDrawable*>(chips->findPrototype("Simple_G")->behaviors.at(0)->OnDestroyDrawables.at(0)),
              nullptr);
    // The board's four wave effects and the chip burst exist, and each runs out by itself.
    field = std::make_unique<GameField>(&level);
    EXPECT_FALSE(logScope->lines->has("ERROR:", "")) << logScope->lines->lines().back();
    for (const char* key : {"wave_hor_fx", "wave_ver_fx", "wave_tl_fx", "wave_tr_fx", "chip_burst_fx"}) {
        ParticleFXDrawable effect(key, 20);
        ASSERT_TRUE(effect.hasEffect()) << key;
        effect.setVisible(true);
        int frames = 0;
        while (effect.isAlive() && frames < 300) {
            effect.update(1.0f / 60.0f);
            ++frames;
        }
        EXPECT_LT(frames, 300) << key << " never ends";
    }
}

TEST_F(BundledLooks, ChipsOfEachColourAndKindReachTheFrame) {
    chips = std::make_unique<ChipManager>();
    field = std::make_unique<GameField>(&level);
    renderer = std::make_unique<looks::ImmediateRenderer>(field.get());
    // The bundled board has 43-pixel cells; drawn 16 pixels big, seven chips fit in the frame.
    Drawable::setCellSize(looks::kCell);
    field->setHotspotTimer(100.0f);  // outside every hotspot window
    const char* const names[] = {"Simple_R", "Simple_G", "Simple_B", "Simple_Y", "Bomb_M", "Wall", "Chained_O"};
    beginFrame();
    int i = 0;
    for (const char* name : names) {
        Chip* chip = newChip(name, 10.5f, 10.5f);
        ASSERT_NE(chip, nullptr) << name;
        chip->behaviors.draw(renderer.get(), field.get(), chip, float(i * looks::kCell), 0.0f);
        ++i;
    }
    // The bomb again, marked: its fuse burns at the top right of the cell.
    Chip* marked = newChip("Bomb_M", 10.5f, 10.5f);
    marked->detonateMark = 1;
    marked->behaviors.draw(renderer.get(), field.get(), marked, 0.0f, 20.0f);
    testsupport::Image frame = endFrame();
    // The middles of the chips (drawn 16 pixels big): the colour that leads is the chip's.
    auto dominant = [&](int x, int y) {
        const uint8_t* p = frame.at(x, y);
        if (p[0] > p[1] + 40 && p[0] > p[2] + 40)
            return p[1] > 100 ? 'O' : 'R';
        if (p[1] > p[0] + 40 && p[1] > p[2] + 40)
            return 'G';
        if (p[2] > p[0] + 40 && p[2] > p[1] + 40)
            return 'B';
        if (p[0] > 150 && p[1] > 150 && p[2] < 100)
            return 'Y';
        if (p[0] > 100 && p[2] > 100 && p[1] < p[0] - 40)
            return 'M';
        return '?';
    };
    std::string seen;
    for (int k = 0; k < 5; ++k)
        seen += dominant(k * looks::kCell + 9, 9);
    EXPECT_EQ(seen, "RGBYM") << testsupport::writePng(frame, testsupport::currentTestName());
    // The wall is brownish grey.
    const uint8_t* wall = frame.at(5 * looks::kCell + 8, 8);
    EXPECT_GT(wall[0], 60);
    EXPECT_GE(wall[0], wall[2]);
    // The fuse scene is placed for 43-pixel cells: its spark burns 33 pixels right of and 8 above
    // the marked chip's corner plus 16, whatever size the chip is drawn at.
    EXPECT_TRUE(testsupport::pixelNear(frame, 33, 28, {255, -1, -1, -1}, 60));
    EXPECT_TRUE(testsupport::pixelNear(frame, 60, 28, {0, 0, 0, -1}));
}

TEST_F(BundledLooks, GoalAndBonusChipsTellThemselvesApartAtPlaySize) {
    drawAtPlaySize();
    std::vector<Seen> plain, bonus;
    for (const std::string& colour : kColours)
        plain.push_back(see("Simple" + colour));
    // The bonus chips the groups make (six: a bomb, eight: a line, ten: the star, twelve: the super
    // star, a line and six: the cross, two bonus chips: the storm) in every colour, those fusion and
    // the tester's keys make in every colour, and the others without colour as levels place them.
    for (const std::string& colour : kColours)
        for (const char* kind : {"Bomb", "WaveHor", "WaveVer", "WaveDSide", "Cross", "SuperCross", "SuperWaveDSide",
                                 "SuperBomb", "Star", "SuperStar"})
            bonus.push_back(see(kind + colour));
    for (const char* name : {"Star", "SuperStar", "Cross", "Storm", "SuperBomb", "WaveDSide", "SuperWaveHor",
                             "SuperWaveVer", "SuperWaveDSide", "SuperCross", "AnyBonus"})
        bonus.push_back(see(name));
    const Seen goals[] = {see("FallingLevelGoal"), see("ChipUp")};
    Drawable::setCellSize(looks::kCell);

    // Two outlines that are more than this much one read as one shape at this size (the plain
    // chip's disc and one a tenth narrower are 0.81 one); two colours further apart than this are
    // two colours at a glance (a yellow and an orange chip are 35 apart).
    constexpr double kOneOutline = 0.8;
    constexpr double kTwoColours = 25;
    auto describe = [](const Seen& x, const Seen& y) {
        return x.name + " and " + y.name + ": outlines " + std::to_string(outlineOverlap(x, y)) + " one, colours " +
               std::to_string(colourDistance(x, y)) + " apart";
    };
    // A goal chip differs from every other chip in its outline and in its colour both.
    for (const Seen& goal : goals) {
        std::vector<const Seen*> others;
        for (const std::vector<Seen>* list : {&plain, &bonus})
            for (const Seen& other : *list)
                others.push_back(&other);
        for (const Seen& other : goals)
            if (&other != &goal)
                others.push_back(&other);
        for (const Seen* other : others) {
            EXPECT_LT(outlineOverlap(goal, *other), kOneOutline) << describe(goal, *other);
            EXPECT_GT(colourDistance(goal, *other), kTwoColours) << describe(goal, *other);
        }
    }
    // A bonus chip differs from every other kind of bonus chip and from the plain chips in its
    // outline or in its colour (a line in the group's colour has the outline of no plain chip).
    auto kind = [](const std::string& name) { return name.substr(0, name.find('_')); };
    for (const Seen& one : bonus) {
        for (const Seen& other : bonus)
            if (&other < &one && kind(other.name) != kind(one.name)) {
                EXPECT_TRUE(outlineOverlap(one, other) < kOneOutline || colourDistance(one, other) > kTwoColours)
                    << describe(one, other);
            }
        for (const Seen& chip : plain)
            EXPECT_TRUE(outlineOverlap(one, chip) < kOneOutline || colourDistance(one, chip) > kTwoColours)
                << describe(one, chip);
    }
}

// Every chip that counts as one of the six colours shows it at play size, whatever its kind: most
// of its coloured pixels have the hue of its colour's plain chip rather than another's, and they
// are a good part of the chip. So a player sees which group a bonus chip joins.
TEST_F(BundledLooks, EveryChipOfAColourShowsItsColourAtPlaySize) {
    drawAtPlaySize();
    // The hue of each colour: that of its plain chip's mean colour.
    double hues[6];
    for (int c = 0; c < 6; ++c) {
        const Seen plain = see("Simple" + kColours[c]);
        std::array<double, 3> mean{};
        for (const auto& colour : plain.colours)
            for (int i = 0; i < 3; ++i)
                mean[i] += colour[i] / double(plain.colours.size());
        hues[c] = hueOf(mean);
        ASSERT_GE(hues[c], 0) << kColours[c];
    }
    const std::vector<std::string> kinds = multipleColourPrototypes();
    for (const char* kind : {"Simple", "Bomb", "WaveHor", "Cross", "SuperCross", "Star", "SuperStar", "SuperBomb",
                             "WaveDSide", "SuperWaveDSide"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind << " does not come in six colours";
    // At least this share of a chip's pixels have its colour's hue (a chip under its two chains, the
    // least coloured, has 0.35; the dark super lines, coloured in their arrows alone, 0.44).
    constexpr double kShowsItsColour = 0.3;
    for (const std::string& kind : kinds)
        for (int c = 0; c < 6; ++c) {
            const Seen seen = see(kind + kColours[c]);
            int votes[6] = {};
            for (const auto& colour : seen.colours) {
                const double hue = hueOf(colour);
                if (hue < 0)
                    continue;
                int nearest = 0;
                for (int k = 1; k < 6; ++k)
                    if (hueDistance(hue, hues[k]) < hueDistance(hue, hues[nearest]))
                        nearest = k;
                ++votes[nearest];
            }
            std::string counts;
            for (int k = 0; k < 6; ++k)
                counts += kColours[k] + " " + std::to_string(votes[k]) + " ";
            const int most = int(std::max_element(votes, votes + 6) - votes);
            EXPECT_EQ(most, c) << seen.name << ": " << counts << "of " << seen.colours.size();
            EXPECT_GE(votes[c], kShowsItsColour * double(seen.colours.size()))
                << seen.name << ": " << counts << "of " << seen.colours.size();
        }
    Drawable::setCellSize(looks::kCell);
}
