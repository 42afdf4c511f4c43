// Glyphs are drawn as quads cut down to their inked part; the frame must be exactly the one that
// quads over the whole glyph rectangles give. Each case draws a text through UIFont, then the same
// glyphs as whole rectangles through a plain fast sprite of the same image, and compares the two
// frames pixel by pixel: at whole and fractional positions, through rotated and scaled transforms,
// clipped, with a level of another scale, and with ink of neighbouring glyphs (and, through repeat
// addressing, of the image's far edge) that filtering carries into a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FontsTestSupport.h"
#include "ImageWriter.h"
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

// How a case draws its text.
struct Drawing {
    V2 position;
    const TK::Matrix3* transform = nullptr;  // drawTransformed when set
    bool clip = false;
    Rect clipRect{};
    // Turned glyphs: the texture coordinates are interpolated over other triangles, which may
    // round a filtered pixel one level the other way.
    int tolerance = 0;
    // Clipped glyphs that are turned or not at one texel per pixel are drawn whole.
    bool cut = true;
};

class GlyphInk : public fontstest::FontTest {
protected:
    TK::RenderSystem* device() { return fontstest::DeviceEnvironment::get()->device(); }

    // The frame of the text drawn through the font.
    testsupport::Image drawFont(UIFont& font, std::u16string_view text, const Drawing& d) {
        device()->beginFrame();
        if (d.transform)
            font.drawTransformed(*d.transform, text, false, V2(250, 100), 0, 0, 0, 0, d.clip, d.clipRect);
        else
            font.drawText(d.position, text, false, 250, 100, 0, 0, 0, 0, d.clip, d.clipRect);
        testsupport::Image frame = readFrame();
        device()->endFrame();
        return frame;
    }

    // The frame of the same glyphs drawn as whole rectangles of the font's current level, placed
    // as the font places them (one line, left and top aligned, no letter spacing).
    testsupport::Image drawWhole(UIFont& font, std::u16string_view text, const Drawing& d) {
        const UIFont::Level* level = font.chooseLevel();
        EXPECT_NE(level, nullptr);
        if (!level)
            return {};
        TK::FastSprite* sprite = mFastSprites->createSpriteFromImage(level->image, level->package);
        sprite->setColor(font.getColor());
        sprite->setClipEnabled(d.clip);
        sprite->setClipRect(d.clipRect);
        device()->beginFrame();
        float advance = 0.0f;
        for (char16_t c : text) {
            const UIFont::Glyph* metrics = font.findGlyph(c);
            const UIFont::Glyph* cell = font.findGlyph(c, level);
            if (!metrics || !cell)
                continue;
            sprite->setFrameRect(Rect(cell->x, cell->y, cell->x + cell->width, cell->y + cell->height), 0);
            if (d.transform) {
                const TK::Matrix3& m = *d.transform;
                TK::Matrix3 glyph(m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], 0.0f, 0.0f, m.m[8]);
                glyph.m[6] = advance * m.m[0] + m.m[6];
                glyph.m[7] = advance * m.m[1] + m.m[7];
                sprite->setPosition(V2(0.0f, 0.0f));
                sprite->setSize(cell->width / level->scale, cell->height / level->scale);
                sprite->renderTransformed(glyph);
            } else {
                sprite->setPosition(V2(d.position.x + (0.0f + advance), d.position.y + 0.0f));
                sprite->setSize(metrics->width, metrics->height);
                sprite->render();
            }
            advance += metrics->width;
        }
        testsupport::Image frame = readFrame();
        device()->endFrame();
        mFastSprites->destroySprite(sprite);
        return frame;
    }

    // Texels covered by the quads recorded with the font's image (the frame's own quads left out).
    float glyphArea(UIFont& font) {
        const TK::Texture* image = font.chooseLevel()->sprite->getTexture(0);
        float area = 0.0f;
        for (const fontstest::Quad& q : quads())
            if (q.texture == image)
                area += std::fabs((q.u1 - q.u0) * (q.v1 - q.v0));
        return area;
    }

    // Both drawings of the text, compared; also that the font drew less than the whole cells.
    void expectSameFrames(UIFont& font, std::u16string_view text, const Drawing& d) {
        quads().clear();
        const testsupport::Image ours = drawFont(font, text, d);
        const float oursArea = glyphArea(font);
        quads().clear();
        const testsupport::Image whole = drawWhole(font, text, d);
        const float wholeArea = glyphArea(font);
        if (d.cut)
            EXPECT_LT(oursArea, wholeArea * 0.9f) << "the quads were not cut down";
        else
            EXPECT_FLOAT_EQ(oursArea, wholeArea);
        ASSERT_EQ(ours.rgba.size(), whole.rgba.size());
        size_t differing = 0, inked = 0;
        int largest = 0;
        for (size_t i = 0; i < ours.rgba.size(); i += 4) {
            if (whole.rgba[i] || whole.rgba[i + 1] || whole.rgba[i + 2])
                ++inked;
            int off = 0;
            for (size_t c = 0; c < 4; ++c)
                off = std::max(off, std::abs(int(ours.rgba[i + c]) - int(whole.rgba[i + c])));
            differing += off > d.tolerance;
            largest = std::max(largest, off);
        }
        EXPECT_GE(inked, 10u) << "the text left no ink";
        if (differing != 0) {
            const std::string name = testsupport::currentTestName() + "." + std::to_string(++mFailures);
            ADD_FAILURE() << differing << " pixels differ, by up to " << largest << "; frames written to "
                          << testsupport::writePng(ours, name + ".ours") << " and "
                          << testsupport::writePng(whole, name + ".whole");
        }
    }

    int mFailures = 0;

    // Makes the font's sprite and sends its image to the GPU (a frame end's texture pass).
    void uploadImages(UIFont* font) {
        if (font)
            font->chooseLevel();
        mTextures->update();
    }

    UIFont* bundledFont(const std::string& name, const std::string& description, const std::vector<std::string>& images) {
        addMediaFile(name, "/fonts/" + description);
        for (const std::string& image : images) {
            std::string file = image;
            if (file.size() > 4 && file.compare(file.size() - 4, 4, "_img") == 0)
                file.resize(file.size() - 4);
            addMediaFile(image, "/fonts/" + file + ".png");
        }
        UIFont* font = fonts().acquireFont(name);
        EXPECT_NE(font, nullptr);
        if (font)
            font->setColor(TK::Color(255, 210, 90, 230));
        uploadImages(font);
        return font;
    }
};

