// Text drawn through the real GL device and read back from the frame: alignment in a box, and a
// Cyrillic line of the bundled font whose ink matches its atlas glyph by glyph.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FontsTestSupport.h"
#include "PngImage.h"
#include "support/FramePixels.h"
#include "ui/UIFont.h"

using TK::Rect;
using V2 = TK::Vector2<float>;

namespace {

testsupport::Image readFrame() {
    TK::RenderSystem* device = TK::RenderSystem::getInstance();
    device->flush();
    const TK::GL::Framebuffer& target = device->getFrameTarget();
    return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
}

class TextPixels : public fontstest::FontTest {
protected:
    TK::RenderSystem* device() { return fontstest::DeviceEnvironment::get()->device(); }
    // Uploads the textures made so far (the texture pass of a frame end).
    void upload() { mTextures->update(); }
};

TEST_F(TextPixels, EachAlignmentPlacesTheGlyphsInTheBox) {
    addAtlas("block_img", 32, 32);
    addFile("block_fnt", "/fonts/block.lua", "Image = \"block_img\"\nCharList = { { 97, 0, 0, 10, 20 } }\n");
    UIFont* font = fonts().acquireFont("block_fnt");
    ASSERT_NE(font, nullptr);
    upload();
    // Box (40, 20) 120 x 80; the text "aa" is 20 x 20.
    struct Case {
        int halign, valign;
        int left, top;  // expected top-left of the text in the frame
    };
    const Case cases[] = {{0, 0, 40, 20}, {1, 0, 90, 20}, {2, 0, 140, 20}, {0, 1, 40, 50},
                          {1, 1, 90, 50}, {2, 2, 140, 80}, {1, 2, 90, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "halign " << c.halign << " valign " << c.valign);
        device()->beginFrame();
        font->setColor(TK::Color(255, 0, 0, 255));
        font->drawText(V2(40, 20), u"aa", false, 120, 80, c.halign, c.valign, 0, 0, false, Rect(), true);
        const testsupport::Image frame = readFrame();
        device()->endFrame();
        const testsupport::Rgba red{255, 0, 0, -1}, black{0, 0, 0, -1};
        EXPECT_TRUE(testsupport::pixelNear(frame, c.left + 1, c.top + 1, red));
        EXPECT_TRUE(testsupport::pixelNear(frame, c.left + 18, c.top + 18, red));
        EXPECT_TRUE(testsupport::pixelNear(frame, c.left - 2, c.top + 10, black));
        EXPECT_TRUE(testsupport::pixelNear(frame, c.left + 22, c.top + 10, black));
        EXPECT_TRUE(testsupport::pixelNear(frame, c.left + 10, c.top - 2, black));
        EXPECT_TRUE(testsupport::pixelNear(frame, c.left + 10, c.top + 22, black));
    }
}

TEST_F(TextPixels, CyrillicLineShowsTheAtlasGlyphs) {
    addMediaFile("font2_fnt", "/fonts/font2.lua");
    addMediaFile("font2_image", "/fonts/font2_image.png");
    UIFont* font = fonts().acquireFont("font2_fnt");
    ASSERT_NE(font, nullptr);
    upload();

    std::ifstream in(std::string(PELLORAN_SOURCE_DIR) + "/media/fonts/font2_image.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string png = bytes.str();
    TK::PngImage atlas;
    ASSERT_EQ(atlas.loadFromMemory(png.data(), png.size(), "font2_image"), 0);

    const std::u16string text = u"\u041F\u0435\u043B\u043B\u043E\u0440\u0430\u043D \u0401\u0436";  // "Пеллоран Ёж"
    device()->beginFrame();
    font->setColor(TK::Color(255, 255, 255, 255));
    font->drawText(V2(6, 40), text, false, 240, 40, 0, 0, 0, 0, false, Rect(), true);
    const testsupport::Image frame = readFrame();
    const std::vector<fontstest::Quad> drawn = quads();
    device()->endFrame();
    // One quad per glyph with ink (the space has none), each inside its glyph's box.
    ASSERT_EQ(drawn.size(), text.size() - 1);

    // Per glyph: the ink drawn in its box equals the alpha of its atlas rectangle.
    float left = 6.0f;
    size_t quad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(i);
        const UIFont::Glyph* g = font->findGlyph(text[i]);
        ASSERT_NE(g, nullptr);
        const float boxLeft = left;
        left += g->width;
        if (text[i] != u' ') {
            const fontstest::Quad& q = drawn[quad++];
            EXPECT_GE(q.x0, boxLeft);
            EXPECT_LE(q.x1, boxLeft + g->width);
            EXPECT_GE(q.y0, 40.0f);
            EXPECT_LE(q.y1, 40.0f + g->height);
        }
        double drawn = 0.0, source = 0.0;
        for (int y = 0; y < int(g->height); ++y)
            for (int x = 0; x < int(g->width); ++x) {
                drawn += frame.at(int(boxLeft) + x, 40 + y)[0];
                const uint8_t* p = atlas.getData() + size_t(int(g->y) + y) * atlas.getPitch() + size_t(int(g->x) + x) * 4;
                source += p[3];
            }
        if (text[i] == u' ') {
            EXPECT_EQ(drawn, 0.0);
            continue;
        }
        EXPECT_GT(source, 255.0 * 8);  // the atlas really has the letter
        EXPECT_NEAR(drawn, source, source * 0.03 + 255.0);
    }
    // Nothing outside the line.
    EXPECT_TRUE(testsupport::pixelNear(frame, 3, 45, {0, 0, 0, -1}));
    EXPECT_TRUE(testsupport::pixelNear(frame, 100, 80, {0, 0, 0, -1}));
}

// Unclipped text gathers its glyph quads into one draw; a clip covering the whole frame sends each
// glyph through the font's sprite instead. Both must leave the same pixels, for whole and
// fractional places, wrapped lines, a colour, and a text longer than one gathered run.
TEST_F(TextPixels, GatheredGlyphsDrawTheSamePixelsAsGlyphByGlyph) {
    addMediaFile("font2_fnt", "/fonts/font2.lua");
    addMediaFile("font2_image", "/fonts/font2_image.png");
    addAtlas("dot_img", 8, 8);
    addFile("dot_fnt", "/fonts/dot.lua", "Image = \"dot_img\"\nCharList = { { 97, 0, 0, 2, 3 } }\n");
    UIFont* font = fonts().acquireFont("font2_fnt");
    UIFont* dots = fonts().acquireFont("dot_fnt");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(dots, nullptr);
    upload();
    std::u16string many;
    for (int word = 0; word < 70; ++word)
        many += u"aaaaa ";  // 350 glyphs, more than one run holds

    struct Case {
        const char* name;
        UIFont* font;
        std::u16string text;
        V2 place;
        bool wrap, snap;
        TK::Color color;
    };
    const Case cases[] = {
        {"whole pixels", font, u"Label 00042 abcdefgh", V2(6, 40), false, true, TK::Color(255, 255, 255, 255)},
        {"fractional place", font, u"Label 00042 abcdefgh", V2(6.5f, 40.25f), false, false,
         TK::Color(255, 255, 255, 255)},
        {"wrapped, coloured", font, u"Gathered glyphs wrap onto lines", V2(3, 10), true, true,
         TK::Color(200, 120, 40, 180)},
        {"longer than a run", dots, many, V2(0, 0), true, true, TK::Color(255, 255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](bool clip) {
            device()->beginFrame();
            c.font->setColor(c.color);
            c.font->drawText(c.place, c.text, c.wrap, 250, 120, 0, 0, 0, 0, clip, Rect(-10, -10, 1000, 1000),
                             c.snap);
            const testsupport::Image frame = readFrame();
            device()->endFrame();
            return frame;
        };
        quads().clear();
        const testsupport::Image gathered = draw(false);
        const size_t gatheredQuads = quads().size();
        quads().clear();
        const testsupport::Image single = draw(true);
        EXPECT_EQ(gatheredQuads, quads().size());
        EXPECT_GT(gatheredQuads, size_t(10));
        ASSERT_EQ(gathered.rgba.size(), single.rgba.size());
        int lit = 0, differing = 0;
        for (int y = 0; y < gathered.height; ++y)
            for (int x = 0; x < gathered.width; ++x) {
                const uint8_t* a = gathered.at(x, y);
                const uint8_t* b = single.at(x, y);
                lit += a[0] > 0;
                for (int k = 0; k < 3; ++k)
                    differing += std::abs(int(a[k]) - int(b[k])) > 2;
            }
        EXPECT_GT(lit, 50);
        EXPECT_EQ(differing, 0);
    }
    fonts().releaseFont(dots);
    fonts().releaseFont(font);
}

}  // namespace
