// The scene node: defaults, the transform and its refresh rule, the tree with its two re-parenting
// modes, colour inheritance, the update pipeline, hit test, sizes, cloning and destruction.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SceneTestSupport.h"
#include "animationeditor/markers/Marker.h"

using AE::ISceneNode;
using TK::Color;
using TK::Matrix3;
using namespace scenetest;

namespace {

// A node that exposes the refresh flag and counts destructions.
class Probe : public ISceneNode {
public:
    // The counter is borrowed, so it must outlive the probe. With the default null nothing is
    // counted.
    explicit Probe(int* deaths = nullptr) : mDeaths(deaths) {}
    // Also runs when a parent deletes the probe through an ISceneNode pointer, since the base
    // destructor is virtual. That is how the deletion test counts a whole tree.
    ~Probe() override {
        if (mDeaths)
            ++*mDeaths;
    }
    // Tells whether the most recent refreshTransform rebuilt the matrix: a refresh that finds
    // nothing to do leaves it false.
    bool changed() const { return mTransformChanged; }
    // This and the next five accessors hand out references to the protected fields. Writing
    // through them bypasses the setters, which may refresh on their own, so a test decides by
    // itself when the refresh happens.
    TK::Matrix3& shear() { return mShear; }
    V2& pivot() { return mPivotPoint; }
    V2& position() { return mPosition; }
    float& rotation() { return mRotation; }
    float& scaleX() { return mScaleX; }
    float& scaleY() { return mScaleY; }

private:
    int* mDeaths;
};

// A leaf that is hit inside a 10 x 10 box at its world position.
class Box : public ISceneNode {
public:
    // The box is half open: at the origin x = 0 and x = 9 hit while x = 10 misses. Only the
    // translation of the world matrix counts, so turning or scaling a parent moves the box but
    // leaves its size and direction alone. The alpha argument is ignored, which leaves the alpha
    // rule to the base class.
    bool hitTest(int x, int y, bool) override {
        const V2 p = getWorldMatrix().getTranslation();
        return x >= p.x && y >= p.y && x < p.x + 10 && y < p.y + 10;
    }
};

// Allows 1e-4 per coordinate, because a turn by 90 degrees goes through sine and cosine and leaves
// small float remainders.
void expectNear(const V2& got, const V2& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

}  // namespace

TEST(SceneNode, ANewNodeHasTheDefaultsAndTwelveTracksInOrder) {
    ISceneNode n;
    EXPECT_EQ(n.getName(), "default");
    EXPECT_EQ(n.getResourceName(), "default");
    EXPECT_EQ(n.getResourceFile(), "");
    EXPECT_EQ(n.getScaleX(), 1.0f);
    EXPECT_EQ(n.getScaleY(), 1.0f);
    EXPECT_EQ(n.getColor().argb, 0xFFFFFFFFu);
    EXPECT_EQ(n.getDerivedColor().argb, 0xFFFFFFFFu);
    EXPECT_TRUE(n.isEnabled());
    EXPECT_FALSE(n.isPlaying());
    EXPECT_TRUE(n.isParallaxEnabled());
    EXPECT_EQ(n.getWorldMatrix(), Matrix3());
    EXPECT_EQ(n.getType(), AE::SCENE_NODE_PLAIN);
    // The position in this list is the track index, so a track inserted or moved anywhere but at
    // the end shifts the ones behind it and fails here.
    const char* names[] = {"posX",     "posY", "rotation", "scaleX",  "scaleY",  "pivotPoint",
                           "posZ",     "color", "shear00", "shear01", "shear10", "shear11"};
    // Stops the test on a wrong count, since the loop below would otherwise ask for tracks that
    // may not exist.
    ASSERT_EQ(n.getAnimationTrackCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(n.getAnimation()->getTrack(i)->name, names[i]);
}

// A point p lands at R(p - pivot) + pivot. For the origin that is (0, 0) - (10, 0) = (-10, 0),
// turned by 90 degrees to (0, -10), and moved back by the pivot to (10, -10). The pivot itself
// becomes (0, 0) in the middle step, so it stays in place.
TEST(SceneNode, LocalMatrixTurnsAboutThePivot) {
    Probe n;
    n.pivot() = V2(10, 0);
    n.setRotation(90.0f);
    expectNear(n.getWorldMatrix().transformPoint(V2(10, 0)), V2(10, 0), "the pivot stays");
    expectNear(n.getWorldMatrix().transformPoint(V2(0, 0)), V2(10, -10), "the origin turns about it");
}

TEST(SceneNode, MatrixIsRebuiltOnlyForChangesAboveOneThousandth) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer. Each
        // returns a reference, so that the loop can nudge any field in the same way. For the
        // shear, entries 0, 1, 3 and 4 are the upper left 2 x 2 part of the row-wise 3 x 3 matrix.
        float& (*field)(Probe&);
    } cases[] = {
        {"position x", [](Probe& p) -> float& { return p.position().x; }},
        {"position y", [](Probe& p) -> float& { return p.position().y; }},
        {"rotation", [](Probe& p) -> float& { return p.rotation(); }},
        {"scale x", [](Probe& p) -> float& { return p.scaleX(); }},
        {"scale y", [](Probe& p) -> float& { return p.scaleY(); }},
        {"pivot x", [](Probe& p) -> float& { return p.pivot().x; }},
        {"pivot y", [](Probe& p) -> float& { return p.pivot().y; }},
        {"shear 00", [](Probe& p) -> float& { return p.shear().m[0]; }},
        {"shear 01", [](Probe& p) -> float& { return p.shear().m[1]; }},
        {"shear 10", [](Probe& p) -> float& { return p.shear().m[3]; }},
        {"shear 11", [](Probe& p) -> float& { return p.shear().m[4]; }},
    };
    for (const Case& c : cases) {
        // A new probe for each case keeps the changes of one field from counting for the next.
        Probe p;
        // The first refresh builds the matrix from the defaults and so fixes the values that later
        // changes are measured against.
        p.refreshTransform();
        c.field(p) += 0.0009f;
        p.refreshTransform();
        EXPECT_FALSE(p.changed()) << c.name << " moved by 0.0009";
        // The second step is only 0.0002, below the limit by itself. It triggers a rebuild because
        // the comparison is with the values the matrix was built from, not with those seen at the
        // last refresh. Otherwise a slow drift in tiny steps would never reach the matrix.
        c.field(p) += 0.0002f;  // 0.0011 from the built value
        p.refreshTransform();
        EXPECT_TRUE(p.changed()) << c.name << " moved by 0.0011";
    }
}

