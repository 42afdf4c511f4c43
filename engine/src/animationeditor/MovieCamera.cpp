/*
 * Keeps a camera node's view transform in step with its position, rotation and scale, and decides
 * which camera child its parent uses. The setters and updateDerived() write the view; setTime()
 * seeks, picks the parent's camera through selectCameraByTime() and works out where the clock
 * stands among the activation frames. addActivationFrame() keeps those frames ascending and
 * accepts them only where the node has a key, and the key frame methods update them along with the
 * animation.
 */
#include "animationeditor/MovieCamera.h"

#include <algorithm>
#include <cmath>

#include "animationeditor/VectorStream.h"

namespace AE {

MovieCamera::MovieCamera() { setParallaxEnabled(false); }

MovieCamera::MovieCamera(const MovieCamera& source, ISceneNode* newParent)
    : ISceneNode(source, newParent),
      mView(source.mView),
      mClock(source.mClock),
      mNextActivationTime(source.mNextActivationTime),
      mNextActivationIndex(source.mNextActivationIndex),
      mActivationTime(source.mActivationTime),
      mActivationFrames(source.mActivationFrames),
      mParallaxCoef(source.mParallaxCoef) {}

MovieCamera::~MovieCamera() {
    // Starts at the node itself and goes up to the root; ancestors that use another camera are
    // left alone. Without this they would keep a pointer to a deleted node.
    for (ISceneNode* n = this; n; n = n->getParent())
        if (n->getCamera() == this)
            n->setCamera(nullptr);
}

ISceneNode* MovieCamera::clone(ISceneNode* newParent) const { return new MovieCamera(*this, newParent); }

bool MovieCamera::rootChoosesCameras() { return getRoot()->getCameraSelection(); }

void MovieCamera::refreshView() {
    mView.position.set(-mPosition.x, -mPosition.y);
    mView.angle = mRotation;
    mView.scale.set(mScaleX, mScaleY);
}

void MovieCamera::updateDerived(float dt) {
    refreshView();
    if (!isPlaying() || !rootChoosesCameras())
        return;
    mClock += dt;
    // At most one activation is taken per call. The index test keeps the list access below in
    // range, for an empty list too.
    if (mClock > mNextActivationTime && mNextActivationIndex < float(mActivationFrames.size())) {
        mActivationTime = mNextActivationTime;
        const size_t k = static_cast<size_t>(mNextActivationIndex);
        mNextActivationIndex = float(k + 1);
        mNextActivationTime = float(mActivationFrames[k]) / mAnimation->getFrameRate();
    }
}

void MovieCamera::setRotation(float degrees) {
    ISceneNode::setRotation(degrees);
    mView.angle = degrees;
}

void MovieCamera::setScaleX(float scale) {
    ISceneNode::setScaleX(scale);
    mView.scale.x = scale;
}

void MovieCamera::setScaleY(float scale) {
    ISceneNode::setScaleY(scale);
    mView.scale.y = scale;
}

void MovieCamera::setPosition(const V2& position) {
    ISceneNode::setPosition(position);
    mView.position.set(-mWorldPosition.x, -mWorldPosition.y);
}

void MovieCamera::setTime(float seconds, bool recursive) {
    // Set first, because selectCameraByTime() reads it.
    mClock = seconds;
    ISceneNode::setTime(seconds, recursive);
    selectCameraByTime();
    mActivationTime = 0.0f;
    mNextActivationIndex = 0.0f;
    const float rate = mAnimation->getFrameRate();
    for (size_t i = 0; i < mActivationFrames.size(); ++i) {
        const float c = float(mActivationFrames[i]) / rate;
        // With frames 30, 60 and 90 at 30 frames a second, seeking to 1.5 passes 1.0, which
        // becomes the activation time, and stops at 2.0 as the next one, with index 1.
        if (mClock <= c) {
            mNextActivationTime = c;
            mNextActivationIndex = float(i);
            return;
        }
        mActivationTime = c;
    }
    // The clock is past the last activation; an index equal to the list size stops the stepping in
    // updateDerived().
    mNextActivationIndex = float(mActivationFrames.size());
}

void MovieCamera::selectCameraByTime() {
    ISceneNode* parent = getParent();
    if (!parent || !rootChoosesCameras())
        return;
    // The frame is truncated and comes from this camera's clock and frame rate, also when the
    // lists of its siblings are compared with it.
    const int f = static_cast<int>(mAnimation->getFrameRate() * mClock);
    int best = f;
    MovieCamera* chosen = nullptr;
    for (ISceneNode* child : parent->getChildren()) {
        if (child->getType() != SCENE_NODE_CAMERA)
            continue;
        auto* camera = static_cast<MovieCamera*>(child);
        const std::vector<int32_t>& frames = camera->mActivationFrames;
        // A camera whose first activation is still ahead is no candidate; front() is the earliest
        // because the list is kept sorted.
        if (frames.empty() || frames.front() > f)
            continue;
        size_t j = 0;
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i] <= f)
                j = i;
        // At frame 50 a camera with activations 0 and 40 is 10 frames behind and beats one with
        // 30, which is 20 behind. On a tie the later child wins.
        if (f - frames[j] <= best) {
            best = f - frames[j];
            chosen = camera;
        }
    }
    // Null when no camera child has reached an activation yet, which clears the parent's camera.
    parent->setCamera(chosen);
}

