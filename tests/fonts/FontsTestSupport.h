#pragma once
// Shared set-up of the font tests: one real render device for the whole program (a hidden 256 x
// 128 window, design 256 x 128), a fresh temporary content directory and font manager per test,
// a recorder of every quad handed to the device, and writers of font descriptions and atlases.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "ConfigManager.h"
#include "EngineAllocators.h"
#include "FastSprite.h"
#include "FileSystem.h"
#include "ImageWriter.h"
#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "TextureManager.h"
#include "VertexBuffer.h"
#include "support/LogCapture.h"
#include "support/RenderDevice.h"
#include "support/TempContent.h"
#include "support/UIDevice.h"
#include "ui/UIFontManager.h"

namespace fontstest {

constexpr int kWidth = 256;
constexpr int kHeight = 128;

// One quad as the device received it: corners (vertex 0 and 2), source rectangle in texels and
// the colour of vertex 0.
struct Quad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    uint32_t argb;
    const TK::Texture* texture;
};

struct QuadRecorder {
    std::vector<Quad> quads;
    // Every quad of the render data (text draws several glyphs with one).
    static void observe(const TK::RenderData* data, void* context) {
        const TK::VertexBuffer* vb = data->getVertexBuffer();
        if (!vb || vb->getCount() < 4 || vb->getCount() % 4 != 0)
            return;
        const TK::Texture* texture = data->getTextures().empty() ? nullptr : data->getTextures()[0];
        const float w = texture ? float(texture->getWidth()) : 1.0f;
        const float h = texture ? float(texture->getHeight()) : 1.0f;
        for (uint32_t v = 0; v < vb->getCount(); v += 4) {
            Quad q{vb->position(v)[0],         vb->position(v)[1],         vb->position(v + 2)[0],
                   vb->position(v + 2)[1],     vb->texCoord(v)[0] * w,     vb->texCoord(v)[1] * h,
                   vb->texCoord(v + 2)[0] * w, vb->texCoord(v + 2)[1] * h, *vb->color(v),
                   texture};
            static_cast<QuadRecorder*>(context)->quads.push_back(q);
        }
    }
};

// The device for the whole program (support/UIDevice.h); setWindowSize(512, 256) gives the screen
// fit scale 2 (the design stays 256 x 128).
using DeviceEnvironment = testsupport::DeviceEnvironment;

// Per test: a content directory with a file system, textures, sprite managers and a font
// manager, the log captured, and the quad recorder attached to the device.
class FontTest : public ::testing::Test, protected testsupport::UIContent {
protected:
    FontTest() : testsupport::UIContent("pelloran_fonts") {}
    void SetUp() override;
    void TearDown() override;

    // An RGBA atlas of the size filled with one colour (white, opaque by default).
    void addAtlas(const std::string& name, int width, int height, uint32_t rgba = 0xFFFFFFFF);

    TK::UIFontManager& fonts() { return *mFonts; }
    std::vector<Quad>& quads() { return mRecorder.quads; }

    QuadRecorder mRecorder;
};

// A glyph of a test description: code, x, y, width, height.
struct GlyphSpec {
    uint32_t code;
    float x, y, w, h;
};

// A CharList-style Lua table of the glyphs.
std::string glyphTable(const std::string& key, const std::vector<GlyphSpec>& glyphs);

}  // namespace fontstest
