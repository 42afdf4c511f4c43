/*
 * Prepares and clears the device state that font tests share, and writes the atlases and glyph
 * tables their fonts load. The device outlives the tests, so TearDown undoes what SetUp and the
 * test body changed on it.
 */
#include "FontsTestSupport.h"

#include <fstream>
#include <sstream>

namespace fontstest {

void FontTest::SetUp() {
    DeviceEnvironment* env = DeviceEnvironment::get();
    ASSERT_NE(env, nullptr);
    env->setWindowSize(kWidth, kHeight);
    TK::RenderSystem::setDrawObserver(&QuadRecorder::observe, &mRecorder);
}

void FontTest::TearDown() {
    // The observer points into this fixture's mRecorder, so it must be detached before the fixture
    // is destroyed.
    TK::RenderSystem::setDrawObserver(nullptr, nullptr);
    DeviceEnvironment* env = DeviceEnvironment::get();
    testsupport::closeTestFrame(env->device());
    // Users go before what they use: fonts hold sprites, and sprites hold textures.
    mFonts.reset();
    mFastSprites.reset();
    mSprites.reset();
    mTextures.reset();
    env->setWindowSize(kWidth, kHeight);
    env->setLanguage("en");
}

void FontTest::addAtlas(const std::string& name, int width, int height, uint32_t rgba) {
    // Colour bytes run from red in the top byte to alpha in the lowest, so 0xFF0000FF gives opaque
    // red.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t p = 0; p < pixels.size(); p += 4) {
        pixels[p] = uint8_t(rgba >> 24);
        pixels[p + 1] = uint8_t(rgba >> 16);
        pixels[p + 2] = uint8_t(rgba >> 8);
        pixels[p + 3] = uint8_t(rgba);
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(TK::ImageWriter::writePngRgba(pixels.data(), uint32_t(width), uint32_t(height), png));
    addFile(name, "/fonts/" + name + ".png", std::string(png.begin(), png.end()));
}

std::string glyphTable(const std::string& key, const std::vector<GlyphSpec>& glyphs) {
    std::ostringstream text;
    text << key << " = {\n";
    for (const GlyphSpec& g : glyphs)
        text << "  { " << g.code << ", " << g.x << ", " << g.y << ", " << g.w << ", " << g.h << " },\n";
    text << "}\n";
    return text.str();
}

}  // namespace fontstest

namespace {
// The device lives for the whole program.
::testing::Environment* const gDeviceEnvironment =
    testsupport::registerDeviceEnvironment(fontstest::kWidth, fontstest::kHeight, "font test");
}  // namespace
