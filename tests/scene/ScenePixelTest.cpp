// Scenes drawn through the real GL device and read back from the frame: parent transforms, colour
// inheritance, the depth order of the draw list, disabled nodes, and a camera with parallax.
#include <gtest/gtest.h>

#include <memory>

#include "Application.h"
#include "ConfigManager.h"
#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "QuadNode.h"
#include "RenderSystem.h"
#include "SceneTestSupport.h"
#include "TextureManager.h"
#include "animationeditor/MovieCamera.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "support/RenderDevice.h"

using AE::ISceneNode;
using TK::Color;
using namespace scenetest;

namespace {

// An expected colour without alpha: pixelIs passes -1 in its place.
struct Rgb {
    int r, g, b;
};
const Rgb kBlack{0, 0, 0};

::testing::AssertionResult pixelIs(const testsupport::Image& f, int x, int y, Rgb e, int tolerance = 3) {
    // The tolerance of 3 absorbs the steps lost in (a * b) >> 8, one for each level of colour
    // inheritance.
    return testsupport::pixelNear(f, x, y, testsupport::Rgba{e.r, e.g, e.b, -1}, tolerance);
}

// The position is the quad's upper left corner, from which it reaches size units to the right and
// down. The parent owns the quad, so the returned pointer is valid only as long as the tree.
QuadNode* quad(ISceneNode* parent, V2 position, uint32_t argb, float z = 0.0f, float size = 8.0f) {
    auto* q = new QuadNode(size);
    q->setPosition(position);
    q->setColor(Color::fromARGB(argb));
    q->setPosZ(z);
    parent->addChild(q, true);
    return q;
}

// The engine and its device are opened once and shared by the tests of the suite, while each test
// draws inside a frame of its own.
class ScenePixels : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        // A failed open leaves this function at once, so both pointers below stay null.
        ASSERT_TRUE(sEngine.open({.width = 128, .height = 64, .textures = true, .window = "scene test"}));
        // Both pointers are borrowed from the engine and are of no use after it is closed.
        sTextures = &sEngine.textures();
        sDevice = sEngine.device();
    }
    static void TearDownTestSuite() { sEngine.close(); }

protected:
    void SetUp() override { sDevice->beginFrame(); }
    void TearDown() override { sDevice->endFrame(); }

    static testsupport::Image readFrame() {
        // Drawing may still be queued in the device, so it is sent out before the pixels are read.
        sDevice->flush();
        const TK::GL::Framebuffer& target = sDevice->getFrameTarget();
        return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    }

    static inline testsupport::EngineManagers sEngine;
    static inline TK::TextureManager* sTextures = nullptr;
    static inline TK::RenderSystem* sDevice = nullptr;
};

}  // namespace

TEST_F(ScenePixels, ChildrenFollowTheirParentsTransformAndColour) {
    std::unique_ptr<ISceneNode> root(node("root"));
    ISceneNode* scaled = node("scaled", root.get());
    scaled->setPosition(V2(10, 10));
    scaled->setScaleX(2.0f);
    scaled->setScaleY(2.0f);
    scaled->setColor(Color::fromARGB(0xFFFF8000u));
    // The corner is (10, 10) + 2 * (20, 0) = (50, 10), and the side 2 * 8 = 16.
    quad(scaled, V2(20, 0), 0xFFFFFFFFu);  // world (50, 10) .. (66, 26)
    ISceneNode* turned = node("turned", root.get());
    turned->setPosition(V2(100, 20));
    turned->setRotation(90.0f);
    // Turned by 90 degrees, (10, 0) becomes (0, 10), so the corner lands at (100, 30). The quad's
    // width now runs down and its height to the left, which gives x from 92 to 100.
    quad(turned, V2(10, 0), 0xFF00FF00u);  // world (92, 30) .. (100, 38)
    root->update(0.0f);
    root->render();

    testsupport::Image f = readFrame();
    // The root is white but still costs a step: red goes 255, 254, 253 over the three levels, and
    // green 128 goes to 127 and then 126.
    EXPECT_TRUE(pixelIs(f, 58, 18, Rgb{253, 126, 0})) << "white times the parent's orange, (a * b) >> 8";
    EXPECT_TRUE(pixelIs(f, 47, 18, kBlack));
    EXPECT_TRUE(pixelIs(f, 69, 18, kBlack)) << "scaled: 16 pixels wide, not 8 or 32";
    // Close to the lower right corner at (66, 26), so an unscaled height or width would miss it.
    EXPECT_TRUE(pixelIs(f, 64, 24, Rgb{253, 126, 0}));
    EXPECT_TRUE(pixelIs(f, 96, 34, Rgb{0, 254, 0})) << "turned by the parent about its origin";
    // The middle of the quad from (110, 20) to (118, 28), where it would be drawn if the turn were
    // lost.
    EXPECT_TRUE(pixelIs(f, 114, 24, kBlack)) << "where it would stand unturned";
}

