// Scene control of AE::ISceneNode: lookup, playback, markers, key-frame editing, snapshots and the
// node-state stream; and the key-frame record AE::IFrameData.
#include <algorithm>
#include <cmath>

#include "LogSystem.h"
#include "MathUtils.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneNodeData.h"
#include "animationeditor/VectorStream.h"
#include "animationeditor/markers/Marker.h"

namespace AE {

// ---- lookup ----------------------------------------------------------------------------------

ISceneNode* ISceneNode::findNode(const std::string& name) {
    // Breadth-first search that starts with this node: among equal names the shallowest wins, then
    // the earliest in child order.
    std::vector<ISceneNode*> work;
    work.reserve(32);
    work.push_back(this);
    // The list grows inside the loop and may reallocate, so it is walked by index and its size is
    // read again on each pass.
    for (size_t read = 0; read < work.size(); ++read) {
        ISceneNode* node = work[read];
        if (node->mName == name)
            return node;
        work.insert(work.end(), node->mChildren.begin(), node->mChildren.end());
    }
    return nullptr;
}

ISceneNode* ISceneNode::findByPath(const std::string& path) {
    // The path must start with this node's own name. For "root/arm/hand" the node "root" consumes
    // its name and the slash, then offers "arm/hand" to its children.
    if (path.compare(0, mName.size(), mName) != 0)
        return nullptr;
    if (path.size() == mName.size())
        return this;
    // Rejects a longer name that merely shares the prefix, such as "rooted" on a node called
    // "root". The index is valid because the path is longer than the name here.
    if (path[mName.size()] != '/')
        return nullptr;
    const std::string rest = path.substr(mName.size() + 1);
    // A trailing slash, as in "root/", still means this node.
    if (rest.empty())
        return this;
    // Siblings may share a name, so a child that matches the first part but fails further down
    // does not end the search; the next one is tried.
    for (ISceneNode* child : mChildren)
        if (ISceneNode* found = child->findByPath(rest))
            return found;
    return nullptr;
}

std::vector<ISceneNode*> ISceneNode::getDescendants() const {
    std::vector<ISceneNode*> list(mChildren.begin(), mChildren.end());
    // Same growing-list walk as findNode(), but this node is left out. Parents come before their
    // children in the result.
    for (size_t i = 0; i < list.size(); ++i)
        list.insert(list.end(), list[i]->mChildren.begin(), list[i]->mChildren.end());
    return list;
}

// ---- playback --------------------------------------------------------------------------------

void ISceneNode::playForward(bool recursive) { play(false, recursive); }

void ISceneNode::play(bool reverse, bool recursive) {
    mPlaying = true;
    mAnimation->play();
    // A range of 0 to 0 replaces whatever range was stored before. The clock is not touched, so
    // playback goes on from its present time.
    mRangeFrom = mRangeTo = 0;
    mReverse = reverse;
    if (recursive)
        for (ISceneNode* child : mChildren)
            child->play(reverse, true);
}

void ISceneNode::stop(bool recursive) {
    mPlaying = false;
    mAnimation->pause();
    // Rewinds the clock without evaluating the tracks, so the bound fields keep their last values
    // until the next animation update. The direction and the range stay as they are.
    mAnimation->setTime(0.0f);
    stopDerived();
    if (recursive)
        for (ISceneNode* child : mChildren)
            child->stop(true);
}

void ISceneNode::pause(bool recursive) {
    mPlaying = false;
    mAnimation->pause();
    if (recursive)
        for (ISceneNode* child : mChildren)
            child->stop(true);
}

void ISceneNode::setPlaying(bool playing, bool recursive) {
    mPlaying = playing;
    mAnimation->setPlaying(true);
    if (recursive)
        for (ISceneNode* child : mChildren)
            child->setPlaying(playing, true);
}

void ISceneNode::setTime(float seconds, bool recursive) {
    mAnimation->setTime(seconds);
    // The tracks are evaluated first so that the node's own update works with the field values of
    // the new time. A step of 0 moves no clock, though a looped one past its end still wraps.
    mAnimation->update(0.0f);
    update(0.0f);
    if (recursive)
        for (size_t i = 0; i < mChildren.size(); ++i)
            mChildren[i]->setTime(seconds, true);
}

// At 24 fps frame 12 becomes 0.5 s. The product is formed just as getSegmentIndex() forms a key's
// start time, so the clock lands exactly on a key and not slightly before it. Children keep their
// time.
void ISceneNode::goToFrame(uint32_t frame) { setTime(float(frame) * mAnimation->getFrameTime(), false); }

void ISceneNode::setFrameRate(float fps, bool recursive) {
    mAnimation->setFrameRate(fps);
    if (recursive)
        for (ISceneNode* child : mChildren)
            child->setFrameRate(fps, true);
}

void ISceneNode::setLoop(bool loop, bool recursive) {
    // The loop flag exists twice, in the animation, where it controls the wrapping, and in the
    // node, where snapshots take it from. Change both together.
    mAnimation->setLooped(loop);
    mLoop = loop;
    if (recursive)
        for (ISceneNode* child : mChildren)
            child->setLoop(loop, true);
}

void ISceneNode::setEnabled(bool enabled) {
    mEnabled = enabled;
    // The whole subtree takes the value, so a child's own earlier setting is lost: disabling and
    // enabling a parent also enables children that were disabled before.
    for (ISceneNode* child : mChildren)
        child->setEnabled(enabled);
}

// ---- markers ---------------------------------------------------------------------------------

void ISceneNode::addMarker(Marker* marker) {
    // A null marker is ignored. Names are not checked for duplicates; a lookup returns the marker
    // that was added first.
    if (marker)
        mMarkers.push_back(marker);
}

// The silent lookup, for callers to whom a missing marker is normal; getMarker() adds the error
// line.
Marker* ISceneNode::findMarker(const std::string& name) const {
    for (Marker* marker : mMarkers)
        if (marker->getName() == name)
            return marker;
    return nullptr;
}

Marker* ISceneNode::getMarker(const std::string& name) const {
    Marker* marker = findMarker(name);
    if (!marker)
        TK::logf("ERROR: Can't find marker '%s' in node '%s'", name.c_str(), mName.c_str());
    return marker;
}

// Returns null after logging when the name is unknown, so callers that use the result must check
// it.
Marker* ISceneNode::playMarker(const std::string& name, bool restart) {
    Marker* marker = getMarker(name);
    if (marker)
        marker->play(restart);
    return marker;
}

Marker* ISceneNode::playMarkerIfExists(const std::string& name, bool restart) {
    Marker* marker = findMarker(name);
    if (marker)
        marker->play(restart);
    return marker;
}

void ISceneNode::stopMarker(const std::string& name, bool all) {
    if (Marker* marker = getMarker(name))
        marker->stop(all);
}

void ISceneNode::resetMarkers(bool recursive, bool restart) {
    for (Marker* marker : mMarkers) {
        // With restart set, a marker is started from the beginning before it is stopped; both
        // paths finish with stop(true).
        if (restart)
            marker->play(true);
        marker->stop(true);
    }
    if (recursive)
        for (ISceneNode* child : mChildren)
            child->resetMarkers(true, restart);
}

// ---- key frames ------------------------------------------------------------------------------

void ISceneNode::setKeyFrame(float x, float y, float z, float angle, float scaleX, float scaleY,
                             const TK::Color& color, const V2& pivot, const TK::Matrix3& shear, uint32_t frame) {
    SceneNodeAnimation& a = *mAnimation;
    // The result is ignored on purpose: false means that the frame exists, and its key is then
    // overwritten. Each track named below must exist with the given type, as the accessors are
    // fatal otherwise.
    a.addFrame(frame, false);
    uint32_t i = 0;
    // The index has to be looked up after the insertion, because sorting decides it: adding 10 to
    // frames 0 and 20 puts it at index 1. The curve settings of an existing key are not changed
    // here.
    a.findFrame(frame, &i);
    a.getValue<float>("posX", i) = x;
    a.getValue<float>("posY", i) = y;
    a.getValue<float>("rotation", i) = angle;
    a.getValue<float>("scaleX", i) = scaleX;
    a.getValue<float>("scaleY", i) = scaleY;
    a.getValue<V2>("pivotPoint", i) = pivot;
    a.getValue<float>("posZ", i) = z;
    a.getValue<TK::Color>("color", i) = color;
    // The matrix has rows of three, so track "shearRC" belongs to element R * 3 + C: shear10 is
    // m[3] and shear11 is m[4]. The other elements are not animated.
    a.getValue<float>("shear00", i) = shear.m[0];
    a.getValue<float>("shear01", i) = shear.m[1];
    a.getValue<float>("shear10", i) = shear.m[3];
    a.getValue<float>("shear11", i) = shear.m[4];
}

void ISceneNode::storeKeyFrame(uint32_t frame) {
    // Records the node's present local fields, whether they came from the tracks or were set
    // directly.
    setKeyFrame(mPosition.x, mPosition.y, mPosZ, mRotation, mScaleX, mScaleY, mColor, mPivotPoint, mShear, frame);
}

// The counterpart of IFrameData::read(): it creates the frame when needed and, unlike
// setKeyFrame(), also stores the curve settings.
void ISceneNode::writeFrameData(uint32_t frame, const IFrameData& d) {
    SceneNodeAnimation& a = *mAnimation;
    a.addFrame(frame, false);
    uint32_t i = 0;
    a.findFrame(frame, &i);
    // Writes a value with its handle, coefficient and flag into key i of one float track. It
    // captures i by reference, so it must run after findFrame().
    auto curve = [&](const char* name, float value, float bezier, float coeff, bool enabled) {
        a.getValue<float>(name, i) = value;
        a.getBezier(name, i) = bezier;
        a.getBezierCoeff(name, i) = coeff;
        a.getBezierEnabled(name, i) = enabled ? 1 : 0;
    };
    // Position and scale each have one curve flag in the record, which is written to both axis
    // tracks.
    curve("posX", d.mPosition.x, d.mPositionBezier.x, d.mPositionBezierCoeff.x, d.mPositionBezierEnabled);
    curve("posY", d.mPosition.y, d.mPositionBezier.y, d.mPositionBezierCoeff.y, d.mPositionBezierEnabled);
    curve("rotation", d.mRotation, d.mRotationBezier, d.mRotationBezierCoeff, d.mRotationBezierEnabled);
    curve("scaleX", d.mScale.x, d.mScaleBezier.x, d.mScaleBezierCoeff.x, d.mScaleBezierEnabled);
    curve("scaleY", d.mScale.y, d.mScaleBezier.y, d.mScaleBezierCoeff.y, d.mScaleBezierEnabled);
    // The remaining tracks get a value alone; the record has no curve settings for them.
    a.getValue<V2>("pivotPoint", i) = d.mPivotPoint;
    a.getValue<float>("posZ", i) = d.mPosZ;
    a.getValue<TK::Color>("color", i) = d.mColor;
    a.getValue<float>("shear00", i) = d.mShear.m[0];
    a.getValue<float>("shear01", i) = d.mShear.m[1];
    a.getValue<float>("shear10", i) = d.mShear.m[3];
    a.getValue<float>("shear11", i) = d.mShear.m[4];
}

void ISceneNode::removeKeyFrame(uint32_t frame) {
    uint32_t i = 0;
    // Translates the frame number into the index that removeFrame() expects. A frame without a key
    // changes nothing.
    if (mAnimation->findFrame(frame, &i))
        mAnimation->removeFrame(i);
}

bool ISceneNode::moveKeyFrame(uint32_t fromFrame, uint32_t toFrame) { return mAnimation->moveFrame(fromFrame, toFrame); }

namespace {

// The values of the common tracks at one key, copied out: adding a frame moves the keys.
struct CommonKey {
    float x, y, z, angle, scaleX, scaleY;
    TK::Color color;
    TK::Vector2<float> pivot;
    TK::Matrix3 shear;
};

// The index must be that of an existing key, and the common tracks must all be present, or the
// accessors end in a fatal error.
CommonKey keyAtIndex(SceneNodeAnimation& a, uint32_t i) {
    CommonKey k;
    k.x = a.getValue<float>("posX", i);
    k.y = a.getValue<float>("posY", i);
    k.z = a.getValue<float>("posZ", i);
    k.angle = a.getValue<float>("rotation", i);
    k.scaleX = a.getValue<float>("scaleX", i);
    k.scaleY = a.getValue<float>("scaleY", i);
    k.color = a.getValue<TK::Color>("color", i);
    k.pivot = a.getValue<TK::Vector2<float>>("pivotPoint", i);
    // Four elements are filled; the others keep what a default Matrix3 holds.
    k.shear.m[0] = a.getValue<float>("shear00", i);
    k.shear.m[1] = a.getValue<float>("shear01", i);
    k.shear.m[3] = a.getValue<float>("shear10", i);
    k.shear.m[4] = a.getValue<float>("shear11", i);
    return k;
}

}  // namespace

void ISceneNode::copyKeyFrame(uint32_t fromFrame, uint32_t toFrame) {
    // An existing key at the target is kept, not overwritten. A missing source also leaves the
    // animation as it was.
    if (hasKeyFrame(toFrame))
        return;
    uint32_t i = 0;
    if (!mAnimation->findFrame(fromFrame, &i))
        return;
    // The values must be taken before the new frame goes in, as that shifts indices: copying 20 to
    // 5 in frames 10 and 20 moves the source from index 1 to 2. Curve settings are not part of the
    // copy.
    const CommonKey k = keyAtIndex(*mAnimation, i);
    setKeyFrame(k.x, k.y, k.z, k.angle, k.scaleX, k.scaleY, k.color, k.pivot, k.shear, toFrame);
}

void ISceneNode::insertKeyFrame(uint32_t frame) {
    if (hasKeyFrame(frame))
        return;
    // The key that starts the current segment (the first key before it); checked as the
    // current-value access checks it.
    mAnimation->getCurrentValue<float>("posX");
    // The clock picks the source key, not the frame argument: with keys at 0 and 10, the clock on
    // frame 4 and 7 requested, frame 7 gets the values of key 0, unblended. Ahead of the first key
    // the segment index is -1, and the clamp selects key 0.
    const CommonKey k = keyAtIndex(*mAnimation, static_cast<uint32_t>(std::max(0, mAnimation->getSegmentIndex())));
    setKeyFrame(k.x, k.y, k.z, k.angle, k.scaleX, k.scaleY, k.color, k.pivot, k.shear, frame);
}

bool ISceneNode::hasKeyFrame(uint32_t frame) const { return mAnimation->findFrame(frame, nullptr); }

uint32_t ISceneNode::getKeyFrameNumber(uint32_t index) const {
    uint32_t frame = 0;
    // 0 stands both for an index out of range and for a key on frame 0, so a caller that must tell
    // them apart checks the index first.
    return mAnimation->getFrameData(index, &frame) ? frame : 0;
}

namespace {

// The index of the key that starts the segment holding the frame (the first key before it).
uint32_t keyHolding(const std::vector<uint32_t>& frames, uint32_t frame) {
    // For frames 0, 10 and 20, frame 15 gives index 1. A frame ahead of the first key gives 0, and
    // so does an empty list, so callers test for emptiness before using the index.
    uint32_t k = 0;
    for (uint32_t i = 0; i < frames.size(); ++i)
        if (frames[i] <= frame)
            k = i;
    return k;
}

}  // namespace

TK::Matrix3 ISceneNode::getWorldMatrixAtFrame(uint32_t frame) const {
    // The local matrix stands on the left and the parent's on the right, up to the root. Each
    // ancestor is sampled at the same frame number from its own keys, and no clock is moved.
    const TK::Matrix3 local = getLocalMatrixAtFrame(frame);
    return mParent ? local * mParent->getWorldMatrixAtFrame(frame) : local;
}

TK::Color ISceneNode::getColorAtFrame(uint32_t frame) const {
    const std::vector<uint32_t>& frames = mAnimation->getFrames();
    const SceneNodeAnimation::IContainer* track = mAnimation->findTrack("color");
    // Without frames the index is 0, and the key count test below then catches a track that has no
    // keys.
    const uint32_t k = frames.empty() ? 0 : keyHolding(frames, frame);
    // A colour track that did not load writes nothing: the node keeps its own colour.
    if (!track || k >= track->getKeyCount())
        return mColor;
    return mAnimation->getValueOnKey<TK::Color>("color", k);
}

TK::Matrix3 ISceneNode::getLocalMatrixAtFrame(uint32_t frame) const {
    // A node without frames has nothing to sample, so its present local matrix is the answer.
    TK::Matrix3 local = mLocalMatrix;
    const std::vector<uint32_t>& frames = mAnimation->getFrames();
    if (!frames.empty()) {
        // The key that opens the segment is used as it stands, without blending: between keys 0
        // and 10, frame 9 still yields the transform of key 0.
        const uint32_t k = keyHolding(frames, frame);
        SceneNodeAnimation& a = *mAnimation;
        TK::Matrix3 shear;
        shear.m[0] = a.getValue<float>("shear00", k);
        shear.m[1] = a.getValue<float>("shear01", k);
        shear.m[3] = a.getValue<float>("shear10", k);
        shear.m[4] = a.getValue<float>("shear11", k);
        local = TK::Matrix3::compose(V2(a.getValue<float>("posX", k), a.getValue<float>("posY", k)),
                                     a.getValue<float>("rotation", k),
                                     V2(a.getValue<float>("scaleX", k), a.getValue<float>("scaleY", k)),
                                     a.getValue<V2>("pivotPoint", k), shear);
    }
    return local;
}

// ---- snapshots -------------------------------------------------------------------------------

IFrameData* ISceneNode::createFrameData(uint32_t frame, bool toWorld) { return new IFrameData(*this, frame, toWorld); }

ISceneNodeData* ISceneNode::createNodeData(bool toWorld) {
    // The record is allocated here and returned as a raw pointer, so the caller has to delete it.
    ISceneNodeData* data = new ISceneNodeData();
    storeNodeData(*data, toWorld);
    return data;
}

void ISceneNode::relativeTransform(V2& position, float& rotation, V2& scale, TK::Matrix3& shear) const {
    // World is local times the parent's world, so local is world times the parent's inverse. The
    // result depends on both stored world matrices being current. There must be a parent; both
    // callers check that first.
    const TK::Matrix3 local = mWorldMatrix * mParent->mWorldMatrix.inverse();
    float angle = mRotation;
    TK::Matrix3::decompose(local, angle, position, scale, mPivotPoint, shear);
    rotation = angle * TK::RAD_TO_DEG;  // the record keeps degrees, as everywhere else
}

void ISceneNode::storeNodeData(ISceneNodeData& d, bool toWorld) {
    d.mColor = mColor;
    d.mRotation = mRotation;
    d.mPivotPoint = mPivotPoint;
    d.mPosition = mPosition;
    d.mDerivedColor = mDerivedColor;
    d.mScaleX = mScaleX;
    d.mScaleY = mScaleY;
    d.mPosZ = mPosZ;
    d.mParallaxEnabled = mParallaxEnabled;
    d.mWorldMatrix = mWorldMatrix;
    d.mShear = mShear;
    d.mEnabled = mEnabled;
    d.mLoop = mLoop;
    // The plain fields copied above are replaced by a transform relative to the parent, worked out
    // from the world matrices. A root has no parent and keeps its plain fields.
    if (toWorld && mParent) {
        V2 scale;
        relativeTransform(d.mPosition, d.mRotation, scale, d.mShear);
        d.mScaleX = scale.x;
        d.mScaleY = scale.y;
    }
}

// Restores the fields of the record without touching key frames, so a field that is bound to a
// track is written over at the next evaluation of the animation.
void ISceneNode::applyNodeData(const ISceneNodeData& d) {
    mColor = d.mColor;
    mRotation = d.mRotation;
    mPivotPoint = d.mPivotPoint;
    mPosition = d.mPosition;
    mDerivedColor = d.mDerivedColor;
    mScaleX = d.mScaleX;
    mScaleY = d.mScaleY;
    mPosZ = d.mPosZ;
    mParallaxEnabled = d.mParallaxEnabled;
    mWorldMatrix = d.mWorldMatrix;
    mShear = d.mShear;
    mEnabled = d.mEnabled;
    mLoop = d.mLoop;
}

void ISceneNode::writeState(DataStream& s, bool relative) {
    // Works on copies, so writing a relative transform leaves the node's own fields unchanged.
    V2 position = mPosition, scale(mScaleX, mScaleY);
    float rotation = mRotation;
    TK::Matrix3 shear = mShear;
    // Without a parent a relative request falls back to the plain fields, and the flag at the end
    // of the record is then 0.
    const bool isRelative = relative && mParent;
    if (isRelative)
        relativeTransform(position, rotation, scale, shear);
    // The stream has no field names or sizes to resynchronise by: order and width here must match
    // readState() line for line, and a change to one needs the same change in the other.
    DataStream::writeString(s, mResourceFile);
    DataStream::writeString(s, mName);
    DataStream::writeString(s, mResourceName);
    DataStream::writeInt64(s, position);
    DataStream::writeInt32(s, rotation);
    DataStream::writeInt64(s, mPivotPoint);
    DataStream::writeInt32(s, scale.x);
    DataStream::writeInt32(s, scale.y);
    DataStream::writeMatrix(s, shear);
    DataStream::writeInt32(s, mPosZ);
    DataStream::writeInt64(s, mReserved);
    DataStream::writeByte(s, mParallaxEnabled);
    DataStream::writeInt32(s, mColor);
    DataStream::writeInt32(s, mDerivedColor);
    DataStream::writeByte(s, mPlaying);
    DataStream::writeByte(s, mEnabled);
    DataStream::writeByte(s, mLoop);
    s.write(mFlags, 5);
    DataStream::writeByte(s, mReverse);
    DataStream::writeInt32(s, mRangeFrom);
    DataStream::writeInt32(s, mRangeTo);
    DataStream::writeByte(s, mCameraSelection);
    DataStream::writeMatrix(s, mWorldMatrix);
    // The length of this block varies with the tracks and their keys, so the flag after it can be
    // reached only by reading the animation in full.
    mAnimation->write(s);
    const uint8_t relativeFlag = isRelative ? 1 : 0;
    DataStream::writeByte(s, relativeFlag);
}

void ISceneNode::readState(DataStream& s) {
    DataStream::readString(s, mResourceFile);
    DataStream::readString(s, mName);
    DataStream::readString(s, mResourceName);
    // The transform goes straight into the local fields, whether the writer stored it plain or
    // relative to the parent.
    DataStream::readInt64(s, mPosition);
    DataStream::readInt32(s, mRotation);
    DataStream::readInt64(s, mPivotPoint);
    DataStream::readInt32(s, mScaleX);
    DataStream::readInt32(s, mScaleY);
    DataStream::readMatrix(s, mShear);
    DataStream::readInt32(s, mPosZ);
    DataStream::readInt64(s, mReserved);
    DataStream::readByte(s, mParallaxEnabled);
    DataStream::readInt32(s, mColor);
    DataStream::readInt32(s, mDerivedColor);
    DataStream::readByte(s, mPlaying);
    DataStream::readByte(s, mEnabled);
    DataStream::readByte(s, mLoop);
    s.read(mFlags, 5);
    DataStream::readByte(s, mReverse);
    DataStream::readInt32(s, mRangeFrom);
    DataStream::readInt32(s, mRangeTo);
    DataStream::readByte(s, mCameraSelection);
    DataStream::readMatrix(s, mWorldMatrix);
    // The tracks must already be bound on this node, with the types and order they had when
    // written, since the animation creates none of its own main tracks while reading.
    mAnimation->read(s);
    uint8_t relativeFlag = 0;
    // Must be read even so, to leave the stream at the start of whatever follows this record.
    DataStream::readByte(s, relativeFlag);
}

// ---- IFrameData ------------------------------------------------------------------------------

IFrameData::IFrameData(ISceneNode& node, uint32_t frame, bool toWorld) { read(node, frame, toWorld); }

void IFrameData::read(ISceneNode& node, uint32_t frame, bool toWorld) {
    SceneNodeAnimation& a = *node.getAnimation();
    uint32_t i = 0;
    // An unknown frame leaves the record as it was; a newly constructed one then keeps its
    // defaults.
    if (!a.findFrame(frame, &i))
        return;
    mPosition.set(a.getValue<float>("posX", i), a.getValue<float>("posY", i));
    mPositionBezier.set(a.getBezier("posX", i), a.getBezier("posY", i));
    mPositionBezierCoeff.set(a.getBezierCoeff("posX", i), a.getBezierCoeff("posY", i));
    // One flag serves both axes and is taken from the X track; writeFrameData() sets both tracks
    // alike. Scale is handled the same way.
    mPositionBezierEnabled = a.getBezierEnabled("posX", i) != 0;
    mRotation = a.getValue<float>("rotation", i);
    mRotationBezier = a.getBezier("rotation", i);
    mRotationBezierCoeff = a.getBezierCoeff("rotation", i);
    mRotationBezierEnabled = a.getBezierEnabled("rotation", i) != 0;
    mPivotPoint = a.getValue<TK::Vector2<float>>("pivotPoint", i);
    mScale.set(a.getValue<float>("scaleX", i), a.getValue<float>("scaleY", i));
    mScaleBezier.set(a.getBezier("scaleX", i), a.getBezier("scaleY", i));
    mScaleBezierCoeff.set(a.getBezierCoeff("scaleX", i), a.getBezierCoeff("scaleY", i));
    mScaleBezierEnabled = a.getBezierEnabled("scaleX", i) != 0;
    mPosZ = a.getValue<float>("posZ", i);
    mColor = a.getValue<TK::Color>("color", i);
    mShear.m[0] = a.getValue<float>("shear00", i);
    mShear.m[1] = a.getValue<float>("shear01", i);
    mShear.m[3] = a.getValue<float>("shear10", i);
    mShear.m[4] = a.getValue<float>("shear11", i);
    if (toWorld) {
        // The key's local transform is composed first and then multiplied by the parent's world
        // matrix sampled at this frame, so the node's clock and present pose play no part.
        TK::Matrix3 m = TK::Matrix3::compose(mPosition, mRotation, mScale, mPivotPoint, mShear);
        if (node.getParent())
            m = m * node.getParent()->getWorldMatrixAtFrame(frame);
        float angle = mRotation;
        // The matrix is complete by now, so the members it was built from can take the results.
        // Position, scale and shear are replaced, and the angle is converted from radians to
        // degrees; curve settings, colour and depth stay as read from the key.
        TK::Matrix3::decompose(m, angle, mPosition, mScale, mPivotPoint, mShear);
        mRotation = angle * TK::RAD_TO_DEG;
    }
}

}  // namespace AE
