/*
 * Drives the key frames of one node by turning a clock into an index pair and a blend factor,
 * which is handed to the tracks. update() runs the steps in a fixed order: duration, clock, wrap,
 * segment, current frame, factor, tracks; the factor is computed from the clock and the current
 * frame set just before it. Editing calls change the frame list and the tracks together, because
 * evaluation addresses keys by their position in the list. write() and read() walk the same fields
 * in the same order.
 */
#include "animationeditor/SceneNodeAnimation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "LogSystem.h"
#include "animationeditor/VectorStream.h"

namespace AE {

namespace {
const float kEpsilon = 1.1920929e-7f;
}

SceneNodeAnimation::SceneNodeAnimation(bool withCoeffAnimation) {
    if (withCoeffAnimation)
        makeCoeffAnimation();
}

SceneNodeAnimation::SceneNodeAnimation(const SceneNodeAnimation& other)
    : mFrames(other.mFrames),
      mLooped(other.mLooped),
      mPlaying(other.mPlaying),
      mFrameRate(other.mFrameRate),
      mSmooth(other.mSmooth),
      mTime(other.mTime),
      mCurrentFrame(other.mCurrentFrame),
      mDuration(other.mDuration),
      mFrameTime(other.mFrameTime),
      mLerpCoeff(other.mLerpCoeff) {
    mTracks.reserve(other.mTracks.size());
    // The clones are bound to nothing, so a copy does not write into the fields of the node it was
    // copied from; its owner binds them again by name.
    for (const IContainer* track : other.mTracks)
        mTracks.push_back(track->clone());
    if (other.mCoeffAnimation) {
        mCoeffAnimation = new SceneNodeAnimation(*other.mCoeffAnimation);
        // The nested track was cloned without its binding. It must point at this object's
        // mLerpCoeff, as the address held by the source belongs to another object.
        mCoeffAnimation->bindParameter<float>("mLerpCoeff", &mLerpCoeff, true);
    }
}

SceneNodeAnimation::~SceneNodeAnimation() {
    for (IContainer* track : mTracks)
        delete track;
    delete mCoeffAnimation;
}

void SceneNodeAnimation::makeCoeffAnimation() {
    // Passing false ends the recursion: the nested animation has no coefficient animation of its
    // own. The old pointer is overwritten here without being freed, so a caller that may already
    // have one deletes it first.
    mCoeffAnimation = new SceneNodeAnimation(false);
    mCoeffAnimation->setSmooth(true);
    mCoeffAnimation->bindParameter<float>("mLerpCoeff", &mLerpCoeff, true);
}

SceneNodeAnimation::IContainer* SceneNodeAnimation::findTrack(const std::string& name) const {
    for (IContainer* track : mTracks)
        if (track->name == name)
            return track;
    return nullptr;
}

void SceneNodeAnimation::update(float dt) {
    // The index arithmetic below needs at least one frame; with none, last would be -1.
    if (mFrames.empty())
        return;
    updateDuration();
    if (mPlaying)
        mTime += dt;
    // A clock exactly on the duration is not wrapped, so the last key can still be shown. With a
    // duration of 1 s, a clock of 2.5 s loses trunc(2.5) = 2 whole rounds and becomes 0.5 s. A
    // single key at frame 0 gives duration 0, which must not be divided by.
    if (mLooped && mDuration < mTime) {
        if (mDuration > 0.0f)
            mTime = static_cast<float>(double(mTime) - double(mDuration) * std::trunc(double(mTime) / double(mDuration)));
        else
            mTime = 0.0f;
    }
    int i = getSegmentIndex();
    const int last = static_cast<int>(mFrames.size()) - 1;
    // Taken before i is clamped: ahead of the first frame i is -1, so next is 0 and both keys are
    // key 0. On the last frame next stays at the last key.
    const int next = std::min(i + 1, last);
    const bool beforeFirst = i < 0;
    i = std::max(i, 0);
    // Must precede getLerpCoefficient(), which measures the elapsed time from mCurrentFrame.
    mCurrentFrame = mFrames[i];
    const float f = getLerpCoefficient(i, beforeFirst);
    for (IContainer* track : mTracks)
        track->apply(static_cast<uint32_t>(i), static_cast<uint32_t>(next), f);
}

int SceneNodeAnimation::getSegmentIndex() const {
    const size_t n = mFrames.size();
    if (n == 0)
        return -1;
    size_t i = 0;
    // With frames 0, 10, 20 and a frame time of 0.1 s, a clock of 1.2 s lies in [1.0, 2.0) and
    // gives 1, while 2.0 s falls out of the loop and gives 2. Start is inclusive and end
    // exclusive, so a key belongs to the segment it opens.
    for (; i + 1 < n; ++i) {
        const float s = static_cast<float>(mFrames[i]) * mFrameTime;
        const float e = static_cast<float>(mFrames[i + 1]) * mFrameTime;
        if (s <= mTime && mTime < e)
            return static_cast<int>(i);
        if (s > mTime)
            return -1;
    }
    return static_cast<int>(i);
}

float SceneNodeAnimation::getFrameLength(uint32_t index) const {
    const size_t n = mFrames.size();
    // The zero test comes first because n - 1 is unsigned and would wrap. The last frame opens no
    // segment, so its length is 0.
    if (n == 0 || index >= n - 1)
        return 0.0f;
    return static_cast<float>((1.0f / mFrameRate) * static_cast<float>(mFrames[index + 1] - mFrames[index]));
}

float SceneNodeAnimation::getLerpCoefficient(int index, bool beforeFirst) {
    const float local = mTime - static_cast<float>(mCurrentFrame) * mFrameTime;
    const float len = getFrameLength(static_cast<uint32_t>(std::max(index, 0)));
    // A length of about zero means the last key, or two keys on one frame, and selects the end of
    // the blend instead of dividing. A clock 0.25 s into a 1 s segment gives 0.25.
    float f = std::fabs(len) > kEpsilon ? std::min(local / len, 1.0f) : 1.0f;
    if (beforeFirst)
        f = 0.0f;
    if (!mCoeffAnimation)
        return f;
    // The nested clock is set rather than advanced, so both stay in step; update(0) then writes
    // mLerpCoeff through its bound track. A factor of 0.5 with a coefficient of 0.5 yields 0.25.
    mCoeffAnimation->setTime(mTime);
    if (mCoeffAnimation->mFrames.empty())
        mLerpCoeff = 1.0f;
    else
        mCoeffAnimation->update(0.0f);
    return std::clamp(f * mLerpCoeff, 0.0f, 1.0f);
}

void SceneNodeAnimation::setTime(float seconds) { mTime = std::max(0.0f, seconds); }

void SceneNodeAnimation::setFrameRate(float rate) {
    // Keys are stored as frame numbers and the clock in seconds, so a new rate shifts the clock's
    // place among the keys: 2 s is frame 48 at 24 fps but frame 24 at 12 fps.
    mFrameRate = rate;
    mFrameTime = rate > kEpsilon ? 1.0f / rate : 1.0f;
}

float SceneNodeAnimation::getDuration() const {
    if (mFrames.empty())
        return 0.0f;
    return static_cast<float>(mFrames.back()) * mFrameTime;
}

bool SceneNodeAnimation::addFrame(uint32_t frame, bool append) {
    // Append skips both the duplicate search and the sorting, so its caller must supply new frames
    // in ascending order.
    if (!append && std::find(mFrames.begin(), mFrames.end(), frame) != mFrames.end())
        return false;
    for (IContainer* track : mTracks)
        track->addKey(frame, append);
    mFrames.push_back(frame);
    if (!append)
        sortFrames();
    return true;
}

void SceneNodeAnimation::removeFrame(uint32_t index) {
    // The argument is a position in the list, not a frame number. The frame and the key at that
    // position go together, which keeps the indices aligned.
    if (index < mFrames.size()) {
        mFrames.erase(mFrames.begin() + index);
        for (IContainer* track : mTracks)
            track->removeKey(index);
    }
    sortFrames();
}

bool SceneNodeAnimation::moveFrame(uint32_t fromFrame, uint32_t toFrame) {
    if (fromFrame == toFrame)
        return false;
    auto it = std::find(mFrames.begin(), mFrames.end(), fromFrame);
    if (it == mFrames.end())
        return false;
    // With frames 0, 10 and 11, moving 0 to 10 steps past both taken numbers and lands on 12. The
    // tracks receive this final number, not the requested one.
    while (std::find(mFrames.begin(), mFrames.end(), toFrame) != mFrames.end())
        ++toFrame;
    *it = toFrame;
    for (IContainer* track : mTracks)
        track->moveKey(fromFrame, toFrame);
    sortFrames();
    return true;
}

bool SceneNodeAnimation::findFrame(uint32_t frame, uint32_t* index) const {
    for (size_t i = 0; i < mFrames.size(); ++i) {
        if (mFrames[i] == frame) {
            if (index)
                *index = static_cast<uint32_t>(i);
            return true;
        }
    }
    return false;
}

bool SceneNodeAnimation::getFrameData(uint32_t index, uint32_t* frame) const {
    if (index >= mFrames.size())
        return false;
    if (frame)
        *frame = mFrames[index];
    return true;
}

void SceneNodeAnimation::sortFrames() { std::sort(mFrames.begin(), mFrames.end()); }

void SceneNodeAnimation::setSmooth(bool smooth) {
    mSmooth = smooth;
    for (IContainer* track : mTracks)
        track->smooth = smooth ? 1 : 0;
}

// The curve accessors look the track up as a float track, so a colour or vector track is refused
// as a wrong type.
float& SceneNodeAnimation::getBezier(const std::string& name, uint32_t index) { return keyAt<float>(name, index).bezier; }

float& SceneNodeAnimation::getBezierCoeff(const std::string& name, uint32_t index) {
    return keyAt<float>(name, index).bezierCoeff;
}

uint8_t& SceneNodeAnimation::getBezierEnabled(const std::string& name, uint32_t index) {
    return keyAt<float>(name, index).bezierEnabled;
}

uint8_t& SceneNodeAnimation::getInterpolateFlag(const std::string& name) { return typedTrack<int>(name)->interpolate; }

void SceneNodeAnimation::write(DataStream& s) const {
    // Track names and the track count are not written, so the reader depends on having the same
    // tracks in the same order.
    for (const IContainer* track : mTracks)
        track->write(s);
    DataStream::writeVector(s, mFrames);
    DataStream::writeByte(s, mLooped);
    DataStream::writeByte(s, mPlaying);
    DataStream::writeInt32(s, mFrameRate);
    DataStream::writeByte(s, mSmooth);
    DataStream::writeInt32(s, mTime);
    DataStream::writeInt32(s, mCurrentFrame);
    DataStream::writeInt32(s, mDuration);
    DataStream::writeInt32(s, mFrameTime);
    DataStream::writeInt32(s, mLerpCoeff);
    const uint8_t hasCoeff = mCoeffAnimation ? 1 : 0;
    DataStream::writeByte(s, hasCoeff);
    if (mCoeffAnimation)
        mCoeffAnimation->write(s);
}

bool SceneNodeAnimation::tracksMatchFrames() const {
    for (const IContainer* track : mTracks)
        if (track->getKeyCount() != mFrames.size())
            return false;
    return true;
}

void SceneNodeAnimation::read(DataStream& s) {
    for (IContainer* track : mTracks)
        track->read(s);
    DataStream::readVector(s, mFrames);
    DataStream::readByte(s, mLooped);
    DataStream::readByte(s, mPlaying);
    DataStream::readInt32(s, mFrameRate);
    DataStream::readByte(s, mSmooth);
    DataStream::readInt32(s, mTime);
    DataStream::readInt32(s, mCurrentFrame);
    DataStream::readInt32(s, mDuration);
    DataStream::readInt32(s, mFrameTime);
    DataStream::readInt32(s, mLerpCoeff);
    uint8_t hasCoeff = 0;
    DataStream::readByte(s, hasCoeff);
    if (hasCoeff == 1) {
        // makeCoeffAnimation() replaces the pointer, so the old object is freed first. The new one
        // already has its bound track, which the nested read() needs to fill.
        delete mCoeffAnimation;
        makeCoeffAnimation();
        mCoeffAnimation->read(s);
    }
    if (!tracksMatchFrames()) {
        // Evaluation indexes keys by frame position: a stream that breaks the one-key-per-frame
        // rule would make it read past a track's keys.
        TK::logLine("ERROR: Animation stream holds a track whose keys do not match its frames; frames dropped");
        mFrames.clear();
        for (IContainer* track : mTracks)
            track->clearKeys();
    }
}

}  // namespace AE
