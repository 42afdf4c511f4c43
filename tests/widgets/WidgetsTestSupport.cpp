/*
 * Carries the fixture's longer steps: opening and closing the UI around each test, making content
 * and loading widget trees. Images are built as pixels in memory, encoded as PNG and added under a
 * key, and Lua text then refers to them by that key. Trees come from Lua text added the same way.
 * The render device is registered during static initialization, before any SetUp asks for it.
 */
#include "WidgetsTestSupport.h"

#include <sstream>
#include <vector>

#include "ImageWriter.h"
#include "MainWindow.h"
#include "platform/Events.h"
#include "WidgetLua.h"

namespace widgetstest {

void WidgetTest::windowEvent(uint8_t kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    TK::shell::dispatchEvent(TK::platform::translateEvent(event));
}

void WidgetTest::SetUp() {
    // A failed assertion leaves SetUp here, so no UI is opened without a device.
    ASSERT_NE(DeviceEnvironment::get(), nullptr);
    openUI();
    // Labels without a font of their own take the system font.
    addMediaFile("system_font_fnt", "/fonts/system_font.lua");
    addMediaFile("font2_image", "/fonts/font2_image.png");
}

void WidgetTest::TearDown() {
    // The test frame is closed while the UI still exists.
    testsupport::closeTestFrame(device());
    closeUI();
}

void WidgetTest::addAtlas() {
    const int size = 64;
    std::vector<uint8_t> pixels(size_t(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = size / 2; x < size; ++x) {
            // The pixels start as opaque white; clearing green and blue from column 32 on leaves
            // red with alpha 255.
            uint8_t* p = &pixels[(size_t(y) * size + x) * 4];
            p[1] = p[2] = 0;
        }
    std::vector<uint8_t> png;
    ASSERT_TRUE(TK::ImageWriter::writePngRgba(pixels.data(), size, size, png));
    addFile("test_atlas", "/sprites/test_atlas.png", std::string(png.begin(), png.end()));
}

void WidgetTest::addBlockFont() {
    std::vector<uint8_t> pixels(size_t(16) * 32 * 4, 255);
    std::vector<uint8_t> png;
    ASSERT_TRUE(TK::ImageWriter::writePngRgba(pixels.data(), 16, 32, png));
    addFile("block_img", "/fonts/block.png", std::string(png.begin(), png.end()));
    std::ostringstream lua;
    lua << "Image = \"block_img\"\nCharList = {\n";
    // Codes 32 to 126 share one rectangle, so a text's width is 10 times its length.
    for (int c = 32; c < 127; ++c)
        lua << "  { " << c << ", 0, 0, 10, 20 },\n";
    lua << "}\n";
    addFile("block_fnt", "/fonts/block.lua", lua.str());
}

TK::UIWidget* WidgetTest::load(const std::string& lua, const char* table) {
    addFile("test_ui", "/ui/test_ui.lua", lua);
    return mUi->loadUI("test_ui", table);
}

TK::UIWidget* WidgetTest::loadWindow(const std::string& id, bool modal, const std::string& children) {
    // A key made from the id keeps this window's file apart from "test_ui" and from windows with
    // other ids.
    const std::string key = id + "_ui";
    addFile(key, "/ui/" + key + ".lua",
            "Window = { id = \"" + id + "\", class = \"UIWidget\", modal = " + (modal ? "1" : "0") +
                ", customClientRect = {0, 0, 320, 240}, " + states(id) + ", initialState = \"onIdle\", childs = {\n" +
                children + "\n} }\n");
    return mUi->loadUI(key, "Window");
}

// The cover gets a frame before the press so that it is there to take it. No release is scripted,
// so the button is still down on return.
void WidgetTest::holdAPressAWindowAboveTook() {
    move(110, 110);
    frame();
    TK::UIWidget* over = loadWindow("cover", true);
    ASSERT_NE(over, nullptr);
    frame();
    press();
    frames(3);
    over->hideForcibly();
    frames(3);
}

}  // namespace widgetstest

namespace {
::testing::Environment* const gDeviceEnvironment =
    testsupport::registerDeviceEnvironment(widgetstest::kWidth, widgetstest::kHeight, "widget test");
}  // namespace
