// Scene control: lookup, playback of trees, marker access, key-frame editing, node snapshots and
// the node-state stream.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "SceneTestSupport.h"
#include "animationeditor/SceneNodeData.h"
#include "animationeditor/VectorStream.h"
#include "animationeditor/markers/Marker.h"
#include "support/LogCapture.h"

using AE::ISceneNode;
using TK::Color;
using TK::Matrix3;
using namespace scenetest;
using Bytes = std::vector<uint8_t>;

// The tree is root with children a, x and abc; a holds b, and x holds a second a, which holds a
// second b. Both repeated names sit at different depths, so a lookup from root has to settle on
// the shallower one, while a lookup from x sees its own subtree alone.
TEST(SceneLookup, FindNodeIsBreadthFirstAndFindByPathMatchesWholeNames) {
    testsupport::LogScope log;
    std::unique_ptr<ISceneNode> root(node("root"));
    ISceneNode* a = node("a", root.get());
    ISceneNode* b = node("b", a);
    ISceneNode* x = node("x", root.get());
    ISceneNode* deepA = node("a", x);
    ISceneNode* abc = node("abc", root.get());
    ISceneNode* deepB = node("b", deepA);
    (void)deepB;

    EXPECT_EQ(root->findNode("root"), root.get());
    EXPECT_EQ(root->findNode("a"), a) << "the shallower of two nodes named a";
    EXPECT_EQ(root->findNode("b"), b) << "first in breadth-first order among equals";
    EXPECT_EQ(x->findNode("a"), deepA);
    EXPECT_EQ(root->findNode("none"), nullptr);
    EXPECT_TRUE(log.lines->lines().empty()) << "a missing name is not logged";

    // A path starts with the name of the node it is asked of, so "a" alone fails on root. A
    // trailing slash is accepted. "roo/a" and "root/ab" check that a mere prefix of a name does
    // not match, and "rootx" that a longer one does not either.
    struct Case {
        const char* path;
        ISceneNode* expected;
    } cases[] = {
        {"root", root.get()}, {"root/", root.get()}, {"root/a/b", b}, {"root/x/a", deepA},
        {"roo/a", nullptr},   {"root/ab", nullptr},  {"root/abc", abc}, {"root/a/b/c", nullptr},
        {"a", nullptr},       {"rootx", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root->findByPath(c.path), c.expected) << c.path;

    // This order tells breadth-first from depth-first: a depth-first walk would put b at index 1,
    // before x. The list leaves out the node it is asked of, so root is absent and a leaf gives an
    // empty list.
    const std::vector<ISceneNode*> all = root->getDescendants();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], a);
    EXPECT_EQ(all[1], x);
    EXPECT_EQ(all[2], abc);
    EXPECT_EQ(all[3], b);
    EXPECT_EQ(all[4], deepA);
    EXPECT_TRUE(b->getDescendants().empty());
}