TEST_F(ScenePixels, TheDrawListIsSortedByDepthAndKeepsTreeOrderOtherwise) {
    std::unique_ptr<ISceneNode> root(node("root"));
    quad(root.get(), V2(10, 10), 0xFFFF0000u, 5.0f, 16.0f);  // red, in front though first in the tree
    quad(root.get(), V2(18, 18), 0xFF00FF00u, 1.0f, 16.0f);  // green, behind
    quad(root.get(), V2(60, 10), 0xFF0000FFu, 0.0f, 16.0f);  // blue and yellow at equal depth: tree order
    quad(root.get(), V2(68, 18), 0xFFFFFF00u, 0.0f, 16.0f);
    // It has the largest depth of all, so if it were drawn nothing could cover it.
    QuadNode* hidden = quad(root.get(), V2(100, 10), 0xFFFFFFFFu, 9.0f, 16.0f);
    hidden->setEnabled(false);
    root->update(0.0f);
    root->render();

    testsupport::Image f = readFrame();
    // Red spans 10 to 26 and green 18 to 34 in both directions, so (22, 22) lies in the overlap.
    // Tree order alone would show green here.
    EXPECT_TRUE(pixelIs(f, 22, 22, Rgb{255, 0, 0})) << "the larger depth lies on top";
    EXPECT_TRUE(pixelIs(f, 30, 30, Rgb{0, 255, 0}));
    EXPECT_TRUE(pixelIs(f, 72, 22, Rgb{255, 255, 0})) << "equal depths keep the tree order";
    EXPECT_TRUE(pixelIs(f, 64, 14, Rgb{0, 0, 255}));
    EXPECT_TRUE(pixelIs(f, 104, 14, kBlack)) << "a disabled node draws nothing";
}

TEST_F(ScenePixels, ALargeSceneDrawsEveryNode) {
    std::unique_ptr<ISceneNode> root(node("root"));
    // The nodes fill 100 columns and 20 rows, one pixel each, so none hides another. The depth
    // runs through 0 to 6 over and over, which makes the sort reorder nearly the whole list.
    for (int i = 0; i < 2000; ++i)
        quad(root.get(), V2(float(i % 100), float(i / 100)), 0xFF102030u, float(i % 7), 1.0f);
    root->update(0.0f);
    // The counter is static and also holds the draws of earlier tests.
    QuadNode::draws = 0;
    root->render();
    EXPECT_EQ(QuadNode::draws, 2000);
    testsupport::Image f = readFrame();
    // Node 1999 stands at column 99, row 19.
    EXPECT_TRUE(pixelIs(f, 99, 19, Rgb{16, 32, 48})) << "the last node is on screen";
}

TEST_F(ScenePixels, ACameraMovesEachDepthByItsParallax) {
    std::unique_ptr<ISceneNode> root(node("root"));
    auto* camera = new AE::MovieCamera();
    root->addChild(camera, true);
    camera->setParallaxEnabled(true);
    camera->setPosition(V2(20, 0));
    camera->attachToParent();
    // The pan is divided by the depth: this quad moves from x = 40 to 20, the next one by 20 / 2
    // to 30. A pixel in the middle of each is read below.
    quad(root.get(), V2(40, 4), 0xFFFF0000u, 1.0f);   // depth 1: the full pan of 20
    quad(root.get(), V2(40, 20), 0xFF00FF00u, 2.0f);  // depth 2: half of it
    // At depth 4 parallax would move it by 5 only, to x = 35. Without parallax it goes the full
    // 20.
    QuadNode* fixed = quad(root.get(), V2(40, 36), 0xFF0000FFu, 4.0f);
    fixed->setParallaxEnabled(false);  // no parallax: the full pan
    root->update(0.0f);
    // Taken before the pass, because rendering through the camera changes the device's transform
    // while it runs.
    const TK::Transform2D before = sDevice->getTransform();
    root->render();
    EXPECT_EQ(sDevice->getTransform().position, before.position) << "the view is restored after the pass";

    testsupport::Image f = readFrame();
    EXPECT_TRUE(pixelIs(f, 24, 8, Rgb{255, 0, 0}));
    // Inside the place the red quad would have without any pan, x from 40 to 48.
    EXPECT_TRUE(pixelIs(f, 44, 8, kBlack));
    EXPECT_TRUE(pixelIs(f, 34, 24, Rgb{0, 255, 0}));
    // Where the green quad would be if it took the full pan.
    EXPECT_TRUE(pixelIs(f, 24, 24, kBlack));
    EXPECT_TRUE(pixelIs(f, 24, 40, Rgb{0, 0, 255}));
}

TEST_F(ScenePixels, AMissingParallaxCoefficientDoesNotThrowTheSceneAway) {
    std::unique_ptr<ISceneNode> root(node("root"));
    auto* camera = new AE::MovieCamera();
    root->addChild(camera, true);
    camera->setParallaxEnabled(true);
    // Zero is also what a camera read from a scene document has when the coefficient is absent.
    camera->setParallaxCoef(0.0f);
    camera->setPosition(V2(20, 0));
    camera->attachToParent();
    // Depth 3 tells the cases apart: dividing by the depth would pan by less than 7, leaving the
    // quad well to the right of the pixel that is read.
    quad(root.get(), V2(40, 4), 0xFFFF0000u, 3.0f);
    root->update(0.0f);
    root->render();
    testsupport::Image f = readFrame();
    EXPECT_TRUE(pixelIs(f, 24, 8, Rgb{255, 0, 0})) << "drawn as with a coefficient of 1 at depth 1";
}
