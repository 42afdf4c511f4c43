// The frames read back (the tools' capture behind --png, the tests' own read): what a tool saves
// is the frame the device drew, and every read waits for the drawing queued before it.
//
// Frames heavy enough to keep a software rasteriser busy, stretched onto a 1920 x 1080 window, are
// saved at once from the frame target and from the window, one after another, each file decoded
// and compared with the picture drawn: that shows the files hold the frames (size, rows' order,
// colours). It does not show the wait: a read that does not wait for a draw still writing a
// target which a later draw only samples is a race of the rasteriser's threads, which seldom
// loses (the pictures came out right with the wait taken out, eight runs in eight). The wait is
// shown by the order of the GL calls, which a shim over them records.
#include "RenderTestSupport.h"

#include <string>

#include "FrameCapture.h"
#include "GLCallLog.h"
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

TEST_F(FrameCapture, EveryReadBackWaitsForTheDrawingQueuedBeforeIt) {
    testsupport::TempDir out("frame_capture_order");
    ASSERT_TRUE(out.ok());
    const TK::GL::Framebuffer& target = device()->getFrameTarget();
    GLCallLog log;
    ASSERT_TRUE(log.installed()) << "the driver did not give every entry point the log takes over";
    // Each read right after a frame's drawing: the tools' capture of the frame target, then of the
    // window, then the tests' own read of the frame target.
    drawFrame(0);
    ASSERT_TRUE(toolsupport::writeTargetPng(target.getName(), target.getWidth(), target.getHeight(),
                                            out.file("target.png")));
    drawFrame(1);
    ASSERT_TRUE(toolsupport::writeWindowPng(out.file("window.png"), 1920, 1080));
    drawFrame(2);
    const Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 10, 10, blockColour(2, 0, 0), 0));

    EXPECT_GT(log.count(GLCallLog::Call::Draw), 0) << log.order();
    EXPECT_EQ(log.count(GLCallLog::Call::Read), 3) << log.order();
    EXPECT_EQ(log.unwaitedReads(), 0) << log.order();
}

}  // namespace framecapturetest
