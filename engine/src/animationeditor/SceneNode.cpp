/*
 * Keeps a tree of scene nodes consistent and runs its per-frame and draw passes. In update() the
 * animations write through bound pointers into the local values, refreshTransform() turns those
 * into matrices from parent to child, the derived pass multiplies colours and advances markers,
 * and last a camera is chosen. render() then flattens the tree, sorts it by depth and calls draw()
 * on each node, which may call applyCameraTransform() to fetch the root's camera. Parents own
 * their children, and setParent(), addChild() and removeChild() call one another to keep both
 * sides of the link in step. The draw list, the stencil mask pointer and the loaded-scene list are
 * shared by the whole process.
 */
#include "animationeditor/SceneNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

#include "MathUtils.h"
#include "RenderSystem.h"
#include "animationeditor/MovieCamera.h"
#include "animationeditor/markers/Marker.h"

namespace AE {

// render() resets this before drawing, and the destructor clears it when it points to the dying
// node, so it is not left dangling.
ISceneNode* currentStencilMask = nullptr;

namespace {

std::mutex& loadedScenesLock() {
    // A static inside the function is built on first use, so scenes can register regardless of the
    // initialisation order of other globals.
    static std::mutex lock;
    return lock;
}
// Use the returned list with loadedScenesLock() held.
std::vector<ISceneNode*>& loadedScenes() {
    static std::vector<ISceneNode*> list;
    return list;
}

// The draw list of render(): one for the process, reused every pass.
std::vector<ISceneNode*>& drawList() {
    // No lock guards this list, so render() must not run on two threads at once or be called from
    // within a draw().
    static std::vector<ISceneNode*> list;
    return list;
}

bool movedMore(float a, float b) { return std::fabs(a - b) > 0.001f; }

}  // namespace

void registerLoadedScene(ISceneNode* root) {
    std::lock_guard<std::mutex> guard(loadedScenesLock());
    // Duplicates are not filtered; unregisterLoadedScene() removes every entry equal to the
    // pointer.
    loadedScenes().push_back(root);
}

void unregisterLoadedScene(ISceneNode* root) {
    std::lock_guard<std::mutex> guard(loadedScenesLock());
    auto& list = loadedScenes();
    list.erase(std::remove(list.begin(), list.end(), root), list.end());
}

bool isLoadedScene(const ISceneNode* root) {
    std::lock_guard<std::mutex> guard(loadedScenesLock());
    const auto& list = loadedScenes();
    // Compares addresses without dereferencing them, so the pointer may belong to a node that is
    // already deleted.
    return std::find(list.begin(), list.end(), root) != list.end();
}

// ---- construction ----------------------------------------------------------------------------

ISceneNode::ISceneNode() : mAnimation(new SceneNodeAnimation(true)) {
    bindTracks();
    rebuildTransform();
}

ISceneNode::ISceneNode(const ISceneNode& source, ISceneNode* newParent)
    : mResourceFile(source.mResourceFile),
      mName(source.mName),
      mResourceName(source.mResourceName),
      mPosZ(source.mPosZ),
      mPosition(source.mPosition),
      mWorldPosition(source.mWorldPosition),
      mRotation(source.mRotation),
      mPivotPoint(source.mPivotPoint),
      mScaleX(source.mScaleX),
      mScaleY(source.mScaleY),
      mColor(source.mColor),
      mDerivedColor(source.mDerivedColor),
      mCamera(nullptr),  // the source's camera belongs to the source's scene
      mPlaying(false),
      mEnabled(source.mEnabled),
      mAnimation(source.mAnimation->clone()),
      mLoop(source.mLoop),
      mReverse(source.mReverse),
      mRangeFrom(source.mRangeFrom),
      mRangeTo(source.mRangeTo),
      mCameraSelection(source.mCameraSelection),
      mWorldMatrix(source.mWorldMatrix),
      mShear(source.mShear),
      mParallaxEnabled(source.mParallaxEnabled) {
    // The other flags start from their defaults in the copy.
    mFlags[3] = source.mFlags[3];
    bindTracks();
    rebuildTransform();
    // Attaching with the local values kept changes no transform value. The matrices were built
    // without a parent, so the next refresh sees mBuiltParent differ and rebuilds them.
    setParent(newParent, true);
    // The clone adds itself to this node's children through setParent() in its own constructor,
    // which is why the result is not stored.
    for (const ISceneNode* child : source.mChildren)
        child->clone(this);
    for (const Marker* marker : source.mMarkers)
        mMarkers.push_back(marker->clone(this));
}

ISceneNode* ISceneNode::clone(ISceneNode* newParent) const { return new ISceneNode(*this, newParent); }

// The animation is given the addresses of this object's fields, so a cloned animation has to be
// bound again. Shear elements 0, 1, 3 and 4 are the upper-left 2 x 2 part; the translation row is
// not animated.
void ISceneNode::bindTracks() {
    SceneNodeAnimation& a = *mAnimation;
    a.bindParameter<float>("posX", &mPosition.x, true);
    a.bindParameter<float>("posY", &mPosition.y, true);
    a.bindParameter<float>("rotation", &mRotation, true);
    a.bindParameter<float>("scaleX", &mScaleX, true);
    a.bindParameter<float>("scaleY", &mScaleY, true);
    a.bindParameter<V2>("pivotPoint", &mPivotPoint, true);
    a.bindParameter<float>("posZ", &mPosZ, true);
    a.bindParameter<TK::Color>("color", &mColor, true);
    a.bindParameter<float>("shear00", &mShear.m[0], true);
    a.bindParameter<float>("shear01", &mShear.m[1], true);
    a.bindParameter<float>("shear10", &mShear.m[3], true);
    a.bindParameter<float>("shear11", &mShear.m[4], true);
}

ISceneNode::~ISceneNode() {
    // Handles read null from here on, before any part of the node is taken down.
    mLife.clear();
    // Children go while the markers still exist, because removeChild() walks the markers of this
    // node and its ancestors. The loop ends because each deletion shortens the list.
    while (!mChildren.empty())
        delete mChildren.back();  // the child's destruction takes it out of the list
    for (Marker* marker : mMarkers)
        delete marker;
    mMarkers.clear();
    delete mAnimation;
    mAnimation = nullptr;
    setParent(nullptr, true);
    unregisterLoadedScene(this);
    if (currentStencilMask == this)
        currentStencilMask = nullptr;
}

// ---- tree ------------------------------------------------------------------------------------

void ISceneNode::setParent(ISceneNode* newParent, bool keepLocal) {
    // This test also ends the mutual calls: addChild() calls back with the parent already set and
    // returns here.
    if (newParent == mParent)
        return;
    // removeChild() calls setParent(nullptr) on this node while mParent is still set; that inner
    // call finds the node gone from the list, clears mParent and returns.
    if (mParent)
        mParent->removeChild(this, keepLocal);
    mParent = newParent;
    if (!newParent)
        return;
    if (!keepLocal) {
        // World is local times the parent's world, so local is world times the parent's inverse: a
        // node at world x 150 under an unrotated, unscaled parent at 100 gets local x 50. The
        // result must be taken before the setters below, since their refreshes overwrite
        // mWorldMatrix.
        const TK::Matrix3 local = mWorldMatrix * newParent->mWorldMatrix.inverse();
        float angle = mRotation;
        V2 position, scale;
        TK::Matrix3 shear;
        TK::Matrix3::decompose(local, angle, position, scale, mPivotPoint, shear);
        // decompose() delivers radians, while the node stores degrees.
        setRotation(angle * TK::RAD_TO_DEG);
        setScaleX(scale.x);
        setScaleY(scale.y);
        setPosition(position);
        mShear = shear;
        // setPosition() and the shear assignment just store values, so the matrices need this last
        // refresh.
        refreshTransform();
    }
    newParent->addChild(this, keepLocal);
}

void ISceneNode::addChild(ISceneNode* child, bool keepLocal) {
    // Null and a child already in the list are ignored; the latter stops the recursion when
    // setParent() calls back.
    if (!child || std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end())
        return;
    mChildren.push_back(child);
    child->setParent(this, keepLocal);
}

void ISceneNode::removeChild(ISceneNode* child, bool keepLocal) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return;
    mChildren.erase(it);
    // Markers higher up can refer to nodes deep in the tree, so every ancestor's markers must drop
    // the child, not just this node's.
    for (ISceneNode* n = this; n; n = n->mParent)
        for (Marker* marker : n->mMarkers)
            marker->removeNode(child);
    child->setParent(nullptr, keepLocal);
}

