#pragma once
// Pixels read back from a GL framebuffer, and a pixel check that writes the whole picture as PNG
// (<build>/test-output/<suite>.<test>.png) when it fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top-down
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Reads width x height pixels of a framebuffer (its GL name; 0: the window's back buffer) through
// the device layer's read-back, which finishes the drawing first. Rows come out top-down: pass
// bottomUp for a framebuffer that stores them the other way. The read binding is restored
// afterwards.
Image readFramebuffer(unsigned int framebuffer, int width, int height, bool bottomUp);

// Writes an image as <build>/test-output/<name>.png; returns the path.
std::string writePng(const Image& image, const std::string& name);

// "<suite>.<test>" of the running test, fit for a file name.
std::string currentTestName(const std::string& fallback = "frame");

// An expected colour; a channel below 0 is not checked.
struct Rgba {
    int r, g, b, a;
};

// Checks one pixel within tolerance per channel; on failure the image goes to a PNG named after
// the test.
::testing::AssertionResult pixelNear(const Image& image, int x, int y, Rgba e, int tolerance = 2);

}  // namespace testsupport
