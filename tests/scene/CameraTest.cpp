// Movie cameras: activation bookkeeping while playing and on seeking, the choice of the root's
// camera, key frames and activation frames, copies and the state stream.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SceneTestSupport.h"
#include "animationeditor/MovieCamera.h"
#include "animationeditor/VectorStream.h"

using AE::ISceneNode;
using AE::MovieCamera;
using namespace scenetest;

namespace {

// A camera under the parent with key frames (and activation frames) at the given frames; its x is
// the frame number.
MovieCamera* camera(ISceneNode* parent, const std::vector<int32_t>& activations, const char* name = "camera") {
    auto* c = new MovieCamera();
    c->setName(name);
    parent->addChild(c, true);
    for (int32_t f : activations) {
        // The key must come first: addActivationFrame ignores a frame that has no key.
        c->setKeyFrame(V2(float(f), 0), 0.0f, V2(1, 1), uint32_t(f));
        c->addActivationFrame(f);
    }
    return c;
}

}  // namespace

TEST(MovieCamera, ANewCamera) {
    MovieCamera c;
    EXPECT_EQ(c.getType(), AE::SCENE_NODE_CAMERA);
    EXPECT_EQ(c.getSize(), V2(0.5f, 0.5f));
    EXPECT_FALSE(c.isParallaxEnabled());
    EXPECT_EQ(c.getParallaxCoef(), 1.0f);
    // Without parent, keys or an update the view already has scale 1.
    EXPECT_EQ(c.getViewTransform().scale, V2(1, 1));
}

// The root views through the camera with the latest activation time. Each step of 0.5 s is 12
// frames, and an activation counts only once the clock has gone past it: at 1.0 s the clock stands
// on frame 24 and first still reports 0, at 1.5 s it reports 24/24 = 1. For the same reason frame
// 72 has no effect yet at 3.0 s.
TEST(MovieCamera, PlayingCamerasAdvanceTheirActivationAndTheRootUsesTheLatest) {
    std::unique_ptr<ISceneNode> root(node("root"));
    MovieCamera* first = camera(root.get(), {0, 24, 72}, "first");
    MovieCamera* second = camera(root.get(), {0, 48, 96}, "second");
    MovieCamera* single = camera(root.get(), {48}, "single");
    root->playForward(true);
    struct Step {
        float first, second;
        MovieCamera* used;
    } steps[] = {
        {0.0f, 0.0f, single},  // 0.5 s: all at 0; ties go to the later child
        {0.0f, 0.0f, single},  // 1.0 s
        {1.0f, 0.0f, first},   // 1.5 s: first crossed frame 24
        {1.0f, 0.0f, first},   // 2.0 s
        {1.0f, 2.0f, second},  // 2.5 s: second crossed frame 48
        {1.0f, 2.0f, second},  // 3.0 s
    };
    // The steps build on one another, as the clock runs on from row to row, so their order
    // matters.
    for (const Step& s : steps) {
        root->update(0.5f);
        EXPECT_EQ(first->getActivationTime(), s.first);
        EXPECT_EQ(second->getActivationTime(), s.second);
        EXPECT_EQ(root->getCamera(), s.used);
    }
    EXPECT_EQ(single->getActivationTime(), 0.0f) << "one activation frame: its time is never recorded while playing";
    EXPECT_FLOAT_EQ(first->getClock(), 3.0f);
}

// A seek does not depend on frames crossed while playing: each camera is judged by its last
// activation frame at or before the new time, and the nearest wins. At 2.0 s, frame 48, a is 18
// frames past its 30 and b is 28 past its 20, so a is used. Even b's lone activation frame counts
// here.
TEST(MovieCamera, SeekingRecomputesActivationAndChoosesByTime) {
    std::unique_ptr<ISceneNode> root(node("root"));
    MovieCamera* a = camera(root.get(), {0, 30}, "a");
    MovieCamera* b = camera(root.get(), {20}, "b");
    root->setTime(1.0f, true);
    EXPECT_EQ(root->getCamera(), b) << "frame 24 is 4 frames after b's activation, 24 after a's";
    EXPECT_EQ(a->getActivationTime(), 0.0f);

    root->setTime(2.0f, true);
    EXPECT_FLOAT_EQ(a->getActivationTime(), 30.0f / 24) << "a seek records the last frame passed";
    EXPECT_EQ(root->getCamera(), a);
    root->playForward(true);
    root->update(1.0f);
    EXPECT_FLOAT_EQ(a->getActivationTime(), 30.0f / 24) << "nothing left to reach";
}

