#pragma once
// AE::SoundSceneNode: a node that starts, stops and levels a sound of the sound manager in time
// with its animation. Its key-framed "play" (int, stepped) says whether the sound should sound,
// "volume" (float) sets its level; with fading on, the level follows the node's derived alpha.
// While the node plays and is enabled, the sound starts once per stretch of non-zero "play" and
// stops when "play" returns to 0, when the node is stopped or stops playing. It draws nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneNodeData.h"

namespace AE {

struct SoundSceneNodeData : ISceneNodeData {
    int mPlay = 0;
    float mVolume = 1.0f;
    int mGroup = 0;

    size_t getDataSize() const { return 129; }
};

class SoundFrameData : public IFrameData {
public:
    int mPlay = 0;
    float mVolume = 1.0f;

    SoundFrameData() = default;
    // The defaults, then read(node, frame, toWorld).
    SoundFrameData(ISceneNode& node, uint32_t frame, bool toWorld) { read(node, frame, toWorld); }
    // The base fields, then "play" and "volume" of the node's key at the frame.
    void read(ISceneNode& node, uint32_t frame, bool toWorld) override;
    size_t getDataSize() const override {
        return size_t(reinterpret_cast<const char*>(&mVolume + 1) - reinterpret_cast<const char*>(&mPosition));
    }
};

class SoundSceneNode : public ISceneNode {
public:
    SoundSceneNode();
    // The base copy; the copy holds its own reference to the resource and no sound.
    SoundSceneNode(const SoundSceneNode& source, ISceneNode* newParent);
    // Stops the node's sound and gives the resource back.
    ~SoundSceneNode() override;

    int getType() const override { return SCENE_NODE_SOUND; }
    void updateDerived(float dt) override;
    // Not playing: the node's sound stops at once. Then the base's.
    void setPlaying(bool playing, bool recursive) override;
    void storeKeyFrame(uint32_t frame) override;
    void writeFrameData(uint32_t frame, const IFrameData& data) override;
    ISceneNode* clone(ISceneNode* newParent) const override;
    void copyKeyFrame(uint32_t fromFrame, uint32_t toFrame) override;
    void insertKeyFrame(uint32_t frame) override;
    IFrameData* createFrameData(uint32_t frame, bool toWorld) override;
    void applyNodeData(const ISceneNodeData& data) override;
    ISceneNodeData* createNodeData(bool toWorld) override;
    void storeNodeData(ISceneNodeData& data, bool toWorld) override;
    void stopDerived() override;
    void writeState(DataStream& stream, bool relative) override;
    void readState(DataStream& stream) override;
    void draw() override {}

    // Holds the resource of the file (registered when new) in the group, with the node's priority;
    // a resource held before is given back.
    void loadSound(const std::string& file, int group);
    // Stops the sound and holds the resource again with the new priority.
    void setPriority(int priority);
    void setVolume(float volume);
    // Only the "play" value (1 or 0): neither the sound nor the node's playing state changes.
    void setPlaying(bool play) { mPlay = play ? 1 : 0; }
    void setFading(bool fading) { mFading = fading; }
    bool getFading() const { return mFading; }
    int getPriority() const { return mPriority; }
    float getVolume() const { return mVolume; }
    // Adds the frame (an existing one is kept) and writes "play", "volume", the node's colour,
    // scale 1 and its shear into its key.
    void setKeyFrame(int play, float volume, uint32_t frame);

    int getPlay() const { return mPlay; }
    int getGroup() const { return mGroup; }
    int getResourceId() const { return mResourceId; }
    int getSoundHandle() const { return mSoundHandle; }

private:
    void bindSoundTracks();
    void obtainResource(int priority);
    void releaseResource();
    // Forgets the handle of a sound that has ended: the sound manager gives the number to the
    // next sound it plays.
    void dropEndedSound();
    void forgetSound();

    int mPlay = 0;
    float mVolume = 1.0f;
    int mResourceId = -1;
    int mSoundHandle = 0;
    int mGroup = 0;
    bool mFading = false;
    int mPriority = 0;
    // The sound of the current stretch of non-zero "play" was started and has ended by itself:
    // it is not started again before "play" has been 0.
    bool mStartedInStretch = false;
};

}  // namespace AE
