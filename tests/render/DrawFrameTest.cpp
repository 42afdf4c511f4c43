// Draw frames: what is drawn inside a frame's scope lands where the frame maps it and as strong
// as its alpha says; scopes inside one another compose; after the scope, and under the identity,
// drawing is as it is without a frame. A frame left in force at a frame's start is dropped and
// logged once; a widget's child is drawn in the frame its component gives. Each case reads the
// pixels back.
#include "RenderTestSupport.h"

#include <optional>

#include "support/LogCapture.h"
#include "ui/UIComponent.h"
#include "ui/UIWidget.h"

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
        EXPECT_EQ(device()->getDrawFrameDepth(), 0u) << "every scope has ended";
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
    {
        // Halved, then moved to (64, 16): the quad covers 64..80 x 16..32 at half strength.
        const TK::DrawFrameScope frame(
            device(), frameOf(TK::Matrix3::makeScale(0.5f, 0.5f) * TK::Matrix3::makeTranslation(64, 16), 0.5f));
        device()->draw(quad.get());
    }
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
    auto second = makeQuad(40, 0, 48, 8, 0xFFFFFFFFu);
    {
        const TK::DrawFrameScope outer(device(), frameOf(TK::Matrix3::makeTranslation(10, 20), 0.5f));
        {
            const TK::DrawFrameScope inner(device(), frameOf(TK::Matrix3::makeScale(2.0f, 2.0f), 0.5f));
            EXPECT_EQ(device()->getDrawFrameDepth(), 2u);
            // Doubled, then moved: 10..26 x 20..36, at a quarter of its strength.
            device()->draw(quad.get());
        }
        // The outer frame alone: 10..18 x 20..28 again at half strength, over the first.
        EXPECT_EQ(device()->getDrawFrameDepth(), 1u);
        device()->draw(second.get());
    }
    device()->flush();
    const Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 24, 34, {64, 64, 64, 255}));
    EXPECT_TRUE(pixelNear(frame, 8, 8, {0, 0, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(frame, 54, 24, {128, 128, 128, 255}));
    EXPECT_TRUE(device()->getDrawFrame().isIdentity()) << "every frame taken off";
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
    {
        const TK::DrawFrameScope frame(device(), TK::DrawFrame());
        device()->draw(quad.get());
    }
    device()->flush();
    const Image framed = readFrame();
    EXPECT_EQ(plain.rgba, framed.rgba);
}

// A scope that outlives the drawing it was made for (kept past the frame's end) leaves a frame in
// force: the next frame starts without it, as drawn without a frame, and says so once, however
// many frames find one; the late scope's end takes nothing off the frames in force then.
TEST_F(DrawFrames, AFrameStartsWithoutTheFramesLeftInForceAndSaysSoOnce) {
    testsupport::LogScope log;
    auto quad = makeQuad(0, 0, 16, 16, 0xFFFFFFFFu);
    const TK::DrawFrame away = frameOf(TK::Matrix3::makeTranslation(64, 32), 0.5f);
    std::optional<TK::DrawFrameScope> late(std::in_place, device(), away);
    device()->flush();
    device()->beginFrame();
    EXPECT_EQ(device()->getDrawFrameDepth(), 0u);
    device()->draw(quad.get());
    device()->flush();
    Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 8, 8, {255, 255, 255, 255}, 0)) << "drawn where it is, at full strength";
    EXPECT_TRUE(pixelNear(frame, 72, 40, {0, 0, 0, 255}, 0));
    {
        const TK::DrawFrameScope now(device(), frameOf(TK::Matrix3::makeTranslation(32, 0), 1.0f));
        late.reset();
        EXPECT_EQ(device()->getDrawFrameDepth(), 1u) << "the late scope leaves the frame in force now";
        device()->draw(quad.get());
        std::optional<TK::DrawFrameScope> again(std::in_place, device(), away);
        device()->flush();
        device()->beginFrame();
        again.reset();
    }
    EXPECT_EQ(device()->getDrawFrameDepth(), 0u);
    EXPECT_EQ(log.lines->count("draw frame(s) still in force at a frame's start"), 1) << "logged the first time only";
}

// A widget draws each child in the frame its components give that child, for the child's drawing
// only: the component's frame moves and fades the framed child (and what lies below it), a
// sibling it leaves as it is draws as it is, and no frame stays in force after the tree.
TEST_F(DrawFrames, AWidgetDrawsEachChildInTheFrameItsComponentsGive) {
    struct QuadWidget : TK::UIWidget {
        std::unique_ptr<TK::RenderData> quad;
        QuadWidget(const std::string& name, int left, int top)
            : TK::UIWidget(name, nullptr), quad(makeQuad(left, top, left + 8, top + 8, 0xFFFFFFFFu)) {
            setTransparency(1.0f);
        }
        void render() override { TK::RenderSystem::getInstance()->draw(quad.get()); }
    };
    struct Framer : TK::UIComponent {
        std::string framed;
        TK::DrawFrame frame;
        int asked = 0;
        bool frameOfChild(TK::UIWidget* child, TK::DrawFrame& out) override {
            ++asked;
            if (child->getName() != framed)
                return false;
            out = frame;
            return true;
        }
    };
    TK::UIWidget root("root", nullptr);
    auto* moved = new QuadWidget("moved", 0, 0);
    moved->addChild(new QuadWidget("below", 8, 0));
    root.addChild(moved);
    root.addChild(new QuadWidget("still", 0, 40));
    auto* outer = new Framer;
    outer->framed = "moved";
    outer->frame = frameOf(TK::Matrix3::makeTranslation(64, 0), 1.0f);
    auto* inner = new Framer;
    inner->framed = "moved";
    inner->frame = frameOf(TK::Matrix3::makeTranslation(0, 16), 0.5f);
    root.addComponent(outer);
    root.addComponent(inner);
    root.setTransparency(1.0f);
    root.draw(true);
    device()->flush();
    EXPECT_EQ(device()->getDrawFrameDepth(), 0u);
    EXPECT_EQ(outer->asked, 2) << "asked once for each child";
    const Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 68, 20, {128, 128, 128, 255})) << "the framed child, moved by both and faded";
    EXPECT_TRUE(pixelNear(frame, 76, 20, {128, 128, 128, 255})) << "its own child in its frame";
    EXPECT_TRUE(pixelNear(frame, 4, 4, {0, 0, 0, 255}, 0)) << "nothing where it stands unframed";
    EXPECT_TRUE(pixelNear(frame, 4, 44, {255, 255, 255, 255}, 0)) << "the sibling as it is";
}