// Activation frames are a sorted subset of the key frames, so moving or removing a key takes its
// activation along. Both calls take frame numbers.
TEST(MovieCamera, KeyAndActivationFrames) {
    std::unique_ptr<ISceneNode> root(node("root"));
    auto* c = new MovieCamera();
    root->addChild(c, true);
    c->attachToParent();
    EXPECT_EQ(root->getRootCamera(), c);
    c->setKeyFrame(V2(1, 2), 10.0f, V2(2, 2), 12);
    EXPECT_EQ(c->getActivationFrames(), (std::vector<int32_t>{12})) << "the root's camera activates at its keys";
    c->addActivationFrame(5);
    EXPECT_EQ(c->getActivationFrames(), (std::vector<int32_t>{12})) << "5 is not a key frame";
    c->setKeyFrame(V2(0, 0), 0.0f, V2(1, 1), 3);
    // As the root's camera, c already gained activation frame 3 with its key; adding it again must
    // not make a second entry.
    c->addActivationFrame(3);
    EXPECT_EQ(c->getActivationFrames(), (std::vector<int32_t>{3, 12}));
    EXPECT_TRUE(c->moveKeyFrame(3, 20));
    EXPECT_EQ(c->getActivationFrames(), (std::vector<int32_t>{12, 20}));
    c->removeKeyFrame(12);
    EXPECT_EQ(c->getActivationFrames(), (std::vector<int32_t>{20}));
    // With key 12 gone, index 0 is the key moved to frame 20, whose rotation is 0 and not 10.
    EXPECT_EQ(c->getKeyValue<float>(0, "rotation"), 0.0f);

    c->setTime(20.0f / 24, false);
    const TK::Transform2D view = c->getViewTransform();
    EXPECT_EQ(view.position, V2(0, 0));
    // Rotation and scale set by hand show in the view at once, but the next update evaluates the
    // keys again and overrides the position.
    c->setPosition(V2(7, 8));
    c->setRotation(15.0f);
    c->setScaleX(3.0f);
    EXPECT_EQ(c->getViewTransform().angle, 15.0f);
    EXPECT_EQ(c->getViewTransform().scale.x, 3.0f);
    root->update(0.0f);
    EXPECT_EQ(c->getViewTransform().position, V2(0, 0)) << "update(0) put the keyed position back";

    // Without keys nothing overrides the position set by hand. The view is built from the world
    // position, which only update refreshes, and it carries the negated position: a camera at (7,
    // 8) shifts the scene by (-7, -8).
    auto* unkeyed = new MovieCamera();
    root->addChild(unkeyed, true);
    unkeyed->setPosition(V2(7, 8));
    EXPECT_EQ(unkeyed->getViewTransform().position, V2(0, 0)) << "from the world position before its refresh";
    root->update(0.0f);
    EXPECT_EQ(unkeyed->getViewTransform().position, V2(-7, -8)) << "refreshed from the local position every frame";
}

// A clone carries over the cameras' state but not the choice of the root's camera, so the copied
// root has none although the original was attached.
TEST(MovieCamera, CopiesKeepTheirViewAndDeletedCamerasAreForgotten) {
    std::unique_ptr<ISceneNode> root(node("root"));
    MovieCamera* c = camera(root.get(), {0, 24});
    c->setParallaxCoef(0.5f);
    c->setParallaxEnabled(true);
    // Half a second is frame 12, between the two keys, so the copied view is compared away from
    // either key.
    c->setTime(0.5f, false);
    c->attachToParent();

    std::unique_ptr<ISceneNode> copy(root->clone(nullptr));
    auto* cc = dynamic_cast<MovieCamera*>(copy->getChild(0));
    ASSERT_NE(cc, nullptr) << "a camera copies as a camera";
    EXPECT_EQ(cc->getActivationFrames(), c->getActivationFrames());
    EXPECT_EQ(cc->getParallaxCoef(), 0.5f);
    EXPECT_TRUE(cc->isParallaxEnabled());
    EXPECT_EQ(cc->getClock(), 0.5f);
    EXPECT_EQ(cc->getViewTransform().position, c->getViewTransform().position);
    EXPECT_EQ(copy->getCamera(), nullptr);

    // The root must drop the camera both as its view and as a child, since the root itself is
    // destroyed afterwards.
    delete c;
    EXPECT_EQ(root->getCamera(), nullptr) << "the root no longer views through a deleted camera";
}

TEST(MovieCamera, StateStreamCarriesTheCameraPart) {
    std::unique_ptr<ISceneNode> root(node("root"));
    MovieCamera* c = camera(root.get(), {0, 24, 48});
    c->setParallaxCoef(0.25f);
    // 1.5 s is frame 36, so the seek records activation frame 24 as 1.0 s; being nonzero, it would
    // show if the stream lost it.
    root->setTime(1.5f, true);
    std::vector<uint8_t> buffer;
    AE::VectorStream out(buffer);
    c->writeState(out, false);

    // The reading camera has no parent and is never updated, so its clock, activation and view can
    // only come from the stream.
    MovieCamera back;
    AE::VectorStream in(buffer);
    back.readState(in);
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_EQ(back.getActivationFrames(), (std::vector<int32_t>{0, 24, 48}));
    EXPECT_EQ(back.getActivationTime(), c->getActivationTime());
    EXPECT_EQ(back.getParallaxCoef(), 0.25f);
    EXPECT_EQ(back.getClock(), 1.5f);
    EXPECT_EQ(back.getViewTransform().position, c->getViewTransform().position);
}
