// The bundled chip prototypes with their looks: every prototype reads without an error and has a
// look, the board's wave effects exist and end, and chips of each kind reach the frame in their
// colours.
#include <gtest/gtest.h>

#include <string>

#include "Behavior.h"
#include "ChipPrototype.h"
#include "Drawables.h"
#include "LooksTestSupport.h"
#include "ui/UIFontManager.h"

using looks::LooksFixture;

namespace {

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