TEST(ScenePlayback, TimelineOfATree) {
    // root and child both run x from 0 to 24 over frames 0..24 (one second).
    std::unique_ptr<ISceneNode> root(ramp("root"));
    ISceneNode* child = ramp("child", root.get());
    // The expected values hold after the action and one root update by dt. Times and positions are
    // listed apart because a stopped node keeps its old position until an update with dt 0.
    struct Step {
        const char* what;
        std::function<void()> action;
        float dt;
        float rootTime, childTime;
        bool rootPlaying, childPlaying;
        float rootX, childX;
    };
    // Direction outlives a stop. The root last played in reverse and the child forward, so when
    // setPlaying restarts both from 0.5 s, 0.25 s later the root is at 0.25 (x 6) and the child at
    // 0.75 (x 18). goToFrame(12) then puts the root at 12/24 = 0.5 s and leaves the child where it
    // was.
    const std::vector<Step> steps = {
        {"play the tree forward", [&] { root->playForward(true); }, 0.25f, 0.25f, 0.25f, true, true, 6, 6},
        {"keeps playing", [] {}, 0.25f, 0.5f, 0.5f, true, true, 12, 12},
        {"pause(true) keeps the node's time but stops and rewinds the children", [&] { root->pause(true); }, 0.25f,
         0.5f, 0.0f, false, false, 12, 12},
        {"the rewound child shows its first key only after update(0)", [] {}, 0.0f, 0.5f, 0.0f, false, false, 12, 0},
        {"play resumes from the current time", [&] { root->playForward(false); }, 0.25f, 0.75f, 0.0f, true, false, 18,
         0},
        {"reverse play runs back", [&] { root->play(true, false); }, 0.5f, 0.25f, 0.0f, true, false, 6, 0},
        {"stop rewinds, and keeps the look until update(0)", [&] { root->stop(true); }, 0.25f, 0.0f, 0.0f, false,
         false, 6, 0},
        {"update(0) applies the rewound time", [] {}, 0.0f, 0.0f, 0.0f, false, false, 0, 0},
        {"setTime moves the whole subtree at once", [&] { root->setTime(0.5f, true); }, 0.0f, 0.5f, 0.5f, false,
         false, 12, 12},
        {"setPlaying on the subtree keeps each node's direction", [&] { root->setPlaying(true, true); }, 0.25f, 0.25f,
         0.75f, true, true, 6, 18},
        {"goToFrame seeks this node only", [&] { root->goToFrame(12); }, 0.0f, 0.5f, 0.75f, true, true, 12, 18},
    };
    for (const Step& s : steps) {
        s.action();
        // Only the root is updated; the child is advanced through it. The looser limit on x fits
        // the one on time, as an error of 1e-5 s moves x by 2.4e-4.
        root->update(s.dt);
        EXPECT_NEAR(root->getAnimation()->getTime(), s.rootTime, 1e-5f) << s.what;
        EXPECT_NEAR(child->getAnimation()->getTime(), s.childTime, 1e-5f) << s.what;
        EXPECT_EQ(root->isPlaying(), s.rootPlaying) << s.what;
        EXPECT_EQ(child->isPlaying(), s.childPlaying) << s.what;
        EXPECT_NEAR(xOf(root.get()), s.rootX, 1e-3f) << s.what;
        EXPECT_NEAR(xOf(child), s.childX, 1e-3f) << s.what;
    }
}

TEST(ScenePlayback, RateLoopAndEnabledReachTheSubtree) {
    std::unique_ptr<ISceneNode> root(ramp("root"));
    ISceneNode* child = ramp("child", root.get());
    ISceneNode* grandchild = ramp("grandchild", child);
    root->setFrameRate(12.0f, true);
    EXPECT_FLOAT_EQ(grandchild->getAnimation()->getFrameTime(), 1.0f / 12);
    // Without the subtree flag the new rate stays on the root, so the child keeps the 1/12 s frame
    // time it got from the call before.
    root->setFrameRate(48.0f, false);
    EXPECT_FLOAT_EQ(child->getAnimation()->getFrameTime(), 1.0f / 12);
    root->setLoop(true, true);
    EXPECT_TRUE(grandchild->isLooped());
    EXPECT_TRUE(grandchild->getAnimation()->isLooped());
    // Enabling is pushed down when set, not worked out from the parents. The child can therefore
    // be switched on again, with the grandchild, under a root that stays disabled.
    root->setEnabled(false);
    EXPECT_FALSE(grandchild->isEnabled());
    child->setEnabled(true);
    EXPECT_TRUE(grandchild->isEnabled());
    EXPECT_FALSE(root->isEnabled());
}