ISceneNode* ISceneNode::getRoot() {
    ISceneNode* n = this;
    while (n->mParent)
        n = n->mParent;
    return n;
}

// ---- transform -------------------------------------------------------------------------------

void ISceneNode::setRotation(float degrees) {
    mRotation = degrees;
    refreshTransform();
}

void ISceneNode::setScaleX(float scale) {
    mScaleX = scale;
    refreshTransform();
}

void ISceneNode::setScaleY(float scale) {
    mScaleY = scale;
    refreshTransform();
}

void ISceneNode::setPosition(const V2& position) { mPosition = position; }

void ISceneNode::setWorldPosition(const V2& point) {
    // The point is in scene coordinates and goes through the inverse of the parent's last built
    // world matrix.
    mPosition = mParent ? mParent->mWorldMatrix.inverse().transformPoint(point) : point;
    refreshTransform();
}

// Elements 6 and 7 of the matrix are its translation, so the y passed on is the world matrix's
// own.
void ISceneNode::setX(float x) { setWorldPosition(V2(x, mWorldMatrix.m[7])); }

void ISceneNode::setY(float y) { setWorldPosition(V2(mWorldMatrix.m[6], y)); }

void ISceneNode::rebuildTransform() {
    mLocalMatrix = TK::Matrix3::compose(mPosition, mRotation, V2(mScaleX, mScaleY), mPivotPoint, mShear);
    // The values the matrix was built from are remembered for comparison in refreshTransform().
    mBuiltPosition = mPosition;
    mBuiltRotation = mRotation;
    mBuiltPivotPoint = mPivotPoint;
    mBuiltScaleX = mScaleX;
    mBuiltScaleY = mScaleY;
    mBuiltShear = mShear;
    mBuiltParent = mParent;
    if (mParent) {
        mWorldMatrix = mLocalMatrix * mParent->mWorldMatrix;
        // The position alone is mapped, without the pivot's share, so this can differ from the
        // matrix translation: position 0, pivot 32 and scale 2 give a translation of -64 + 32 =
        // -32 but a world position of 0.
        mWorldPosition = mParent->mWorldMatrix.transformPoint(mPosition);
    } else {
        mWorldMatrix = mLocalMatrix;
        mWorldPosition = mPosition;
    }
    mTransformChanged = true;
}