TEST_F(GlyphInk, BundledFontDrawsTheSamePixelsAtAnyPlacement) {
    UIFont* font = bundledFont("font2_fnt", "font2.lua", {"font2_image"});
    ASSERT_NE(font, nullptr);
    const std::u16string text = u"Label 0042 gjpq WM|\u0416\u0401";
    const float angle = 0.4f;
    const TK::Matrix3 rotated(1.3f * std::cos(angle), 1.3f * std::sin(angle), 0.0f, -1.7f * std::sin(angle),
                              1.7f * std::cos(angle), 0.0f, 20.3f, 5.6f, 1.0f);
    const TK::Matrix3 moved(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 12.3f, 25.8f, 1.0f);
    const TK::Matrix3 shrunk(0.63f, 0.0f, 0.0f, 0.0f, 0.77f, 0.0f, 3.25f, 60.5f, 1.0f);
    struct Case {
        const char* name;
        Drawing drawing;
    };
    const Case cases[] = {
        {"whole pixels", {V2(4, 10)}},
        {"fractional position", {V2(3.37f, 41.71f)}},
        {"half pixels", {V2(7.5f, 70.5f)}},
        {"clipped", {V2(2.6f, 20.2f), nullptr, true, Rect(30.5f, 24.0f, 120.25f, 33.7f)}},
        {"rotated and magnified", {V2(), &rotated, false, Rect(), 1}},
        {"shrunk", {V2(), &shrunk}},
        {"moved and clipped", {V2(), &moved, true, Rect(20.0f, 10.5f, 100.0f, 80.0f)}},
        {"shrunk and clipped", {V2(), &shrunk, true, Rect(20.0f, 62.5f, 100.0f, 68.0f), 0, false}},
        {"rotated and clipped", {V2(), &rotated, true, Rect(40.0f, 20.0f, 200.0f, 60.0f), 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameFrames(*font, text, c.drawing);
    }
}

TEST_F(GlyphInk, LevelOfAnotherScaleDrawsTheSamePixels) {
    fontstest::DeviceEnvironment::get()->setWindowSize(512, 256);  // screen scale 2: the x2 image
    UIFont* font = bundledFont("title_fnt", "title_font.lua", {"title_font_x1_img", "title_font_x05_img", "title_font_x2_img"});
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->chooseLevel()->image, "title_font_x2_img");
    const TK::Matrix3 turned(0.9f, -0.3f, 0.0f, 0.3f, 0.9f, 0.0f, 10.2f, 70.9f, 1.0f);
    expectSameFrames(*font, u"Puzzle 7", Drawing{V2(5.25f, 12.8f)});
    expectSameFrames(*font, u"Puzzle 7", Drawing{V2(), &turned, false, Rect(), 1});
}

// Cells drawn at fractional places pick up the ink of the texels just outside them: a neighbour's
// edge column, and the far column of the image through repeat addressing. Cutting a cell down
// must keep those pixels, and a cell with no ink within reach is not drawn at all.
TEST_F(GlyphInk, InkReachingACellFromOutsideStaysDrawn) {
    const int width = 32, height = 12;
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    auto ink = [&](int x, int y) {
        uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
        p[0] = p[1] = p[2] = p[3] = 255;
    };
    for (int y = 2; y < 9; ++y) {
        ink(31, y);  // the image's last column: reaches 'a' (0..6) through repeat addressing
        ink(10, y);  // 'b' (8..14)
        ink(13, y);  // its last column reaches 'c' (14..20)
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(TK::ImageWriter::writePngRgba(pixels.data(), uint32_t(width), uint32_t(height), png));
    addFile("edge_img", "/fonts/edge_img.png", std::string(png.begin(), png.end()));
    addFile("edge_fnt", "/fonts/edge.lua",
            "Image = \"edge_img\"\n" +
                fontstest::glyphTable("CharList", {{'a', 0, 0, 6, 12}, {'b', 8, 0, 6, 12}, {'c', 14, 0, 6, 12},
                                                   {'d', 22, 0, 6, 12}}));
    UIFont* font = fonts().acquireFont("edge_fnt");
    ASSERT_NE(font, nullptr);
    font->setColor(TK::Color(255, 255, 255, 255));
    uploadImages(font);

    const TK::Matrix3 magnified(4.3f, 0.0f, 0.0f, 0.0f, 3.1f, 0.0f, 6.4f, 9.7f, 1.0f);
    expectSameFrames(*font, u"abcd", Drawing{V2(), &magnified});
    expectSameFrames(*font, u"abcd", Drawing{V2(20.4f, 30.6f)});

    // Off whole pixels, 'd' (22..28) has no ink within reach: no quad; 'a' and 'c' keep narrow
    // quads for their borrowed ink.
    auto glyphQuads = [&](V2 position) {
        quads().clear();
        drawFont(*font, u"abcd", Drawing{position});
        std::vector<fontstest::Quad> glyphs;
        for (const fontstest::Quad& q : quads())
            if (q.texture == font->chooseLevel()->sprite->getTexture(0))
                glyphs.push_back(q);
        return glyphs;
    };
    std::vector<fontstest::Quad> glyphs = glyphQuads(V2(10.5f, 10.25f));
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(glyphs[0].u0, 0.0f);
    EXPECT_FLOAT_EQ(glyphs[0].u1, 1.0f);
    EXPECT_FLOAT_EQ(glyphs[2].u0, 14.0f);
    EXPECT_FLOAT_EQ(glyphs[2].u1, 15.0f);
    // On whole pixels at one texel per pixel only a cell's own texels are read: 'b' alone, cut to
    // its ink without a margin.
    glyphs = glyphQuads(V2(10, 10));
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_FLOAT_EQ(glyphs[0].u0, 10.0f);
    EXPECT_FLOAT_EQ(glyphs[0].u1, 14.0f);
    EXPECT_FLOAT_EQ(glyphs[0].v0, 2.0f);
    EXPECT_FLOAT_EQ(glyphs[0].v1, 9.0f);
    EXPECT_FLOAT_EQ(glyphs[0].x0, 10.0f + 6.0f + 2.0f);
    expectSameFrames(*font, u"abcd", Drawing{V2(10, 10)});
}

// The rectangle the font says a text's drawing colours is the rectangle of the frame's coloured
// pixels: letters that reach below the line ("ag") and letters that do not ("aa", one line's
// height of empty room below them), a Cyrillic title, and a title the box wraps onto two centred
// lines off whole pixels (filtering may colour one pixel more at each side there). Spaces alone
// colour nothing.
TEST_F(GlyphInk, TextInkBoundsAreTheColouredPixelsOfItsDrawing) {
    UIFont* font = bundledFont("title_fnt", "title_font.lua", {"title_font_x1_img", "title_font_x05_img", "title_font_x2_img"});
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->chooseLevel()->image, "title_font_x1_img");
    struct Case {
        const char* name;
        std::u16string text;
        bool wrap;
        float width;
        int halign;
        float slack;
    };
    const Case cases[] = {
        {"aa", u"aa", false, 240, 0, 0.0f},
        {"ag", u"ag", false, 240, 0, 0.0f},
        {"Cyrillic", u"\u041C\u0438\u043D\u0443\u0441 \u0446\u0432\u0435\u0442", false, 240, 0, 0.0f},
        {"wrapped and centred", u"Colour drain", true, 101, 1, 1.0f},
    };
    const V2 at(6, 8);
    std::vector<Rect> inks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rect ink(-1, -1, -1, -1);
        ASSERT_TRUE(font->getTextInkBounds(at, c.text, c.wrap, c.width, 110, c.halign, 0, 0, 0, ink));
        inks.push_back(ink);
        device()->beginFrame();
        font->drawText(at, c.text, c.wrap, c.width, 110, c.halign, 0, 0, 0);
        const testsupport::Image frame = readFrame();
        device()->endFrame();
        int left = frame.width, top = frame.height, right = -1, bottom = -1;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (const uint8_t* p = frame.at(x, y); p[0] || p[1] || p[2]) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
        ASSERT_GE(right, 0) << "the text left no ink";
        EXPECT_NEAR(ink.left, float(left), c.slack);
        EXPECT_NEAR(ink.top, float(top), c.slack);
        EXPECT_NEAR(ink.right, float(right), c.slack);
        EXPECT_NEAR(ink.bottom, float(bottom), c.slack);
        if (HasFailure())
            testsupport::writePng(frame, testsupport::currentTestName() + "." + c.name);
    }
    // "g" reaches below the line, "a" does not; both stand on it.
    EXPECT_EQ(inks[0].top, inks[1].top);
    EXPECT_GT(inks[1].bottom, inks[0].bottom + 3.0f);
    // The wrapped title's two lines are drawn one below the other, narrower than the box.
    EXPECT_GT(inks[3].bottom - inks[3].top, 2.0f * (inks[0].bottom - inks[0].top));
    EXPECT_LT(inks[3].right - inks[3].left, 101.0f);

    Rect untouched(1, 2, 3, 4);
    EXPECT_FALSE(font->getTextInkBounds(at, u"   ", false, 240, 110, 0, 0, 0, 0, untouched));
    EXPECT_FALSE(font->getTextInkBounds(at, u"", false, 240, 110, 0, 0, 0, 0, untouched));
    EXPECT_EQ(untouched.left, 1.0f);
    EXPECT_EQ(untouched.bottom, 4.0f);
}

// A font whose image another font has already sent to the GPU reads the file again to find its
// ink, and is cut down all the same.
TEST_F(GlyphInk, ImageAlreadyUploadedIsReadAgain) {
    UIFont* first = bundledFont("font2_fnt", "font2.lua", {"font2_image"});
    ASSERT_NE(first, nullptr);
    addMediaFile("font2_copy_fnt", "/fonts/system_font.lua");  // the same image under another description
    UIFont* second = fonts().acquireFont("font2_copy_fnt");
    ASSERT_NE(second, nullptr);
    uploadImages(second);
    ASSERT_EQ(second->chooseLevel()->sprite->getTexture(0), first->chooseLevel()->sprite->getTexture(0));
    EXPECT_EQ(second->chooseLevel()->sprite->getTexture(0)->getImage(), nullptr);
    second->setColor(TK::Color(200, 255, 255, 255));
    expectSameFrames(*second, u"Label 0042", Drawing{V2(8.3f, 20.6f)});
}

}  // namespace