TEST(SceneMarkers, LookupLogsOnlyThroughGetMarker) {
    testsupport::LogScope log;
    std::unique_ptr<ISceneNode> root(ramp("panel"));
    root->addMarker(new AE::Marker("show"));
    // Two markers share a name on purpose: lookup by name gives the one added first, at index 0.
    root->addMarker(new AE::Marker("show"));
    EXPECT_EQ(root->findMarker("show"), root->getMarkerAt(0));
    // The silent calls come first, because the log is checked for being empty before playMarker
    // and stopMarker add their errors to it.
    EXPECT_EQ(root->playMarkerIfExists("hide", true), nullptr);
    EXPECT_TRUE(log.lines->lines().empty());
    EXPECT_EQ(root->playMarker("hide", true), nullptr);
    EXPECT_TRUE(log.lines->has("ERROR:", "ERROR: Can't find marker 'hide' in node 'panel'"));
    root->stopMarker("gone", true);
    EXPECT_EQ(log.lines->count("Can't find marker 'gone' in node 'panel'"), 1);
    EXPECT_EQ(root->playMarker("show", true), root->getMarkerAt(0));
    EXPECT_TRUE(root->getMarkerAt(0)->isPlaying());
    root->resetMarkers(true, false);
    EXPECT_FALSE(root->getMarkerAt(0)->isPlaying());
}

TEST(SceneKeys, EditingKeyFrames) {
    std::unique_ptr<ISceneNode> n(node("n"));
    // The two off-diagonal entries differ, so a copy that swapped shear01 and shear10 would show.
    const Matrix3 shear(1, 0.5f, 0, 0.25f, 1, 0, 0, 0, 1);
    n->setKeyFrame(1, 2, 3, 45, 2, 3, Color::fromARGB(0x80FF0000u), V2(4, 5), shear, 0);
    keyX(n.get(), 20, 20);
    EXPECT_EQ(n->getKeyFrames(), (std::vector<uint32_t>{0, 20}));

    n->copyKeyFrame(0, 20);  // 20 already has a key: nothing
    EXPECT_EQ(n->getKeyValue<float>(1, "posX"), 20.0f);
    n->copyKeyFrame(5, 10);  // 5 has no key: nothing
    EXPECT_FALSE(n->hasKeyFrame(10));
    // The copy lands between the existing keys, which shifts the indices: index 1 now means frame
    // 10, and frame 20 moves to index 2. The checks below read the copy through index 1.
    n->copyKeyFrame(0, 10);
    ASSERT_TRUE(n->hasKeyFrame(10));
    EXPECT_EQ(n->getKeyValue<float>(1, "posY"), 2.0f);
    EXPECT_EQ(n->getKeyValue<float>(1, "shear01"), 0.5f);
    EXPECT_EQ(n->getKeyValue<float>(1, "shear10"), 0.25f);
    EXPECT_EQ(n->getKeyValue<Color>(1, "color").argb, 0x80FF0000u);
    EXPECT_EQ(n->getKeyValue<V2>(1, "pivotPoint"), V2(4, 5));

    n->setTime(25.0f / 24, false);  // in the last segment: its first key is frame 20
    // The time set just before decides where the new key takes its values from, not the frame
    // number passed here. The key becomes index 3, after 0, 10 and 20.
    n->insertKeyFrame(30);
    EXPECT_EQ(n->getKeyValue<float>(3, "posX"), 20.0f);
    EXPECT_EQ(n->getKeyFrameNumber(3), 30u);
    // An index past the last key gives 0, which is also a valid frame number, so the result alone
    // can't tell the two apart.
    EXPECT_EQ(n->getKeyFrameNumber(9), 0u);

    EXPECT_TRUE(n->moveKeyFrame(30, 40));
    n->removeKeyFrame(10);
    // Removing a frame that has no key changes nothing.
    n->removeKeyFrame(11);
    EXPECT_EQ(n->getKeyFrames(), (std::vector<uint32_t>{0, 20, 40}));

    // storeKeyFrame takes the node's current fields, so the position has to be set first. Frame 40
    // is index 2 by now.
    n->setPosition(V2(9, 9));
    n->storeKeyFrame(40);
    EXPECT_EQ(n->getKeyValue<float>(2, "posY"), 9.0f);
}