void ISceneNode::refreshTransform() {
    // The comparison is with the values last built, not those of the previous frame, so slow drift
    // is not lost: steps of 0.0004 trigger a rebuild on the third, at 0.0012.
    const bool changed = movedMore(mPosition.x, mBuiltPosition.x) || movedMore(mPosition.y, mBuiltPosition.y) ||
                         movedMore(mRotation, mBuiltRotation) || movedMore(mScaleX, mBuiltScaleX) ||
                         movedMore(mScaleY, mBuiltScaleY) || movedMore(mPivotPoint.x, mBuiltPivotPoint.x) ||
                         movedMore(mPivotPoint.y, mBuiltPivotPoint.y) || movedMore(mShear.m[0], mBuiltShear.m[0]) ||
                         movedMore(mShear.m[1], mBuiltShear.m[1]) || movedMore(mShear.m[3], mBuiltShear.m[3]) ||
                         movedMore(mShear.m[4], mBuiltShear.m[4]) || mParent != mBuiltParent;
    mTransformChanged = changed;
    if (changed) {
        rebuildTransform();
    } else if (mParent && mParent->mTransformChanged) {
        // Only the parent moved, so the local matrix still holds and one multiplication is enough.
        // Setting the flag passes the change on to this node's children, which are refreshed
        // afterwards.
        mWorldMatrix = mLocalMatrix * mParent->mWorldMatrix;
        mWorldPosition = mParent->mWorldMatrix.transformPoint(mPosition);
        mTransformChanged = true;
    }
    for (ISceneNode* child : mChildren)
        child->refreshTransform();
}

