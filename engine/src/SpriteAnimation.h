#pragma once
// Frame animation: frames with durations, and one key-frame track per bound parameter whose
// interpolated value is written into the bound fields at every update.
#include <string>
#include <vector>

#include "Animation.h"
#include "Assert.h"

namespace TK {

class LuaScript2;

class SpriteAnimation {
public:
    SpriteAnimation() = default;
    // Tracks are cloned (keys and flags, no targets, no callbacks): the copy drives nothing
    // until its parameters are bound again.
    SpriteAnimation(const SpriteAnimation& other);
    SpriteAnimation& operator=(const SpriteAnimation&) = delete;
    ~SpriteAnimation();

    // Binds a field to the track of that name (created on first use). T is float,
    // Vector2<float>, Color or Rect; binding a name again with another type is fatal.
    template <class T>
    void bindParameter(const std::string& name, T* field, bool interpolate);

    // Appends an owned function to the first track of that name. Returns false (and the caller
    // keeps the function) when there is no such track.
    bool addParameterFunction(const std::string& name, IFunction* function);

    // The key of `frame` in the named track, asked with the type the track was bound with.
    template <class T>
    T& getParameterKey(const std::string& name, unsigned frame);

    void addFrame(float duration, int index = -1);
    void clearFrames();
    void setCurved(bool curved);

    // Loads the script, opens the global table (when the name is not empty) and reads its
    // "Animation" table. False on any failure, without a message.
    bool loadFromScript(const std::string& script, const std::string& table, const std::string& package);
    // Reads the "Animation" table of the table the script is positioned on.
    bool load(LuaScript2& script);

    void update(float dt);
    void setTime(float time) { mTime = time > 0.0f ? time : 0.0f; }
    float getTime() const { return mTime; }
    bool isFinished() const { return mLoop ? false : mTime >= mTotalDuration; }
    bool isPlaying() const { return mPlaying && mTime < mTotalDuration; }
    void play() { mPlaying = true; }
    void stop() { mPlaying = false; }
    void setLoop(bool loop) { mLoop = loop; }
    bool getLoop() const { return mLoop; }
    void setSpeedCoef(float speed) { mSpeedCoef = speed; }
    float getSpeedCoef() const { return mSpeedCoef; }
    bool isCurved() const { return mCurved; }

    float getTotalDuration() const { return mTotalDuration; }
    unsigned getFrameCount() const { return static_cast<unsigned>(mDurations.size()); }
    const std::vector<float>& getDurations() const { return mDurations; }
    const std::vector<Animation::IContainer*>& getTracks() const { return mTracks; }
    Animation::IContainer* findTrack(const std::string& name) const;

    // The frame shown at the current time, the next frame and the position between them
    // (what update applies). Needs at least one frame.
    void locate(unsigned* frame, unsigned* next, float* t) const;

private:
    std::vector<Animation::IContainer*> mTracks;
    std::vector<float> mDurations;
    float mTime = 0.0f;
    float mTotalDuration = 0.0f;
    bool mLoop = false;
    bool mPlaying = true;
    float mSpeedCoef = 1.0f;
    bool mCurved = false;
};

template <class T>
void SpriteAnimation::bindParameter(const std::string& name, T* field, bool interpolate) {
    if (Animation::IContainer* found = findTrack(name)) {
        auto* typed = dynamic_cast<Animation::Container<T>*>(found);
        TK_ASSERT(typed != nullptr, "Bad type specified");
        typed->setInterpolate(interpolate);
        typed->addTarget(field);
        return;
    }
    auto* track = new Animation::Container<T>(name);
    mTracks.push_back(track);
    track->setInterpolate(interpolate);
    track->addTarget(field);
    track->setCurved(mCurved);
}

template <class T>
T& SpriteAnimation::getParameterKey(const std::string& name, unsigned frame) {
    Animation::IContainer* found = findTrack(name);
    TK_ASSERT(found != nullptr, "Failed to find parameter with specified name");
    auto* typed = dynamic_cast<Animation::Container<T>*>(found);
    TK_ASSERT(typed != nullptr, "Bad type specified");
    TK_ASSERT(frame < typed->getKeyCount(), "Bad frameid specified");
    return typed->getKey(frame);
}

}  // namespace TK
