// A font shared by a loading job and the main thread: the job makes the font and measures the ink
// of its texts while the main thread sends new textures to the GPU (which frees their decoded
// pixels) and draws with the same font across changes of the screen scale. The threads run
// against each other for real; a font that lets them race crashes here, finds a wrong ink or
// leaves a stray sprite behind.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "FontsTestSupport.h"
#include "ImageWriter.h"
#include "ui/UIFont.h"

using fontstest::GlyphSpec;
using TK::Rect;
using V2 = TK::Vector2<float>;

namespace {

// A transparent image with an opaque white block.
struct InkedImage {
    int width, height;
    int inkX, inkY, inkWidth, inkHeight;
};

class FontThreads : public fontstest::FontTest {
protected:
    // The image as a PNG file of the content: a 1-bit palette (transparent, opaque white), which
    // is small to write and to read however large the image.
    void addInkedImage(const std::string& name, const InkedImage& image) {
        TK::ImageWriter::PngDescription description;
        description.width = uint32_t(image.width);
        description.height = uint32_t(image.height);
        description.colorType = 3;  // PNG_COLOR_TYPE_PALETTE
        description.bitDepth = 1;
        description.palette = {0, 0, 0, 255, 255, 255};
        description.trns = {0, 255};
        const size_t rowBytes = (size_t(image.width) + 7) / 8;
        std::vector<uint8_t> rows(rowBytes * size_t(image.height), 0);
        for (int y = image.inkY; y < image.inkY + image.inkHeight; ++y)
            for (int x = image.inkX; x < image.inkX + image.inkWidth; ++x)
                rows[size_t(y) * rowBytes + size_t(x) / 8] |= uint8_t(0x80u >> (x % 8));
        std::vector<uint8_t> png;
        ASSERT_TRUE(TK::ImageWriter::writePng(description, rows, png));
        addFile(name, "/fonts/" + name + ".png", std::string(png.begin(), png.end()));
    }
};

// A font made on a loading job finds its ink in the image while the main thread sends textures to
// the GPU, which frees a texture's decoded pixels as soon as it is uploaded. The image is large
// enough for its pixels to be mapped apart and unmapped when freed, and several glyph cells cover
// all of it, so that finding the ink lasts well beyond the upload.
TEST_F(FontThreads, FontMadeOnAJobFindsItsInkWhileTheMainThreadUploads) {
    const InkedImage image{4096, 2304, 1500, 700, 30, 40};
    addInkedImage("vast_img", image);
    std::vector<GlyphSpec> glyphs;
    for (char c = 'a'; c <= 'h'; ++c)
        glyphs.push_back({uint32_t(c), 0, 0, float(image.width), float(image.height)});
    addFile("vast_fnt", "/fonts/vast.lua", "Image = \"vast_img\"\n" + fontstest::glyphTable("CharList", glyphs));

    std::atomic<bool> over{false};
    bool made = false, inked = false;
    Rect ink;
    std::thread job([&] {
        UIFont* font = fonts().acquireFont("vast_fnt");
        made = font != nullptr;
        if (font)
            inked = font->getTextInkBounds(V2(0, 0), u"b", false, 8192, 4096, 0, 0, 0, 0, ink);
        fonts().releaseFont(font);
        over = true;
    });
    while (!over)
        mTextures->update();
    job.join();
    mTextures->update();
    ASSERT_TRUE(made);
    ASSERT_TRUE(inked);
    EXPECT_EQ(ink.left, float(image.inkX));
    EXPECT_EQ(ink.top, float(image.inkY));
    EXPECT_EQ(ink.right, float(image.inkX + image.inkWidth));
    EXPECT_EQ(ink.bottom, float(image.inkY + image.inkHeight));
    EXPECT_EQ(mFastSprites->getSpriteCount(), 0u);
}

// After each change of the screen scale (between 1 and 2) a loading job measures the ink of a text
// while the main thread draws the text with the same font: the level of the new scale is set up by
// whichever thread comes first, and the other uses it. The ink, in layout units, is the same at
// both levels, and the font keeps one sprite: the chosen level's.
TEST_F(FontThreads, InkMeasuredOnAJobWhileTheMainThreadDrawsAfterScaleChanges) {
    addInkedImage("pair_x1_img", {64, 32, 10, 6, 8, 12});
    addInkedImage("pair_x2_img", {128, 64, 20, 12, 16, 24});
    addFile("pair_fnt", "/fonts/pair.lua",
            "Image = \"pair_x1_img\"\nMIP0Scale = 1\nMIP1 = \"pair_x2_img\"\nMIP1Scale = 2\n" +
                fontstest::glyphTable("CharList", {{'a', 0, 0, 32, 32}, {'b', 32, 0, 32, 32}}) +
                fontstest::glyphTable("CharList1", {{'a', 0, 0, 64, 64}, {'b', 64, 0, 64, 64}}));
    UIFont* font = fonts().acquireFont("pair_fnt");
    ASSERT_NE(font, nullptr);
    font->setColor(TK::Color(255, 255, 255, 255));
    mTextures->update();
    ASSERT_EQ(mFastSprites->getSpriteCount(), 1u);

    fontstest::DeviceEnvironment* env = fontstest::DeviceEnvironment::get();
    TK::RenderSystem* device = env->device();
    const Rect expected(10, 6, 18, 18);
    constexpr int kRounds = 300;
    // The job measures in round n once the main thread has set the scale of round n.
    std::atomic<int> started{0}, finished{0}, wrong{0};
    std::thread job([&] {
        for (int round = 1; round <= kRounds; ++round) {
            while (started < round)
                std::this_thread::yield();
            for (int i = 0; i < 4; ++i) {
                Rect ink;
                const bool inked = font->getTextInkBounds(V2(0, 0), u"ab", false, 200, 100, 0, 0, 0, 0, ink);
                if (!inked || ink.left != expected.left || ink.top != expected.top || ink.right != expected.right ||
                    ink.bottom != expected.bottom)
                    ++wrong;
            }
            finished = round;
        }
    });
    for (int round = 1; round <= kRounds; ++round) {
        const int scale = round % 2 == 0 ? 1 : 2;
        env->setWindowSize(scale * fontstest::kWidth, scale * fontstest::kHeight);
        started = round;
        device->beginFrame();
        font->drawText(V2(3, 4), u"abba", false, 200, 100, 0, 0, 0, 0);
        device->endFrame();
        while (finished < round)
            std::this_thread::yield();
        mTextures->update();
    }
    job.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(mFastSprites->getSpriteCount(), 1u);
    fonts().releaseFont(font);
    EXPECT_EQ(mFastSprites->getSpriteCount(), 0u);
}

}  // namespace