TEST(SceneKeys, WriteFrameDataSetsValuesAndCurvesAndReadsBack) {
    std::unique_ptr<ISceneNode> n(node("n"));
    AE::IFrameData d;
    d.mPosition = V2(3, 4);
    d.mPositionBezier = V2(1, 2);
    d.mPositionBezierCoeff = V2(0.25f, 0.75f);
    d.mPositionBezierEnabled = true;
    d.mRotation = 30;
    d.mScale = V2(2, 3);
    d.mScaleBezierEnabled = true;
    d.mColor = Color::fromARGB(0x11223344u);
    d.mShear.m[1] = 0.5f;
    n->writeFrameData(6, d);
    // The key at frame 6 is the only one, hence index 0. The x part of each vector goes to the X
    // track and the y part to the Y track, while one enabled flag covers both axes. Rotation was
    // left at its default and stays off.
    EXPECT_EQ(n->getAnimation()->getBezier("posY", 0), 2.0f);
    EXPECT_EQ(n->getAnimation()->getBezierCoeff("posX", 0), 0.25f);
    EXPECT_EQ(n->getAnimation()->getBezierEnabled("posY", 0), 1);
    EXPECT_EQ(n->getAnimation()->getBezierEnabled("scaleY", 0), 1);
    EXPECT_EQ(n->getAnimation()->getBezierEnabled("rotation", 0), 0);

    std::unique_ptr<AE::IFrameData> back(n->createFrameData(6, false));
    EXPECT_EQ(back->mPosition, d.mPosition);
    EXPECT_EQ(back->mPositionBezierCoeff, d.mPositionBezierCoeff);
    EXPECT_TRUE(back->mPositionBezierEnabled);
    EXPECT_EQ(back->mRotation, 30.0f);
    EXPECT_EQ(back->mScale, d.mScale);
    EXPECT_EQ(back->mColor.argb, 0x11223344u);
    EXPECT_EQ(back->mShear.m[1], 0.5f);
    EXPECT_EQ(back->getDataSize(), 124u);
}