void MovieCamera::setKeyFrame(const V2& position, float angle, const V2& scale, uint32_t frame) {
    SceneNodeAnimation& a = *mAnimation;
    a.addFrame(frame, false);
    uint32_t i = 0;
    // The index is looked up after the insertion, since the new key can land in the middle of the
    // list; it then serves the nine tracks written below.
    a.findFrame(frame, &i);
    a.getValue<float>("posX", i) = position.x;
    a.getValue<float>("posY", i) = position.y;
    a.getValue<float>("rotation", i) = angle;
    a.getValue<float>("scaleX", i) = scale.x;
    a.getValue<float>("scaleY", i) = scale.y;
    a.getValue<float>("shear00", i) = mShear.m[0];
    a.getValue<float>("shear01", i) = mShear.m[1];
    a.getValue<float>("shear10", i) = mShear.m[3];
    a.getValue<float>("shear11", i) = mShear.m[4];
    // Has to follow addFrame(), because addActivationFrame() refuses a frame without a key.
    if (getParent() && getParent()->getRootCamera() == this)
        addActivationFrame(static_cast<int32_t>(frame));
}

void MovieCamera::storeKeyFrame(uint32_t frame) { setKeyFrame(mPosition, mRotation, V2(mScaleX, mScaleY), frame); }

void MovieCamera::addActivationFrame(int32_t frame) {
    if (frame < 0 || !hasKeyFrame(static_cast<uint32_t>(frame)))
        return;
    if (std::find(mActivationFrames.begin(), mActivationFrames.end(), frame) != mActivationFrames.end())
        return;
    mActivationFrames.push_back(frame);
    std::sort(mActivationFrames.begin(), mActivationFrames.end());
}

void MovieCamera::removeActivationFrame(int32_t frame) {
    auto it = std::find(mActivationFrames.begin(), mActivationFrames.end(), frame);
    if (it != mActivationFrames.end())
        mActivationFrames.erase(it);
}

void MovieCamera::removeKeyFrame(uint32_t frame) {
    ISceneNode::removeKeyFrame(frame);
    removeActivationFrame(static_cast<int32_t>(frame));
}

bool MovieCamera::moveKeyFrame(uint32_t fromFrame, uint32_t toFrame) {
    const bool moved = ISceneNode::moveKeyFrame(fromFrame, toFrame);
    auto it = std::find(mActivationFrames.begin(), mActivationFrames.end(), static_cast<int32_t>(fromFrame));
    if (it != mActivationFrames.end()) {
        *it = static_cast<int32_t>(toFrame);
        // The move can change the order: 10 and 20 become 20 and 30 when 10 goes to 30.
        std::sort(mActivationFrames.begin(), mActivationFrames.end());
    }
    return moved;
}

void MovieCamera::attachToParent() {
    if (ISceneNode* parent = getParent())
        parent->setCamera(this);
}

ISceneNodeData* MovieCamera::createNodeData(bool toWorld) {
    CameraData* data = new CameraData();
    storeNodeData(*data, toWorld);
    return data;
}

void MovieCamera::storeNodeData(ISceneNodeData& data, bool toWorld) {
    ISceneNode::storeNodeData(data, toWorld);
    // The activation time and the next activation's time and index are not in CameraData;
    // setTime() works them out again from the frames.
    if (auto* d = dynamic_cast<CameraData*>(&data)) {
        d->mView = mView;
        d->mClock = mClock;
        d->mParallaxCoef = mParallaxCoef;
        d->mActivationFrames = mActivationFrames;
    }
}

void MovieCamera::applyNodeData(const ISceneNodeData& data) {
    ISceneNode::applyNodeData(data);
    if (const auto* d = dynamic_cast<const CameraData*>(&data)) {
        mView = d->mView;
        mClock = d->mClock;
        mParallaxCoef = d->mParallaxCoef;
        mActivationFrames = d->mActivationFrames;
    }
}

void MovieCamera::writeState(DataStream& s, bool relative) {
    // readState() takes the fields in this same order, so the two have to change together.
    ISceneNode::writeState(s, relative);
    DataStream::writeTransform(s, mView);
    DataStream::writeInt32(s, mClock);
    DataStream::writeInt32(s, mNextActivationTime);
    DataStream::writeInt32(s, mNextActivationIndex);
    DataStream::writeInt32(s, mActivationTime);
    DataStream::writeVector(s, mActivationFrames);
    DataStream::writeInt32(s, mParallaxCoef);
}

void MovieCamera::readState(DataStream& s) {
    ISceneNode::readState(s);
    DataStream::readTransform(s, mView);
    DataStream::readInt32(s, mClock);
    DataStream::readInt32(s, mNextActivationTime);
    // Can be checked only once the list, which follows it in the stream, has been read; the
    // negated comparison below also catches NaN.
    DataStream::readInt32(s, mNextActivationIndex);
    DataStream::readInt32(s, mActivationTime);
    DataStream::readVector(s, mActivationFrames);
    DataStream::readInt32(s, mParallaxCoef);
    // The bookkeeping indexes the list: an index from a stream is held to it.
    if (!(mNextActivationIndex >= 0.0f) || mNextActivationIndex > float(mActivationFrames.size()))
        mNextActivationIndex = float(mActivationFrames.size());
}

}  // namespace AE
