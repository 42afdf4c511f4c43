// The ui_view tool over the bundled demo description: the scripted input drives the popup and
// the boxes, and the saved frames show it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Image.h"
#include "PngImage.h"
#include "support/TempDir.h"

namespace {

std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    if (status != 0)
        output += "\nexit status " + std::to_string(status);
    return output;
}

struct Frame {
    TK::PngImage image;
    bool ok = false;
    // Whether the pixel's red, green and blue are within 2 of the expected ones.
    ::testing::AssertionResult near(int x, int y, int r, int g, int b) const {
        const uint8_t* p = image.getData() + size_t(y) * image.getPitch() + size_t(x) * 4;
        if (std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << ","
                                             << int(p[1]) << "," << int(p[2]) << ", expected " << r << "," << g
                                             << "," << b;
    }
};

Frame readFrame(const std::filesystem::path& path) {
    Frame frame;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TK::MemorySource source(bytes.data(), bytes.size());
    frame.ok = !bytes.empty() && frame.image.loadFrom(source, path.string()) == 0;
    return frame;
}

TEST(UiViewTest, ScriptedInputDrivesTheDemoScreen) {
    testsupport::TempDir out("ui_view");
    const std::string output = run(std::string(PELLORAN_BINARY_DIR) + "/tools/ui_view --input " +
                                   PELLORAN_SOURCE_DIR + "/tools/ui_view/demo_input.txt --out " + out.path().string() +
                                   " ui_demo_ui DemoScreen DemoPopup 2>&1");
    const char* expected[] = {
        "frame 20 popup_modal: demoScreen=onIdle demoPopup=onIdle boxRed=onIdle boxGreen=onIdle boxBlue=onIdle",
        "frame 45 popup_hidden: demoScreen=onIdle demoPopup=onHide(hidden) boxRed=onIdle boxGreen=onSelect",
        "frame 70 red_selected: demoScreen=onIdle demoPopup=onHide(hidden) boxRed=onSelect boxGreen=onIdle",
        ("frame 90 blue_selected: demoScreen=onIdle demoPopup=onHide(hidden) boxRed=onIdle boxGreen=onIdle "
         "boxBlue=onSelect"),
    };
    for (const char* line : expected)
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n--- output:\n" << output;

    const Frame modal = readFrame(out.path() / "popup_modal.png");
    const Frame hidden = readFrame(out.path() / "popup_hidden.png");
    const Frame red = readFrame(out.path() / "red_selected.png");
    ASSERT_TRUE(modal.ok && hidden.ok && red.ok) << output;
    ASSERT_EQ(modal.image.getWidth(), 1280u);
    // The popup is drawn in yellow until the click outside fades it out over the background.
    EXPECT_TRUE(modal.near(640, 140, 240, 200, 60));
    EXPECT_TRUE(hidden.near(640, 140, 40, 40, 48));
    // The red box is drawn at 0.6 over the background, fully and 12 pixels higher under the pointer.
    EXPECT_TRUE(modal.near(240, 340, 148, 52, 49));
    EXPECT_TRUE(red.near(240, 340, 220, 60, 50));
    EXPECT_TRUE(red.near(240, 252, 220, 60, 50));
    EXPECT_TRUE(modal.near(240, 252, 40, 40, 48));
}

}  // namespace