TEST(SceneNode, AParentsChangeReachesEveryDescendantInOneRefresh) {
    std::unique_ptr<ISceneNode> root(node("root"));
    ISceneNode* a = node("a", root.get());
    ISceneNode* b = node("b", a);
    b->setPosition(V2(1, 2));
    // Builds the matrices once, so that the later checks see a change arriving in an already built
    // subtree.
    root->update(0.0f);
    expectNear(b->getWorldPosition(), V2(1, 2), "before");
    root->setPosition(V2(100, 0));
    root->setScaleX(2.0f);  // refreshes the subtree at once
    // b lies at (1, 2) inside a, which adds nothing, so x = 100 + 2 * 1 = 102 and y = 2. No update
    // runs in between: the setter alone has to carry the change down two levels.
    expectNear(b->getWorldMatrix().getTranslation(), V2(102, 2), "after the root moved and scaled");
    expectNear(b->getWorldPosition(), V2(102, 2), "the world position follows");
}

TEST(SceneNode, ReparentingKeepsLocalValuesOrTheWorldPlacement) {
    std::unique_ptr<ISceneNode> root(node("root"));
    ISceneNode* left = node("left", root.get());
    ISceneNode* right = node("right", root.get());
    left->setPosition(V2(10, 0));
    right->setPosition(V2(0, 50));
    right->setRotation(90.0f);
    ISceneNode* child = node("child", left);
    child->setPosition(V2(5, 5));
    root->update(0.0f);
    const V2 before = child->getWorldMatrix().getTranslation();
    expectNear(before, V2(15, 5), "placement under left");

    // Keeping (15, 5) below a parent at (0, 50) that is turned by 90 degrees needs new local
    // values. The offset (15, -45) turned back gives the local position (-45, -15), and the
    // parent's turn has to be cancelled too.
    child->setParent(right, false);  // keep the world placement
    root->update(0.0f);
    expectNear(child->getWorldMatrix().getTranslation(), before, "placement kept");
    // These entries are the turn and scale part of the matrix. They are the identity because the
    // child had neither under left.
    for (int i : {0, 1, 3, 4})
        EXPECT_NEAR(child->getWorldMatrix().m[i], Matrix3().m[i], 1e-4f) << "orientation kept, entry " << i;
    EXPECT_EQ(child->getParent(), right);
    EXPECT_EQ(left->getChildCount(), 0);

    // The local position (-45, -15) from the step before now counts from left at (10, 0), so the
    // child jumps to (-35, -15) in the world.
    child->setParent(left, true);  // keep the local values
    root->update(0.0f);
    const V2 local = child->getPosition();
    // The same flag again, this time towards a turned parent, so that a wrongly converted position
    // would show.
    child->setParent(right, true);
    root->update(0.0f);
    expectNear(child->getPosition(), local, "local values kept");
    expectNear(child->getWorldMatrix().getTranslation(), right->getWorldMatrix().transformPoint(local),
               "the world follows the new parent");

    // Adding a child twice must not list it twice, as the count of 1 shows.
    right->addChild(child, false);  // already a child: nothing
    EXPECT_EQ(right->getChildCount(), 1);
    left->removeChild(child, true);  // not a child: nothing
    EXPECT_EQ(child->getParent(), right);

    // The flag asks for the world placement, yet without a new parent the local values stay as
    // they are.
    child->setParent(nullptr, false);
    EXPECT_EQ(right->getChildCount(), 0);
    expectNear(child->getPosition(), local, "detaching keeps the local values");
    // The detached child no longer belongs to the tree, so deleting the root would not free it.
    delete child;
}

