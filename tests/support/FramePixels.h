#pragma once
// Pixels read back from a GL framebuffer, a pixel check that writes the whole picture as PNG
// (<build>/test-output/<suite>.<test>.png) when it fails, and the rectangle where two drawings of
// one moment differ.
#include <gtest/gtest.h>

#include <cstddef>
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

// A rectangle of an image in pixels, its edges included; empty when right < left.
struct DrawnRect {
    int left = 0, top = 0, right = -1, bottom = -1;

    bool empty() const { return right < left; }
    bool meets(const DrawnRect& o) const {
        return !empty() && !o.empty() && left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
    // Whether the other one lies wholly inside this one.
    bool holds(const DrawnRect& o) const {
        return !empty() && !o.empty() && left <= o.left && o.right <= right && top <= o.top && o.bottom <= bottom;
    }
    std::string text() const;
};

inline int widthOf(const DrawnRect& r) { return r.right - r.left + 1; }
inline int heightOf(const DrawnRect& r) { return r.bottom - r.top + 1; }

// Reads the pixels of `area` (its part inside the framebuffer) of a framebuffer whose rows are
// top-down (an off-screen target) into an image of width x height, whose other pixels are 0.
Image readFramebuffer(unsigned int framebuffer, int width, int height, const DrawnRect& area);

// Whether the inner rectangle lies inside the outer one with at least `margin` pixels between each
// pair of edges; the failure names the edges that come closer.
::testing::AssertionResult holdsWithMargin(const DrawnRect& outer, const DrawnRect& inner, int margin);

// Whether the inner rectangle's middle lies within `tolerance` pixels of the outer one's middle,
// across when `across` is set and down when `down` is set; the failure says by how much it is off.
::testing::AssertionResult middleNear(const DrawnRect& outer, const DrawnRect& inner, bool across, bool down,
                                      int tolerance);

// The indices of the areas in groups whose areas do not meet one another, each area in the first
// group it fits (a group's parts can be hidden together and read back from one frame).
std::vector<std::vector<size_t>> groupsApart(const std::vector<DrawnRect>& areas);

// Whether the pixel (x, y) of the two images (of one size) differs by more than `threshold`, the
// sum of the differences of red, green and blue.
bool differsAt(const Image& a, const Image& b, int x, int y, int threshold = 12);

// The smallest rectangle holding every pixel where the two images (of one size) differ by more
// than `threshold` (as differsAt); empty where they do not.
DrawnRect differingRect(const Image& a, const Image& b, int threshold = 12);
// The same, looking only at the pixels inside `within`.
DrawnRect differingRect(const Image& a, const Image& b, const DrawnRect& within, int threshold = 12);

// The pixels where two images of one size differ, as differingRect finds them: their box and
// each of them, so that two parts' pixels can be told apart where their boxes meet.
struct DifferingPixels {
    DrawnRect box;
    std::vector<bool> pixels;  // by y * width + x of the images
    int width = 0;
    bool at(int x, int y) const { return !pixels.empty() && pixels[size_t(y) * width + x]; }
};
DifferingPixels differingPixels(const Image& a, const Image& b, const DrawnRect& within, int threshold = 12);

}  // namespace testsupport
