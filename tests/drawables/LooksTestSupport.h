#pragma once
// Chip looks on a real GL device: a content directory with a flat-coloured image, sprite
// descriptions over it (with and without colour suffixes, one animated), a scene with timed
// markers and a short particle effect; the engine managers the drawables use (EngineManagers); and a board with
// 16-pixel cells whose parameters and timer the tests set.
//
// "looks_png" is 96 x 16: six 16-pixel cells, red, green, blue, yellow, then a cell whose left half
// is transparent and right half white, then magenta.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChipManager.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "ImageWriter.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "RenderSystem.h"
#include "TextureManager.h"
#include "game_level/GameLevel.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

namespace looks {

constexpr int kWidth = 128;
constexpr int kHeight = 64;
constexpr int kCell = 16;

struct Rgb {
    uint8_t r, g, b, a;
};

inline std::vector<uint8_t> looksImage() {
    const Rgb cells[6] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                          {255, 255, 0, 255}, {0, 0, 0, 0},    {255, 0, 255, 255}};
    const uint32_t w = 96, h = 16;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            Rgb c = cells[x / 16];
            if (x / 16 == 4 && x % 16 >= 8)
                c = {255, 255, 255, 255};
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    std::vector<uint8_t> png;
    TK::ImageWriter::writePngRgba(rgba.data(), w, h, png);
    return png;
}

// Sprite descriptions: s_idle<suffix> red for every colour, s_plain magenta, s_group blue,
// s_hot yellow, s_fuse the half-white cell, s_sel<suffix> green then blue (0.5 s each, looping).
inline const char* looksDescriptions() {
    return R"lua(
local function cell(i) return { Image0 = "looks_png", SrcRect0 = { i * 16, 0, i * 16 + 16, 16 } } end
for _, c in ipairs({ "_R", "_G", "_B", "_M", "_Y", "_O" }) do
  _G["s_idle" .. c] = cell(0)
  local sel = cell(1)
  sel.Animation = { loop = 1, Frames = { { duration = 0.5, SrcRect0 = { 16, 0, 32, 16 } },
                                         { duration = 0.5, SrcRect0 = { 32, 0, 48, 16 } } } }
  _G["s_sel" .. c] = sel
end
s_plain = cell(5)
s_group = cell(2)
s_hot = cell(3)
s_fuse = cell(4)
)lua";
}

// A scene with three markers over one sprite node.
inline const char* markerScene() {
    return R"xml(<?xml version="1.0"?>
<Scene>
  <Object type="Sprite" name="flame" filename="looks" tablename="s_hot">
    <Parameters X="0" Y="0" Z="0" scaleX="1" scaleY="1" R="1" G="1" B="1" A="1" Enable="1"/>
    <frames>
      <frame StartFrame="0"><Attributes X="0" Y="0" Z="0" scaleX="1" scaleY="1" R="1" G="1" B="1" A="1"/></frame>
      <frame StartFrame="24"><Attributes X="8" Y="0" Z="0" scaleX="1" scaleY="1" R="1" G="1" B="1" A="1"/></frame>
    </frames>
  </Object>
  <markers>
    <m1><name>spark_R</name><playList><segment name="flame" from="0" to="24"/></playList></m1>
    <m2><name>burn_R</name><playList><segment name="flame" from="0" to="24"/></playList></m2>
    <m4><name>spark_G</name><playList><segment name="flame" from="0" to="24"/></playList></m4>
    <m3><name>boom</name><playList><segment name="flame" from="0" to="24"/></playList></m3>
  </markers>
</Scene>
)xml";
}

// Draws every queued drawable at once.
class ImmediateRenderer : public GameFieldRenderer {
public:
    explicit ImmediateRenderer(GameField* field) : GameFieldRenderer(field, WithoutContent{}) {}
    void queueDrawable(Drawable* drawable, float x, float y) override {
        queued.push_back(drawable);
        drawable->draw(x, y);
    }
    std::vector<Drawable*> queued;
};

class LooksFixture : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        sContent = new testsupport::TempContent("pelloran_looks");
        ASSERT_TRUE(sEngine.open({.files = true, .width = kWidth, .height = kHeight, .sprites = true,
                                  .fastSprites = true, .particles = true, .window = "looks test"}));
        const std::vector<uint8_t> png = looksImage();
        sContent->write("/looks.png", std::string(png.begin(), png.end()));
        sContent->write("/looks.lua", looksDescriptions());
        sContent->write("/markers.xml", markerScene());
        sEngine.map("looks_png", "/looks.png");
        sEngine.map("looks", "/looks.lua");
        sEngine.map("markers_scene_xml", "/markers.xml");
        // The particle effect and its sprites come from the bundled content.
        const std::filesystem::path media = std::filesystem::path(PELLORAN_SOURCE_DIR) / "media";
        for (const char* file : {"particles/pop.xml", "particles/particle_sprites.lua", "textures/particle_atlas.png"}) {
            std::filesystem::create_directories(sContent->media() / std::filesystem::path(file).parent_path());
            std::filesystem::copy_file(media / file, sContent->media() / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        sEngine.map("pop_fx", "/particles/pop.xml");
        sEngine.map("particle_sprites", "/particles/particle_sprites.lua");
        sEngine.map("particle_atlas", "/textures/particle_atlas.png");
        sTextures = &sEngine.textures();
        sParticles = sEngine.particles();
        sDevice = sEngine.device();
    }
    static void TearDownTestSuite() {
        sEngine.close();
        delete sContent;
        sContent = nullptr;
    }

protected:
    void SetUp() override { logScope = std::make_unique<testsupport::LogScope>(); }
    void TearDown() override {
        field.reset();
        chips.reset();
        clearBehaviorRegistry();
        logScope.reset();
    }

    // The chip manager on these prototypes and a board of 16-pixel cells (parameters appended).
    void start(const std::string& prototypes, const std::string& parameters = "") {
        sContent->write("/gamefield.lua", "Parameters = { gridWidth = 4, gridHeight = 3, cellSize = 16" +
                                              (parameters.empty() ? "" : ", " + parameters) + " }\n");
        sContent->write("/prototypes.lua", prototypes);
        sEngine.map("gamefield_lua", "/gamefield.lua");
        sEngine.map("chip_prototypes_lua", "/prototypes.lua");
        chips = std::make_unique<ChipManager>("chip_prototypes_lua");
        level.setMode(nullptr);
        field = std::make_unique<GameField>(&level);
        renderer = std::make_unique<ImmediateRenderer>(field.get());
    }

    Chip* newChip(const std::string& name, float x, float y) {
        Chip* chip = chips->createChip(name, 0, 1, 0, {});
        if (chip)
            chip->position = TK::Vector2<float>(x, y);
        return chip;
    }

    static void beginFrame() {
        sTextures->update();
        sDevice->beginFrame();
    }
    static testsupport::Image endFrame() {
        sDevice->flush();
        const TK::GL::Framebuffer& target = sDevice->getFrameTarget();
        testsupport::Image image =
            testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
        sDevice->endFrame();
        return image;
    }

    static inline testsupport::TempContent* sContent = nullptr;
    static inline testsupport::EngineManagers sEngine;
    static inline TK::TextureManager* sTextures = nullptr;
    static inline TK::ParticleSystem* sParticles = nullptr;
    static inline TK::RenderSystem* sDevice = nullptr;

    std::unique_ptr<testsupport::LogScope> logScope;
    std::unique_ptr<ChipManager> chips;
    GameLevel level;
    std::unique_ptr<GameField> field;
    std::unique_ptr<ImmediateRenderer> renderer;
};

}  // namespace looks