// A plain sum in degrees, not wrapped: 350 under a parent at 20 gives 370.
float ISceneNode::getWorldRotation() const { return mRotation + (mParent ? mParent->getWorldRotation() : 0.0f); }

ISceneNode::V2 ISceneNode::getWorldOrigin() const {
    const TK::Matrix3& m = mChildren.empty() ? mWorldMatrix : mChildren.front()->mWorldMatrix;
    return m.getTranslation();
}

// ---- colour ----------------------------------------------------------------------------------

void ISceneNode::updateDerivedColor() { mDerivedColor = mParent ? mColor * mParent->mDerivedColor : mColor; }

void ISceneNode::setColor(const TK::Color& color) {
    mColor = color;
    // Children pick up the new colour at their own next updateDerivedColor().
    updateDerivedColor();
}

void ISceneNode::setColorFromFloats(float r, float g, float b, float a) { mColor.setFloats(r, g, b, a); }

// ---- frame work ------------------------------------------------------------------------------

void ISceneNode::update(float dt) {
    // stepAnimation() skips a disabled node's playback, so its clock is moved on here. This
    // applies to the node update() is called on, not to its descendants.
    if (!mEnabled)
        mAnimation->setTime(mAnimation->getTime() + dt);
    stepAnimation(dt);
    refreshTransform();
    updateDerivedTree(dt);
    selectCamera();
}

