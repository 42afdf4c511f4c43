// What a tool saves with --png (the tools' frame capture) is the frame the device drew: frames
// heavy enough to keep a software rasteriser busy, stretched onto a 1920 x 1080 window, saved at
// once from the frame target and from the window, one after another, each file decoded and
// compared with the picture drawn.
#include "RenderTestSupport.h"

#include <string>

#include "FrameCapture.h"
#include "support/Golden.h"
#include "support/TempDir.h"

using namespace rendertest;

namespace framecapturetest {

constexpr int kColumns = 8, kRows = 4;
constexpr int kDesignWidth = 1280, kDesignHeight = 720;

// The colour of a block of frame k: every block and every frame its own.
Rgba blockColour(int k, int bx, int by) {
    return {(bx * 32 + k * 40) & 255, (by * 64 + k * 20) & 255, ((bx + by) * 16 + k * 90) & 255, 255};
}

uint32_t argb(const Rgba& c) { return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b); }

class FrameCapture : public RenderDeviceTest {
protected:
    void SetUp() override {
        RenderDeviceTest::SetUp();
        setDesign(kDesignWidth, kDesignHeight);
        resizeWindow(1920, 1080);
    }
    // Many translucent full-frame quads (work for the rasteriser), then the blocks of frame k,
    // opaque, over all of it.
    void drawFrame(int k) {
        device()->beginFrame();
        auto veil = makeQuad(0, 0, kDesignWidth, kDesignHeight, 0x20FFFFFFu);
        for (int i = 0; i < 50; ++i) {
            device()->draw(veil.get());
            device()->flush();
        }
        const float w = float(kDesignWidth) / kColumns, h = float(kDesignHeight) / kRows;
        for (int by = 0; by < kRows; ++by)
            for (int bx = 0; bx < kColumns; ++bx) {
                auto block = makeQuad(bx * w, by * h, (bx + 1) * w, (by + 1) * h, argb(blockColour(k, bx, by)));
                device()->draw(block.get());
            }
        device()->endFrame();
    }
};

TEST_F(FrameCapture, SavedFramesAreTheFramesDrawn) {
    testsupport::TempDir out("frame_capture");
    ASSERT_TRUE(out.ok());
    const TK::GL::Framebuffer& target = device()->getFrameTarget();
    ASSERT_EQ(target.getWidth(), kDesignWidth);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        drawFrame(k);
        const std::string targetPath = out.file("target" + std::to_string(k) + ".png");
        const std::string windowPath = out.file("window" + std::to_string(k) + ".png");
        ASSERT_TRUE(toolsupport::writeTargetPng(target.getName(), target.getWidth(), target.getHeight(), targetPath));
        ASSERT_TRUE(toolsupport::writeWindowPng(windowPath, 1920, 1080));
        device()->present();
        Image saved, window;
        ASSERT_TRUE(testsupport::readPng(targetPath, saved)) << targetPath;
        ASSERT_TRUE(testsupport::readPng(windowPath, window)) << windowPath;
        ASSERT_EQ(saved.width, kDesignWidth);
        ASSERT_EQ(saved.height, kDesignHeight);
        ASSERT_EQ(window.width, 1920);
        ASSERT_EQ(window.height, 1080);
        // Every pixel of the frame target, and the middle of every block on the window.
        int wrong = 0;
        std::string first;
        for (int y = 0; y < saved.height; ++y)
            for (int x = 0; x < saved.width; ++x) {
                const Rgba e = blockColour(k, x * kColumns / kDesignWidth, y * kRows / kDesignHeight);
                const uint8_t* p = saved.at(x, y);
                if (p[0] != e.r || p[1] != e.g || p[2] != e.b) {
                    if (wrong++ == 0)
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        EXPECT_EQ(wrong, 0) << "pixels of the saved frame target unlike the frame drawn, first at " << first;
        for (int by = 0; by < kRows; ++by)
            for (int bx = 0; bx < kColumns; ++bx)
                EXPECT_TRUE(pixelNear(window, (2 * bx + 1) * 1920 / (2 * kColumns), (2 * by + 1) * 1080 / (2 * kRows),
                                      blockColour(k, bx, by), 0));
        if (wrong > 0)
            writePng(saved, testsupport::currentTestName());
    }
}

}  // namespace framecapturetest
