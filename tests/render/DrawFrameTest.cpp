// Draw frames: what is drawn while a frame is pushed lands where the frame maps it and as strong
// as its alpha says; frames pushed over one another compose; after the pop, and under the
// identity, drawing is as it is without a frame. Each case reads the pixels back.
#include "RenderTestSupport.h"

using namespace rendertest;

namespace {

class DrawFrames : public RenderDeviceTest {
protected:
    void SetUp() override {
        RenderDeviceTest::SetUp();
        device()->setClearColor(TK::Color(0, 0, 0, 255));
        device()->beginFrame();
    }
    void TearDown() override {
        while (device()->getDrawFrame().matrix != TK::Matrix3() || device()->getDrawFrame().alpha != 1.0f)
            device()->popDrawFrame();
        RenderDeviceTest::TearDown();
    }
    static TK::DrawFrame frameOf(const TK::Matrix3& matrix, float alpha) {
        TK::DrawFrame frame;
        frame.matrix = matrix;
        frame.alpha = alpha;
        return frame;
    }
};

}  // namespace

TEST_F(DrawFrames, AQuadDrawnInAFrameLandsWhereTheFrameMapsItAtItsAlpha) {
    auto quad = makeQuad(0, 0, 32, 32, 0xFFFFFFFFu);
    // Halved, then moved to (64, 16): the quad covers 64..80 x 16..32 at half strength.
    device()->pushDrawFrame(frameOf(TK::Matrix3::makeScale(0.5f, 0.5f) * TK::Matrix3::makeTranslation(64, 16), 0.5f));
    device()->draw(quad.get());
    device()->popDrawFrame();
    auto after = makeQuad(96, 40, 128, 64, 0xFFFFFFFFu);
    device()->draw(after.get());
    device()->flush();
    const Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 72, 24, {128, 128, 128, 255}));
    EXPECT_TRUE(pixelNear(frame, 16, 16, {0, 0, 0, 255}, 0)) << "nothing at the quad's own place";
    EXPECT_TRUE(pixelNear(frame, 84, 24, {0, 0, 0, 255}, 0)) << "nothing past the mapped edge";
    EXPECT_TRUE(pixelNear(frame, 110, 50, {255, 255, 255, 255}, 0)) << "full strength after the pop";
}

TEST_F(DrawFrames, FramesPushedOverOneAnotherComposeTheNewOneFirst) {
    auto quad = makeQuad(0, 0, 8, 8, 0xFFFFFFFFu);
    device()->pushDrawFrame(frameOf(TK::Matrix3::makeTranslation(10, 20), 0.5f));
    device()->pushDrawFrame(frameOf(TK::Matrix3::makeScale(2.0f, 2.0f), 0.5f));
    // Doubled, then moved: 10..26 x 20..36, at a quarter of its strength.
    device()->draw(quad.get());
    device()->popDrawFrame();
    // The outer frame alone: 10..18 x 20..28 again at half strength, over the first.
    auto second = makeQuad(40, 0, 48, 8, 0xFFFFFFFFu);
    device()->draw(second.get());
    device()->popDrawFrame();
    device()->flush();
    const Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 24, 34, {64, 64, 64, 255}));
    EXPECT_TRUE(pixelNear(frame, 8, 8, {0, 0, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(frame, 54, 24, {128, 128, 128, 255}));
    EXPECT_TRUE(device()->getDrawFrame().isIdentity()) << "every push taken off";
}

TEST_F(DrawFrames, TheIdentityFrameDrawsTheSamePixelsAsNoFrame) {
    std::vector<uint8_t> texels;
    for (int i = 0; i < 16 * 16; ++i)
        texels.insert(texels.end(), {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i % 16 * 16), uint8_t(i % 3 ? 255 : 90)});
    TestTexture texture(16, 16, texels);
    auto quad = makeQuad(5, 7, 21, 23, 0xC0FFFFFFu, &texture.texture);
    device()->draw(quad.get());
    device()->flush();
    const Image plain = readFrame();
    device()->beginFrame();
    device()->pushDrawFrame(TK::DrawFrame());
    device()->draw(quad.get());
    device()->popDrawFrame();
    device()->flush();
    const Image framed = readFrame();
    EXPECT_EQ(plain.rgba, framed.rgba);
}