void ISceneNode::stepAnimation(float dt) {
    // A zero step writes the values at the current time into the fields even when the node is
    // stopped or disabled.
    if (dt == 0.0f)
        mAnimation->update(0.0f);
    if (mPlaying && mEnabled) {
        mAnimation->setLooped(mLoop);
        mAnimation->update(mReverse ? -dt : dt);
        if (mReverse && mAnimation->getTime() < 0.0f) {
            // Backwards past the start: a looped node wraps round to the end, another one stops
            // at the start.
            const float duration = mAnimation->getDuration();
            if (mLoop && duration > 0.0f) {
                const double t = mAnimation->getTime();
                // Subtracting whole durations brings the time into the range from 0 to the
                // duration: with a duration of 2, -0.25 becomes 1.75 and -4.5 becomes 1.5.
                mAnimation->setTime(static_cast<float>(t - double(duration) * std::floor(t / double(duration))));
            } else {
                mAnimation->setTime(0.0f);
            }
            // The fields still hold values from before the correction, so they are applied again.
            mAnimation->update(0.0f);
        }
    }
    for (size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->stepAnimation(dt);
}

void ISceneNode::updateDerivedTree(float dt) {
    if (mEnabled)
        updateDerived(dt);
    // Children are visited even below a disabled node, after their parent, whose derived colour
    // they multiply with. The index loop stays valid if the list grows during the pass.
    for (size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->updateDerivedTree(dt);
}

void ISceneNode::updateDerived(float dt) {
    updateDerivedColor();
    for (size_t i = 0; i < mMarkers.size(); ++i)
        mMarkers[i]->update(dt);
}

void ISceneNode::selectCamera() {
    if (!mCameraSelection)
        return;
    MovieCamera* best = nullptr;
    for (ISceneNode* child : mChildren) {
        if (child->getType() != SCENE_NODE_CAMERA || !child->isPlaying())
            continue;
        auto* camera = static_cast<MovieCamera*>(child);
        if (camera->getActivationTime() < 0.0f)
            continue;
        // On equal activation times the later child wins: 1, 3 and 3 select the third. When no
        // camera qualifies, the previous choice stays.
        if (!best || camera->getActivationTime() >= best->getActivationTime())
            best = camera;
    }
    if (best)
        mCamera = best;
}

void ISceneNode::gather(std::vector<ISceneNode*>& list) {
    list.push_back(this);
    for (ISceneNode* child : mChildren)
        child->gather(list);
}

void ISceneNode::render() {
    std::vector<ISceneNode*>& list = drawList();
    list.clear();
    list.reserve(1024);
    currentStencilMask = nullptr;
    gather(list);
    TK::RenderSystem* rs = TK::RenderSystem::instancePointer();
    TK::Transform2D saved;
    if (rs)
        saved = rs->getTransform();
    // The depth is each node's own mPosZ; a parent's depth is not added.
    std::stable_sort(list.begin(), list.end(), [](const ISceneNode* a, const ISceneNode* b) { return a->mPosZ < b->mPosZ; });
    for (ISceneNode* node : list)
        node->draw();
    if (rs)
        rs->setTransform(saved);
    // No node pointers are kept between passes, as nodes may be deleted before the next one.
    list.clear();
}

MovieCamera* ISceneNode::getRootCamera() { return getRoot()->mCamera; }

void ISceneNode::applyCameraTransform() {
    // Without a root camera the render system's current view is left as it is.
    mCamera = getRootCamera();
    if (!mCamera)
        return;
    TK::Transform2D view = mCamera->getViewTransform();
    if (mParallaxEnabled && mCamera->isParallaxEnabled()) {
        // Distance weakens the camera's movement: at depth 2 and coefficient 1 a view position of
        // (100, 40) becomes (50, 20). Depth 0 counts as 1, and the sign of the depth does not
        // matter.
        const float depth = mPosZ == 0.0f ? 1.0f : mPosZ;
        float divisor = std::fabs(depth) * mCamera->getParallaxCoef();
        // Written as a negated comparison so that NaN is caught along with values near 0.
        if (!(std::fabs(divisor) >= FLT_EPSILON))
            divisor = 1.0f;  // a missing coefficient must not throw the scene to infinity
        view.position.x /= divisor;
        view.position.y /= divisor;
    }
    if (TK::RenderSystem* rs = TK::RenderSystem::instancePointer())
        rs->setTransform(view);
}

// ---- hit test and sizes ----------------------------------------------------------------------

bool ISceneNode::hitTest(int x, int y, bool useAlpha) {
    if (!mEnabled)
        return false;
    if (useAlpha && mDerivedColor.getAlpha() == 0)
        return false;
    if (mChildren.empty())
        return false;
    if (mScaleX < 0.0001f || mScaleY < 0.0001f)
        return false;
    for (ISceneNode* child : mChildren)
        if (child->hitTest(x, y, useAlpha))
            return true;
    return false;
}

ISceneNode::V2 ISceneNode::getSize() const { return mParent ? V2(64.0f * mScaleX, 64.0f * mScaleY) : V2(0.0f, 0.0f); }

ISceneNode::V2 ISceneNode::getBoundsSize() const {
    V2 lo(0.0f, 0.0f), hi(0.0f, 0.0f);
    std::vector<const ISceneNode*> stack{this};
    while (!stack.empty()) {
        const ISceneNode* node = stack.back();
        stack.pop_back();
        const V2 size = node->getSize();
        const V2 e = lo + size;
        lo.x = std::min(lo.x, node->mWorldPosition.x);
        lo.y = std::min(lo.y, node->mWorldPosition.y);
        hi.x = std::max(hi.x, e.x);
        hi.y = std::max(hi.y, e.y);
        // Pushing the children in reverse makes them come off the stack in tree order, the order
        // gather() uses.
        for (auto it = node->mChildren.rbegin(); it != node->mChildren.rend(); ++it)
            stack.push_back(*it);
    }
    return hi - lo;
}

// The base has no size of its own to store, since getSize() derives it from the scale.
void ISceneNode::setSize(const V2&) {}

}  // namespace AE