TEST(SceneKeys, WorldValuesAtAFrameUseTheAncestorsKeysOfThatFrame) {
    std::unique_ptr<ISceneNode> root(node("root"));
    ISceneNode* child = node("child", root.get());
    // The root moves from x 0 (frame 0) to x 100 (frame 10) and turns 90 degrees at frame 10.
    keyX(root.get(), 0, 0);
    // At frame 10 the child's offset (10, 0) is turned by 90 degrees to (0, 10) and then moved by
    // the root's (100, 0), which gives the (100, 10) expected below.
    root->setKeyFrame(100, 0, 0, 90, 1, 1, Color::fromARGB(0xFFFFFFFFu), V2(0, 0), Matrix3(), 10);
    keyX(child, 0, 10);
    keyX(child, 10, 10);
    std::unique_ptr<AE::IFrameData> early(child->createFrameData(0, true));
    EXPECT_NEAR(early->mPosition.x, 10.0f, 1e-4f);
    EXPECT_NEAR(early->mRotation, 0.0f, 1e-3f);
    std::unique_ptr<AE::IFrameData> late(child->createFrameData(10, true));
    EXPECT_NEAR(late->mPosition.x, 100.0f, 1e-3f);
    EXPECT_NEAR(late->mPosition.y, 10.0f, 1e-3f) << "turned by the root's key of frame 10";
    // Composed again (rotation read as degrees) the record gives the child's world matrix.
    const Matrix3 world = Matrix3::compose(late->mPosition, late->mRotation, late->mScale, late->mPivotPoint, late->mShear);
    // Products apply from left to right: the child's own offset, then the root's turn, then the
    // root's move. makeRotation takes radians, unlike the record's rotation.
    const Matrix3 expected = Matrix3::makeTranslation(10, 0) * Matrix3::makeRotation(1.5707964f) * Matrix3::makeTranslation(100, 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(world.m[i], expected.m[i], 1e-3f) << "entry " << i;
    // Nothing is blended between keys here. Halfway values would put the root at x 50, but its key
    // of frame 0 counts, so the child stays at 0 + 10.
    const V2 mid = child->getWorldMatrixAtFrame(5).getTranslation();
    EXPECT_NEAR(mid.x, 10.0f, 1e-4f) << "frame 5 lies in the segment that starts at frame 0";
    // The node's own key alone: the child's local place at frame 10 is not turned by the root.
    EXPECT_NEAR(child->getLocalMatrixAtFrame(10).getTranslation().x, 10.0f, 1e-4f);
    EXPECT_NEAR(child->getLocalMatrixAtFrame(10).getTranslation().y, 0.0f, 1e-4f);
    EXPECT_NEAR(root->getLocalMatrixAtFrame(10).m[1], 1.0f, 1e-4f) << "the root's key of frame 10 turns";
    // The colour of the key that starts the segment holding the frame, as the node takes it while
    // its animation stands on that key: through the colour blend, so 255 reads 254 and 128 127.
    ISceneNode* faded = node("faded", root.get());
    faded->setKeyFrame(0, 0, 0, 0, 1, 1, Color::fromARGB(0x00FFFFFFu), V2(0, 0), Matrix3(), 0);
    faded->setKeyFrame(0, 0, 0, 0, 1, 1, Color::fromARGB(0xFF808080u), V2(0, 0), Matrix3(), 6);
    for (uint32_t frame : {0u, 6u}) {
        // setTime applies the key's colour at once, so getColor can be compared without an update.
        faded->setTime(float(frame) * faded->getAnimation()->getFrameTime(), false);
        EXPECT_EQ(faded->getColorAtFrame(frame).argb, faded->getColor().argb) << "frame " << frame;
    }
    EXPECT_EQ(faded->getColorAtFrame(3).argb, 0x00FEFEFEu);
    EXPECT_EQ(faded->getColorAtFrame(6).argb, 0xFE7F7F7Fu);
    // Past the last key, the last key holds.
    EXPECT_EQ(faded->getColorAtFrame(40).argb, 0xFE7F7F7Fu);
}

namespace {

// Every field of the state table set away from its default.
void scramble(ISceneNode& n) {
    keyX(&n, 0, 1);
    keyX(&n, 12, 7);
    // Frame 6 of 12 lies halfway between the keys, so the animation gives x 4. The setters below
    // must follow this call: position (1, 2) then differs from the animated value, which lets the
    // restore test tell stored fields from animated ones.
    n.setTime(0.25f, false);
    n.setName("scrambled");
    n.setResourceFile("scene_xml");
    n.setResourceName("table");
    n.setPosition(V2(1, 2));
    n.setRotation(30);
    n.setPivotPoint(3, 4);
    n.setScaleX(2);
    n.setScaleY(3);
    n.setShear(Matrix3(1, 0.5f, 0, 0, 1, 0, 0, 0, 1));
    n.setPosZ(5);
    n.setParallaxEnabled(false);
    n.setColor(Color::fromARGB(0x80402010u));
    n.setLoop(true, false);
    n.playForward(false);
    n.setCameraSelection(false);
    n.refreshTransform();
}

}  // namespace

TEST(SceneState, ADefaultNodeWritesTheKnownLayout) {
    ISceneNode n;
    Bytes buffer;
    AE::VectorStream s(buffer);
    n.writeState(s, false);
    ASSERT_EQ(buffer.size(), 299u);
    // Strings end in a zero byte, so the empty one takes 1 byte and each "default" takes 8, 17
    // together. The later offsets hold only for names of this length.
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 17), (Bytes{0, 'd', 'e', 'f', 'a', 'u', 'l', 't', 0, 'd', 'e',
                                                                 'f', 'a', 'u', 'l', 't', 0}));
    // After strings (17), position, rotation, pivot, scales (28), shear (36), depth (4),
    // reserved (8): parallax at 93, colours at 94 and 98, playing, enabled, loop at 102..104,
    // the five flag bytes at 105..109.
    EXPECT_EQ(buffer[93], 1);
    EXPECT_EQ(Bytes(buffer.begin() + 94, buffer.begin() + 102), Bytes(8, 0xFF));
    EXPECT_EQ(Bytes(buffer.begin() + 102, buffer.begin() + 110), (Bytes{0, 1, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(buffer.back(), 0) << "not relative";
}

TEST(SceneState, ReadStateRestoresEveryFieldIntoANodeBuiltTheSameWay) {
    ISceneNode source;
    scramble(source);
    Bytes buffer;
    AE::VectorStream out(buffer);
    source.writeState(out, false);

    ISceneNode copy;
    AE::VectorStream in(buffer);
    copy.readState(in);
    // Reading must use up just the bytes that writing produced; a field added to one side alone
    // would leave a rest or run short.
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_EQ(copy.getName(), "scrambled");
    EXPECT_EQ(copy.getResourceFile(), "scene_xml");
    EXPECT_EQ(copy.getResourceName(), "table");
    EXPECT_EQ(copy.getPosition(), source.getPosition());
    EXPECT_EQ(copy.getRotation(), source.getRotation());
    EXPECT_EQ(copy.getPivotPoint(), V2(3, 4));
    EXPECT_EQ(copy.getScaleX(), 2.0f);
    EXPECT_EQ(copy.getScaleY(), 3.0f);
    EXPECT_EQ(copy.getShear(), source.getShear());
    EXPECT_EQ(copy.getPosZ(), 5.0f);
    EXPECT_FALSE(copy.isParallaxEnabled());
    EXPECT_EQ(copy.getColor().argb, 0x80402010u);
    EXPECT_EQ(copy.getDerivedColor().argb, source.getDerivedColor().argb);
    EXPECT_TRUE(copy.isPlaying());
    EXPECT_TRUE(copy.isLooped());
    EXPECT_FALSE(copy.getCameraSelection());
    EXPECT_EQ(copy.getWorldMatrix(), source.getWorldMatrix());
    EXPECT_EQ(copy.getKeyFrames(), source.getKeyFrames());
    EXPECT_EQ(copy.getAnimation()->getTime(), 0.25f);
    // An update by 0 leaves the time at 0.25 s but applies the animation, so x goes from the
    // stored 1 to 1 + (7 - 1) * 6/12 = 4.
    copy.update(0.0f);
    EXPECT_EQ(copy.getPosition().x, 4.0f) << "the read animation drives the copy's own fields";
}

TEST(SceneState, RelativeStateAndWorldSnapshotsKeepDegrees) {
    std::unique_ptr<ISceneNode> root(node("root"));
    root->setRotation(30);
    ISceneNode* child = node("child", root.get());
    child->setRotation(20);
    // The transforms are brought up to date before the state is taken. The child's 20 degrees must
    // come back without the root's 30; a result of 50 would mean that the parent's turn was left
    // in.
    root->update(0.0f);

    Bytes buffer;
    AE::VectorStream s(buffer);
    child->writeState(s, true);
    EXPECT_EQ(buffer.back(), 1) << "relative";
    float rotation = 0;
    // The offset is 23 bytes, which is not aligned for a float, so the value is copied out instead
    // of read through a cast pointer. A longer child name would shift it.
    std::memcpy(&rotation, buffer.data() + 6 + 8 + 1 + 8, 4);  // "", "child", "default", position
    EXPECT_NEAR(rotation, 20.0f, 1e-3f);

    std::unique_ptr<AE::ISceneNodeData> data(child->createNodeData(true));
    EXPECT_NEAR(data->mRotation, 20.0f, 1e-3f);
    // Moving the rotation away first makes sure the 20 read afterwards comes from the snapshot.
    child->setRotation(70);
    child->applyNodeData(*data);
    EXPECT_NEAR(child->getRotation(), 20.0f, 1e-3f);
}
