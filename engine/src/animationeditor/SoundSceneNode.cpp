/*
 * Turns the "play" and "volume" tracks of the animation into calls on the sound manager. The node
 * holds two numbers from the manager: the id of the resource obtained for its file, and the handle
 * of the sound it started, 0 when there is none. updateDerived compares the play value with that
 * handle and starts, levels or stops the sound; stopDerived and setPlaying end it from outside.
 * The other methods carry play and volume between the node, its keys, snapshot records and a
 * stream.
 */
#include "animationeditor/SoundSceneNode.h"

#include "LogSystem.h"
#include "animationeditor/SceneNodeAnimation.h"
#include "animationeditor/VectorStream.h"
#include "sound_system/SoundManager.h"

namespace AE {

namespace {

// Without a sound manager every sound call does nothing, as without an audio device.
TK::SoundManager* sounds() { return TK::SoundManager::instancePointer(); }

}  // namespace

void SoundFrameData::read(ISceneNode& node, uint32_t frame, bool toWorld) {
    IFrameData::read(node, frame, toWorld);
    SceneNodeAnimation& a = *node.getAnimation();
    uint32_t i = 0;
    // Without a key at the frame, mPlay and mVolume keep what they held: the defaults when called
    // from the constructor.
    if (!a.findFrame(frame, &i))
        return;
    mPlay = a.getValue<int>("play", i);
    mVolume = a.getValue<float>("volume", i);
}

SoundSceneNode::SoundSceneNode() { bindSoundTracks(); }

SoundSceneNode::SoundSceneNode(const SoundSceneNode& source, ISceneNode* newParent)
    : ISceneNode(source, newParent),
      mPlay(source.mPlay),
      mVolume(source.mVolume),
      mGroup(source.mGroup),
      mFading(source.mFading),
      mPriority(source.mPriority) {
    // The copy obtains the resource for itself, because each node gives back its own reference
    // when destroyed. The tracks are bound again so that they write into this node's fields and
    // not the source's.
    obtainResource(mPriority);
    bindSoundTracks();
}

SoundSceneNode::~SoundSceneNode() {
    if (TK::SoundManager* sm = sounds()) {
        // The sound is stopped before its resource is given back, so that nothing plays from a
        // released resource.
        if (mSoundHandle != 0)
            sm->stopSound(mSoundHandle);
        if (mResourceId > 0)
            sm->releaseResource(mResourceId);
    }
    mSoundHandle = 0;
    mResourceId = -1;
}

ISceneNode* SoundSceneNode::clone(ISceneNode* newParent) const { return new SoundSceneNode(*this, newParent); }

void SoundSceneNode::bindSoundTracks() {
    mAnimation->bindParameter<int>("play", &mPlay, false);
    mAnimation->bindParameter<float>("volume", &mVolume, true);
}

void SoundSceneNode::obtainResource(int priority) {
    TK::SoundManager* sm = sounds();
    if (!sm)
        return;
    const TK::SoundParams params(mResourceFile, mGroup, 1.0f, false, priority);
    mResourceId = sm->acquireResource(params);
    // An id of 0 from acquireResource means the resource is not registered yet, so it is created.
    // If that gives 0 as well, the node holds nothing, and the "> 0" tests elsewhere skip the
    // release.
    if (mResourceId == 0)
        mResourceId = sm->createResource(params);
}

void SoundSceneNode::releaseResource() {
    if (TK::SoundManager* sm = sounds(); sm && mResourceId > 0)
        sm->releaseResource(mResourceId);
    mResourceId = -1;
}

void SoundSceneNode::loadSound(const std::string& file, int group) {
    releaseResource();
    mGroup = group;
    mResourceFile = file;
    obtainResource(mPriority);
}

void SoundSceneNode::setPriority(int priority) {
    mPriority = priority;
    // The handle is kept here. dropEndedSound clears it once the manager no longer reports it as
    // playing, and a non-zero play then counts as already started.
    if (TK::SoundManager* sm = sounds(); sm && mSoundHandle != 0)
        sm->stopSound(mSoundHandle);
    releaseResource();
    obtainResource(mPriority);
}

void SoundSceneNode::setVolume(float volume) {
    if (TK::SoundManager* sm = sounds(); sm && mSoundHandle != 0)
        sm->setSoundVolume(mSoundHandle, volume);
    mVolume = volume;
}

void SoundSceneNode::dropEndedSound() {
    if (mSoundHandle == 0)
        return;
    TK::SoundManager* sm = sounds();
    if (sm && sm->isPlaying(mSoundHandle))
        return;
    mSoundHandle = 0;
    // A sound that ends while play is still non-zero must not start again. With play at 1 for two
    // seconds and a sound of one second, the flag becomes true after the first second and blocks
    // the start in updateDerived until play has been 0.
    mStartedInStretch = mPlay != 0;
}

void SoundSceneNode::forgetSound() {
    mSoundHandle = 0;
    mStartedInStretch = false;
}

void SoundSceneNode::updateDerived(float dt) {
    ISceneNode::updateDerived(dt);
    float volume = mVolume;
    // Fading scales the level by the derived alpha: volume 0.8 with alpha 51 gives 0.8 * 51 / 255
    // = 0.16. mVolume itself stays unscaled, since it is the track's value.
    if (mFading)
        volume = volume * float(mDerivedColor.getAlpha()) / 255.0f;
    TK::SoundManager* sm = sounds();
    // Must come before any use of the handle below, or a reused number would level or stop a sound
    // that belongs to someone else.
    dropEndedSound();
    if (mPlaying && mEnabled) {
        if (mSoundHandle != 0 && sm)
            sm->setSoundVolume(mSoundHandle, volume);
        if (mPlay == 0) {
            if (mSoundHandle != 0) {
                TK::logf("SoundSceneNode::updateDerived, stop(mHandle %i); A", mSoundHandle);
                if (sm)
                    sm->stopSound(mSoundHandle);
            }
            // Also clears mStartedInStretch, which arms the next start when play becomes non-zero
            // again.
            forgetSound();
        } else if (mSoundHandle == 0 && !mStartedInStretch) {
            // When no sound results, the handle stays 0 and the flag false, so the next update
            // tries again.
            mSoundHandle = sm ? sm->playSound(mResourceId) : 0;
            if (sm) {
                sm->setSoundVolume(mSoundHandle, volume);
                sm->setResourceLooped(mResourceId, mLoop);
            }
            TK::logf("SoundSceneNode::updateDerived, createAndPlay(mID %i); handle = %i B ", mResourceId, mSoundHandle);
        }
    } else if (mSoundHandle != 0 && sm && sm->isPlaying(mSoundHandle)) {
        TK::logf("SoundSceneNode::updateDerived, stop(mHandle %i); C ", mSoundHandle);
        sm->stopSound(mSoundHandle);
        // Clearing play keeps the sound silent when the node is enabled or played again, until the
        // track or a setter makes play non-zero.
        mPlay = 0;
        forgetSound();
    }
}

void SoundSceneNode::stopDerived() {
    TK::SoundManager* sm = sounds();
    if (mSoundHandle != 0 && sm && sm->isPlaying(mSoundHandle)) {
        sm->stopSound(mSoundHandle);
        TK::logf("SoundSceneNode::stopDerived, stop(mHandle %i); ", mSoundHandle);
        // Play is cleared only when a sound was really playing; the handle and the flag are
        // dropped in either case.
        mPlay = 0;
    }
    forgetSound();
}

void SoundSceneNode::setPlaying(bool playing, bool recursive) {
    if (!playing) {
        dropEndedSound();
        if (TK::SoundManager* sm = sounds(); sm && mSoundHandle != 0)
            sm->stopSound(mSoundHandle);
        // With the flag cleared too, playing again inside the same stretch of non-zero play starts
        // the sound anew.
        forgetSound();
    }
    ISceneNode::setPlaying(playing, recursive);
}

void SoundSceneNode::setKeyFrame(int play, float volume, uint32_t frame) {
    SceneNodeAnimation& a = *mAnimation;
    a.addFrame(frame, false);
    uint32_t i = 0;
    // Values are addressed by the key's index, not by its frame number, so the index is looked up
    // after the frame was added.
    a.findFrame(frame, &i);
    a.getValue<int>("play", i) = play;
    a.getValue<float>("volume", i) = volume;
    a.getValue<TK::Color>("color", i) = mColor;
    a.getValue<float>("scaleX", i) = 1.0f;
    a.getValue<float>("scaleY", i) = 1.0f;
    // Elements 0, 1, 3 and 4 are the upper left 2x2 part of the 3x3 matrix, whose rows are three
    // long.
    a.getValue<float>("shear00", i) = mShear.m[0];
    a.getValue<float>("shear01", i) = mShear.m[1];
    a.getValue<float>("shear10", i) = mShear.m[3];
    a.getValue<float>("shear11", i) = mShear.m[4];
}

void SoundSceneNode::storeKeyFrame(uint32_t frame) { setKeyFrame(mPlay, mVolume, frame); }

void SoundSceneNode::writeFrameData(uint32_t frame, const IFrameData& data) {
    ISceneNode::writeFrameData(frame, data);
    SceneNodeAnimation& a = *mAnimation;
    uint32_t i = 0;
    // Counts on the base call to have left a key at this frame.
    a.findFrame(frame, &i);
    int play = mPlay;
    float volume = mVolume;
    if (const auto* sound = dynamic_cast<const SoundFrameData*>(&data)) {
        play = sound->mPlay;
        volume = sound->mVolume;
    } else if (i > 0) {
        // A record without sound values repeats the key before it: a new key at index 2 takes play
        // and volume from index 1. At index 0 there is none before, so the node's current values
        // are used.
        play = a.getValue<int>("play", i - 1);
        volume = a.getValue<float>("volume", i - 1);
    }
    a.getValue<int>("play", i) = play;
    a.getValue<float>("volume", i) = volume;
}

void SoundSceneNode::copyKeyFrame(uint32_t fromFrame, uint32_t toFrame) {
    uint32_t i = 0;
    if (hasKeyFrame(toFrame) || !mAnimation->findFrame(fromFrame, &i))
        return;
    // Both values are copied out first, because adding the target frame can shift the keys and
    // their indices.
    const int play = mAnimation->getValue<int>("play", i);
    const float volume = mAnimation->getValue<float>("volume", i);
    setKeyFrame(play, volume, toFrame);
}

void SoundSceneNode::insertKeyFrame(uint32_t frame) {
    if (hasKeyFrame(frame))
        return;
    int play = mPlay;
    float volume = mVolume;
    if (mAnimation->getFrameCount() > 0) {
        play = mAnimation->getCurrentValue<int>("play");
        volume = mAnimation->getCurrentValue<float>("volume");
    }
    setKeyFrame(play, volume, frame);
}

IFrameData* SoundSceneNode::createFrameData(uint32_t frame, bool toWorld) {
    return new SoundFrameData(*this, frame, toWorld);
}

ISceneNodeData* SoundSceneNode::createNodeData(bool toWorld) {
    // The record is not kept here; the caller has to delete it.
    SoundSceneNodeData* data = new SoundSceneNodeData();
    storeNodeData(*data, toWorld);
    return data;
}

void SoundSceneNode::storeNodeData(ISceneNodeData& data, bool toWorld) {
    ISceneNode::storeNodeData(data, toWorld);
    // A record of another type receives the base fields only.
    if (auto* sound = dynamic_cast<SoundSceneNodeData*>(&data)) {
        sound->mPlay = mPlay;
        sound->mVolume = mVolume;
        sound->mGroup = mGroup;
    }
}

void SoundSceneNode::applyNodeData(const ISceneNodeData& data) {
    ISceneNode::applyNodeData(data);
    if (const auto* sound = dynamic_cast<const SoundSceneNodeData*>(&data)) {
        mPlay = sound->mPlay;
        mVolume = sound->mVolume;
        mGroup = sound->mGroup;
    }
}

void SoundSceneNode::writeState(DataStream& stream, bool relative) {
    ISceneNode::writeState(stream, relative);
    // readState must take these values in the same order and widths, as the stream carries no
    // names.
    DataStream::writeInt32(stream, mPlay);
    DataStream::writeInt32(stream, mVolume);
    DataStream::writeInt32(stream, mGroup);
    DataStream::writeByte(stream, mFading);
}

void SoundSceneNode::readState(DataStream& stream) {
    ISceneNode::readState(stream);
    DataStream::readInt32(stream, mPlay);
    DataStream::readInt32(stream, mVolume);
    DataStream::readInt32(stream, mGroup);
    uint8_t fading = 0;
    DataStream::readByte(stream, fading);
    mFading = fading != 0;
    // The old reference goes back first, because obtainResource overwrites the id. Both calls
    // follow the field reads, since the group is part of the request.
    releaseResource();
    obtainResource(0);
}

}  // namespace AE
