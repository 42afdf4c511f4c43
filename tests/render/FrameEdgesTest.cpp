// The frame put on a screen that is not a whole multiple of the design: a 1280 x 720 design full
// screen on 1366 x 768 is drawn 1365.33 pixels wide at an offset of 0.33, so every window pixel is
// filtered from the frame's texels around it. The outermost pixels must show the frame's own edge,
// never the opposite side of the picture, on the plain way to the window and through the
// distortion pass. The window is read back.
#include "RenderTestSupport.h"

#include <cstdlib>
#include <string>

#include "ShaderProgram.h"

using namespace rendertest;

namespace frameedgestest {

const uint32_t BLUE = 0xFF0000FFu;
const uint32_t YELLOW = 0xFFFFFF00u;
const uint32_t RED = 0xFFFF0000u;
const uint32_t GREEN = 0xFF00FF00u;
// A normal that moves the distortion's read by 0.0747 of the width to the right.
const uint32_t SHIFT_RIGHT = 0xFFFE7FFFu;

class FrameEdges : public RenderDeviceTest {
protected:
    void SetUp() override {
        RenderDeviceTest::SetUp();
        setDesign(1280, 720);
        resizeWindow(1366, 768);
    }
    void draw(float x0, float y0, float x1, float y1, uint32_t argb) {
        auto quad = makeQuad(x0, y0, x1, y1, argb);
        device()->draw(quad.get());
        device()->flush();
    }
    static bool sameColour(const uint8_t* a, const uint8_t* b) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[c] - b[c]) > 2)
                return false;
        return true;
    }
    static std::string colour(const uint8_t* p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
    // Counts the window's edge pixels (outermost column or row) whose colour differs from their
    // inner neighbour's, and says where the first one is.
    static int edgesUnlikeNeighbours(const Image& window, std::string* first) {
        int unlike = 0;
        auto compare = [&](int x, int y, int nx, int ny) {
            if (sameColour(window.at(x, y), window.at(nx, ny)))
                return;
            if (unlike++ == 0)
                *first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + colour(window.at(x, y)) +
                         ", its neighbour " + colour(window.at(nx, ny));
        };
        const int w = window.width, h = window.height;
        for (int y = 0; y < h; ++y) {
            compare(0, y, 1, y);
            compare(w - 1, y, w - 2, y);
        }
        for (int x = 0; x < w; ++x) {
            compare(x, 0, x, 1);
            compare(x, h - 1, x, h - 2);
        }
        return unlike;
    }
};

TEST_F(FrameEdges, TheWindowsEdgesShowTheFramesOwnEdges) {
    // A quarter of each colour: each edge of the window lies against two others across the frame.
    device()->beginFrame();
    draw(0, 0, 640, 360, BLUE);
    draw(640, 0, 1280, 360, YELLOW);
    draw(0, 360, 640, 720, RED);
    draw(640, 360, 1280, 720, GREEN);
    device()->endFrame();
    const Image window = readBackBuffer();
    ASSERT_EQ(window.width, 1366);
    ASSERT_EQ(window.height, 768);
    std::string first;
    EXPECT_EQ(edgesUnlikeNeighbours(window, &first), 0) << "first at " << first;
    EXPECT_TRUE(pixelNear(window, 0, 0, {0, 0, 255, -1}));
    EXPECT_TRUE(pixelNear(window, 1365, 0, {255, 255, 0, -1}));
    EXPECT_TRUE(pixelNear(window, 0, 767, {255, 0, 0, -1}));
    EXPECT_TRUE(pixelNear(window, 1365, 767, {0, 255, 0, -1}));
    if (HasFailure())
        writePng(window, testsupport::currentTestName());
    device()->present();
}

TEST_F(FrameEdges, TheDistortionPassReadsNothingFromTheOppositeEdge) {
    ASSERT_TRUE(device()->isNormalMapPassAvailable());
    ASSERT_TRUE(device()->getDistortionProgram() && device()->getDistortionProgram()->isReady());
    // A blue strip along the left edge, a yellow one along the right, red between. The normal map
    // is flat on the left half and moves the read to the right on the right half, which reads
    // past the right edge near it.
    device()->beginFrame();
    draw(0, 0, 1280, 720, RED);
    draw(0, 0, 16, 720, BLUE);
    draw(1264, 0, 1280, 720, YELLOW);
    device()->beginNormalMapPass();
    draw(640, 0, 1280, 720, SHIFT_RIGHT);
    device()->endNormalMapPass();
    device()->endFrame();
    const Image window = readBackBuffer();
    ASSERT_EQ(window.width, 1366);
    // The flat left edge shows the blue strip unmoved; reads past the right edge stay on the
    // yellow strip.
    for (int y : {0, 384, 767}) {
        SCOPED_TRACE("row " + std::to_string(y));
        for (int x : {0, 1, 8})
            EXPECT_TRUE(pixelNear(window, x, y, {0, 0, 255, -1})) << "column " << x;
        for (int x : {1300, 1364, 1365})
            EXPECT_TRUE(pixelNear(window, x, y, {255, 255, 0, -1})) << "column " << x;
    }
    std::string first;
    EXPECT_EQ(edgesUnlikeNeighbours(window, &first), 0) << "first at " << first;
    if (HasFailure())
        writePng(window, testsupport::currentTestName());
    device()->present();
}

}  // namespace frameedgestest