TEST(SceneNode, RemovingAChildTakesItsSubtreeOutOfTheAncestorsMarkers) {
    std::unique_ptr<ISceneNode> root(node("root"));
    ISceneNode* parent = node("parent", root.get());
    ISceneNode* grandchild = node("grandchild", parent);
    // addMarker hands the marker to the root. The raw pointer is kept only to look at the segments
    // afterwards.
    auto* marker = new AE::Marker("show");
    marker->addSegment(grandchild, 0, 10, false, false);
    marker->addSegment(root.get(), 0, 10, false, false);
    root->addMarker(marker);
    // The removed node has no segment of its own. The marker sits on the root and names the
    // grandchild, so the removal has to search the markers above for every node of the subtree,
    // while the root's own segment must survive.
    root->removeChild(parent, true);
    ASSERT_EQ(marker->getSegmentCount(), 1);
    EXPECT_EQ(marker->getSegment(0).node, root.get());
    // Removing does not delete. The detached parent has to be freed here and takes the grandchild
    // with it.
    delete parent;
}

TEST(SceneNode, DerivedColourIsTheOwnColourTimesTheParents) {
    std::unique_ptr<ISceneNode> root(node("root"));
    ISceneNode* child = node("child", root.get());
    ISceneNode* grandchild = node("grandchild", child);
    root->setColor(Color::fromARGB(0x80FFFFFFu));
    EXPECT_EQ(root->getDerivedColor().argb, 0x80FFFFFFu) << "a root's derived colour is its own";
    child->setColor(Color::fromARGB(0xFF808080u));
    // Alpha is (0xFF * 0x80) >> 8 = 0x7F, and each colour channel (0x80 * 0xFF) >> 8 = 0x7F.
    // setColor brings the derived colour up to date at once, without an update.
    EXPECT_EQ(child->getDerivedColor().argb, 0x7F7F7F7Fu) << "(a * b) >> 8 per channel";
    root->update(0.0f);
    // (0xFF * 0x7F) >> 8 = 0x7E: the shift divides by 256 and not by 255, so even a white node
    // loses one step to its parent's colour.
    EXPECT_EQ(grandchild->getDerivedColor().argb, 0x7E7E7E7Eu) << "white times the parent's";

    // Unlike setColor, this setter changes only the node's own colour. The derived one stays stale
    // until the next update.
    child->setColorFromFloats(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(child->getDerivedColor().argb, 0x7F7F7F7Fu) << "left for the next derived update";
    root->update(0.0f);
    // Full red under the root gives (0xFF * 0xFF) >> 8 = 0xFE, and alpha (0xFF * 0x80) >> 8 =
    // 0x7F.
    EXPECT_EQ(child->getDerivedColor().argb, 0x7FFE0000u);
}

TEST(SceneNode, UpdateStepsPlayingEnabledNodesAndTheClockOfADisabledRoot) {
    std::unique_ptr<ISceneNode> root(ramp("root"));
    ISceneNode* a = ramp("a", root.get());
    ISceneNode* b = ramp("b", root.get());
    a->playForward(false);
    // Half a second at 24 frames per second is frame 12, and the ramp has x equal to the frame
    // number. The root and b have keys too but were never started, so they stay at 0.
    root->update(0.5f);
    EXPECT_EQ(xOf(a), 12.0f) << "playing";
    EXPECT_EQ(xOf(b), 0.0f) << "not playing";
    EXPECT_EQ(root->getAnimation()->getTime(), 0.0f);

    root->setEnabled(false);
    // Makes sure that a is playing, so that its standing still below is due to the disabled root
    // and not to a finished or stopped animation.
    a->playForward(false);
    root->update(0.25f);
    EXPECT_EQ(root->getAnimation()->getTime(), 0.25f) << "a disabled node's own clock runs";
    EXPECT_EQ(xOf(a), 12.0f) << "a disabled descendant does not step";
    EXPECT_EQ(a->getAnimation()->getTime(), 0.5f);
}

// The clock is set on the animation directly and the position is then overwritten by hand. A step
// of zero writes the keyed value back over it, although nobody started the node. A keyed node
// therefore cannot keep a position set by hand across an update.
TEST(SceneNode, StepAtZeroReappliesTheValuesAtTheCurrentTime) {
    std::unique_ptr<ISceneNode> n(ramp("n"));
    n->getAnimation()->setTime(0.5f);
    n->setPosition(V2(-3, 0));
    n->update(0.0f);
    EXPECT_EQ(xOf(n.get()), 12.0f);
}

TEST(SceneNode, ReversePlayWrapsWhenLoopedAndStopsAtTheStartOtherwise) {
    struct Case {
        const char* name;
        bool loop;
        // From 0.5 the first step goes back to 0.25. The second would reach -0.25, which the loop
        // of one second wraps to 0.75, frame 18. Without the loop the time is held at 0. The last
        // step of zero adds no time and must not disturb the result.
        float steps[3];
        float time, x;
    } cases[] = {
        {"looped wraps past the start", true, {0.25f, 0.5f, 0.0f}, 0.75f, 18.0f},
        {"unlooped stops at the start", false, {0.25f, 0.5f, 0.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ISceneNode> n(ramp("n"));
        n->setLoop(c.loop, false);
        n->setTime(0.5f, false);
        n->play(true, false);
        for (float dt : c.steps)
            n->update(dt);
        EXPECT_NEAR(n->getAnimation()->getTime(), c.time, 1e-5f) << c.name;
        EXPECT_NEAR(xOf(n.get()), c.x, 1e-3f) << c.name;
        // Changing direction must work without a reset, also for the unlooped node that has run
        // into its start.
        n->playForward(false);
        n->update(0.25f);
        // For the looped case this is 0.75 + 0.25 = 1.0, exactly the end, which is expected to
        // stand and not to wrap to 0 yet.
        EXPECT_NEAR(n->getAnimation()->getTime(), c.time + 0.25f, 1e-5f) << c.name << ": forward again at once";
    }
}

TEST(SceneNode, HitTestOfTheBaseAsksTheChildren) {
    struct Case {
        const char* name;
        void (*setup)(ISceneNode& parent);
        bool useAlpha;
        int x, y;
        bool hit;
    } cases[] = {
        {"a child's box is hit", [](ISceneNode&) {}, false, 5, 5, true},
        {"outside every child", [](ISceneNode&) {}, false, 50, 5, false},
        {"alpha 0 with the alpha check", [](ISceneNode& p) { p.setColor(Color::fromARGB(0x00FFFFFFu)); }, true, 5, 5,
         false},
        {"alpha 0 without the alpha check", [](ISceneNode& p) { p.setColor(Color::fromARGB(0x00FFFFFFu)); }, false, 5,
         5, true},
        {"negative scale", [](ISceneNode& p) { p.setScaleX(-1.0f); }, false, -5, 5, false},
        {"disabled", [](ISceneNode& p) { p.setEnabled(false); }, false, 5, 5, false},
    };
    for (const Case& c : cases) {
        ISceneNode parent;
        // The box sits at the parent's origin and belongs to the parent, which lives on the stack
        // and deletes it at the end of each round.
        parent.addChild(new Box(), true);
        // The setup runs before the update, so that its scale, colour and enabled state are in the
        // derived values when the hit test reads them.
        c.setup(parent);
        parent.update(0.0f);
        EXPECT_EQ(parent.hitTest(c.x, c.y, c.useAlpha), c.hit) << c.name;
    }
    // The base class has no area of its own, so without children there is nothing that could be
    // hit.
    ISceneNode leaf;
    EXPECT_FALSE(leaf.hitTest(0, 0, false)) << "no children";
}

TEST(SceneNode, SizesAndBounds) {
    std::unique_ptr<ISceneNode> root(node("root"));
    ISceneNode* child = node("child", root.get());
    child->setScaleX(2.0f);
    EXPECT_EQ(root->getSize(), V2(0, 0));
    // A plain child counts as 64 x 64 before scaling, so a scale of 2 in x gives 128 x 64.
    EXPECT_EQ(child->getSize(), V2(128, 64));

    // Chosen so that the minimum moves in x only: -10 lies below the root's 0, while 20 does not.
    child->setPosition(V2(-10, 20));
    ISceneNode* second = node("second", root.get());
    second->setPosition(V2(30, 40));
    root->update(0.0f);
    // Each size is added to the running minimum: root (0, 0) -> child lo (-10, 0), hi (128, 64)
    // -> second: e = (-10, 0) + (64, 64), hi stays (128, 64). Result hi - lo = (138, 64).
    EXPECT_EQ(root->getBoundsSize(), V2(138, 64));
}

TEST(SceneNode, WorldOriginAndWorldPositionSetters) {
    std::unique_ptr<ISceneNode> root(node("root"));
    root->setPosition(V2(100, 100));
    root->setScaleX(2.0f);
    ISceneNode* child = node("child", root.get());
    child->setPosition(V2(5, 0));
    root->update(0.0f);
    // The child's origin is 100 + 2 * 5 = 110 in x, and 100 in y. The root's own position would be
    // (100, 100), so the two answers can be told apart.
    expectNear(root->getWorldOrigin(), V2(110, 100), "a node with children answers its first child's");
    expectNear(child->getWorldOrigin(), V2(110, 100), "a leaf answers its own");
    // The inverse takes off the parent's position and scale: (120 - 100) / 2 = 10 and (130 - 100)
    // / 1 = 30.
    child->setWorldPosition(V2(120, 130));
    expectNear(child->getPosition(), V2(10, 30), "local through the parent's inverse");
    // Takes a world x, not a local one: the local x becomes (140 - 100) / 2 = 20.
    child->setX(140);
    expectNear(child->getWorldMatrix().getTranslation(), V2(140, 130), "setX keeps the world y");
}

TEST(SceneNode, DeletingARootDeletesTheTreeAndUnlistsIt) {
    int deaths = 0;
    // On the heap, because deleting the root is the step under test. The other three probes are
    // never deleted here, so the count of 4 is reached only if every level deletes its children.
    auto* root = new Probe(&deaths);
    auto* a = new Probe(&deaths);
    root->addChild(a, true);
    a->addChild(new Probe(&deaths), true);
    root->addChild(new Probe(&deaths), true);
    AE::registerLoadedScene(root);
    EXPECT_TRUE(AE::isLoadedScene(root));
    delete root;
    EXPECT_EQ(deaths, 4);
    // The pointer is dangling by now, so the lookup may compare the address but must not read
    // through it.
    EXPECT_FALSE(AE::isLoadedScene(root));
}

// A node's handle reads it while it lives and null once it is deleted, by itself or with its tree;
// a node made later in the place of a deleted one does not pass for it, nor does a clone.
TEST(SceneNode, AHandleReadsTheNodeUntilItIsDeletedAndNeverAnotherInItsPlace) {
    auto* root = new ISceneNode();
    auto* child = new ISceneNode();
    root->addChild(child, true);
    const ISceneNode::Handle rootHandle = root->handle();
    const ISceneNode::Handle childHandle = child->handle();
    // Cloned while the child still lives and deleted separately, so the copy outlasts the tree and
    // never takes the freed place.
    std::unique_ptr<ISceneNode> copy(child->clone(nullptr));
    EXPECT_EQ(rootHandle.get(), root);
    EXPECT_EQ(childHandle.get(), child);
    // A copy answers with a handle of its own. Had the handle's state been copied along, this
    // would lead to the source node.
    EXPECT_EQ(copy->handle().get(), copy.get());
    // Kept as a bare address to compare with. It is not read through after the delete.
    const ISceneNode* place = child;
    delete root;
    EXPECT_EQ(rootHandle.get(), nullptr);
    EXPECT_EQ(childHandle.get(), nullptr) << "deleted with its parent";
    EXPECT_EQ(ISceneNode::Handle().get(), nullptr);

    // Glibc's allocator hands the place last freed back first; one under a sanitizer keeps it.
    std::vector<std::unique_ptr<ISceneNode>> made;
    // The nodes made so far stay alive in the vector, so each round gets a new address until one
    // matches. The limit of 64 ends the search under an allocator that holds freed memory back.
    for (int i = 0; i < 64 && (made.empty() || made.back().get() != place); ++i)
        made.emplace_back(new ISceneNode());
    // Without a node in the old place the last check would pass for any handle, so the test
    // reports a skip instead of a success.
    if (made.back().get() != place)
        GTEST_SKIP() << "no new node took the freed place";
    EXPECT_EQ(childHandle.get(), nullptr) << "a node in the freed place passed for the deleted one";
}

TEST(SceneNode, ACloneIsAnIndependentCopyOfTheSubtree) {
    std::unique_ptr<ISceneNode> root(ramp("root"));
    ISceneNode* a = ramp("a", root.get());
    // This colour differs from the white in the ramp's keys. No update may run before the clone,
    // as it would write the keyed white over it.
    a->setColor(Color::fromARGB(0x80402010u));
    a->setPosZ(3.0f);
    // Started so that the check for a copy at rest means something.
    a->playForward(false);
    auto* marker = new AE::Marker("show");
    marker->addSegment(a, 0, 24, false, false);
    root->addMarker(marker);
    root->setCamera(reinterpret_cast<AE::MovieCamera*>(root.get()));  // any non-null pointer

    std::unique_ptr<ISceneNode> copy(root->clone(nullptr));
    // The pointer does not lead to a camera, so it is cleared as soon as the copy is made.
    root->setCamera(nullptr);
    ASSERT_EQ(copy->getChildCount(), 1);
    ISceneNode* ca = copy->getChild(0);
    EXPECT_EQ(ca->getName(), "a");
    EXPECT_EQ(ca->getParent(), copy.get());
    EXPECT_EQ(ca->getColor().argb, 0x80402010u);
    EXPECT_EQ(ca->getPosZ(), 3.0f);
    EXPECT_FALSE(ca->isPlaying()) << "a copy does not play";
    EXPECT_EQ(copy->getCamera(), nullptr) << "a copy does not view through the source's camera";
    ASSERT_EQ(copy->getMarkerCount(), 1);
    ASSERT_EQ(copy->getMarkerAt(0)->getSegmentCount(), 1);
    // A segment copied as it stands would still name a in the source tree, and would dangle once
    // that tree is deleted.
    EXPECT_EQ(copy->getMarkerAt(0)->getSegment(0).node, ca) << "segments point into the copy";

    // setTime writes the fields at once, with no update in between: 0.5 seconds is frame 12, so x
    // = 12.
    ca->setTime(0.5f, false);
    EXPECT_EQ(xOf(ca), 12.0f) << "the copied animation drives the copy's fields";
    EXPECT_EQ(xOf(a), 0.0f);
    // Writes into the second key, at frame 24, of the copy. The source still reads 24, so the two
    // do not share their key data.
    ca->getKeyValue<float>(1, "posX") = 100.0f;
    EXPECT_EQ(a->getKeyValue<float>(1, "posX"), 24.0f);
}
