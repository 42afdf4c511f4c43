#pragma once
// The key-frame animation of one scene node: tracks of typed keys bound by parameter name to the
// node's fields, an ascending list of key frame numbers, and a clock. Each update advances the
// clock, finds the segment between two key frames that holds it, computes the blend factor and
// lets every track write its value into its bound fields. The optional nested coefficient
// animation (one float track "mLerpCoeff" on the same clock) reshapes the blend of every segment.
//
// Invariant: every track holds exactly one key per frame, at the frame's index. Streams that break
// it are refused on reading (the animation is left without frames).
#include <cstdint>
#include <string>
#include <vector>

#include "Color.h"
#include "Vector2.h"

namespace TK {
class LuaScript2;
}

namespace AE {

class DataStream;

class SceneNodeAnimation {
public:
    // One key of a track of value type T.
    template <class T>
    struct Key {
        T value{};
        T bezier{};              // curve handle
        float bezierCoeff = 0.5f;
        uint32_t frame = 0;
        uint8_t bezierEnabled = 0;
    };

    // The type-independent face of a track.
    struct IContainer {
        std::string name;
        uint8_t smooth = 0;       // copy of the animation's flag; carried, never read
        uint8_t interpolate = 1;  // 0: the segment's first key holds (stepped track)

        virtual ~IContainer() = default;
        // Reads the field `name` of the table and appends a key for the frame (see Container).
        virtual void loadKey(TK::LuaScript2& table, uint32_t frame) = 0;
        // Evaluates key a to key b at factor t and writes the result into every bound field.
        virtual void apply(uint32_t a, uint32_t b, float t) = 0;
        // Appends a key holding the last key's value (the zero value without keys); sorts unless
        // append is set.
        virtual void addKey(uint32_t frame, bool append) = 0;
        virtual void clearKeys() = 0;
        // Erases the key at the index when there is one; sorts in every case.
        virtual void removeKey(uint32_t index) = 0;
        // A new track of the same type, name, keys and flags, bound to nothing.
        virtual IContainer* clone() const = 0;
        // Renumbers the first key of fromFrame; false when there is none.
        virtual bool moveKey(uint32_t fromFrame, uint32_t toFrame) = 0;
        virtual void sortKeys() = 0;
        // Key count, raw key records, enabled, firstKey.
        virtual void write(DataStream& stream) const = 0;
        virtual void read(DataStream& stream) = 0;
        virtual uint32_t getKeyCount() const = 0;

        void setInterpolate(bool value) { interpolate = value ? 1 : 0; }
    };

    template <class T>
    class Container;

    explicit SceneNodeAnimation(bool withCoeffAnimation);
    // Tracks are cloned without their bound fields; the coefficient animation is copied and its
    // track bound to the copy's lerpCoeff.
    SceneNodeAnimation(const SceneNodeAnimation& other);
    SceneNodeAnimation& operator=(const SceneNodeAnimation&) = delete;
    ~SceneNodeAnimation();
    SceneNodeAnimation* clone() const { return new SceneNodeAnimation(*this); }

    // Advances the clock by dt while playing (dt may be negative), wraps a looped forward clock
    // and evaluates every track. Without frames nothing happens.
    void update(float dt);
    // The clock, clamped at 0.
    void setTime(float seconds);
    float getTime() const { return mTime; }
    // frameTime becomes 1/rate, or 1 s for a rate at or below FLT_EPSILON.
    void setFrameRate(float rate);
    float getFrameRate() const { return mFrameRate; }
    float getFrameTime() const { return mFrameTime; }
    void setLooped(bool looped) { mLooped = looped; }
    // True only when looped and there is at least one frame.
    bool isLooped() const { return mLooped && !mFrames.empty(); }
    void setPlaying(bool playing) { mPlaying = playing; }
    bool isPlaying() const { return mPlaying; }
    void play() { mPlaying = true; }
    void pause() { mPlaying = false; }
    // Time of the last key frame (0 without frames).
    float getDuration() const;
    void updateDuration() { mDuration = getDuration(); }
    uint32_t getCurrentFrame() const { return mCurrentFrame; }

    // Index of the segment that holds the clock: -1 before the first of two or more frames, the
    // last index at or after the last frame, 0 for one frame; -1 without frames.
    int getSegmentIndex() const;
    float getFrameLength(uint32_t index) const;
    float getLerpCoefficient(int index, bool beforeFirst);

    // Adds a key to every track (false when the frame exists and append is not set).
    bool addFrame(uint32_t frame, bool append);
    void removeFrame(uint32_t index);
    // Moves a frame; a taken target moves on to the next free number.
    bool moveFrame(uint32_t fromFrame, uint32_t toFrame);
    bool findFrame(uint32_t frame, uint32_t* index) const;
    bool getFrameData(uint32_t index, uint32_t* frame) const;
    void sortFrames();
    uint32_t getFrameCount() const { return static_cast<uint32_t>(mFrames.size()); }
    const std::vector<uint32_t>& getFrames() const { return mFrames; }
    void setSmooth(bool smooth);

    void write(DataStream& stream) const;
    // Reads into the tracks this animation already has (same names, types and order).
    void read(DataStream& stream);

    // --- Track binding and key access ---
    // Binds a field to the track of the name, creating the track when there is none. Fatal "Bad
    // type specified" when the name belongs to a track of another type.
    template <class T>
    void bindParameter(const std::string& name, T* field, bool interpolate);
    // Removes every binding of the field (no track: nothing).
    template <class T>
    void unbindParameter(const std::string& name, T* field);
    template <class T>
    Container<T>* addTrack(const std::string& name);
    // References into key index of the named track; fatal "Failed to find parameter with
    // specified name", "Bad frameIndex specified" or "Bad type specified". They stay valid until
    // the track's keys change.
    template <class T>
    T& getValue(const std::string& name, uint32_t index);
    float& getBezier(const std::string& name, uint32_t index);
    float& getBezierCoeff(const std::string& name, uint32_t index);
    uint8_t& getBezierEnabled(const std::string& name, uint32_t index);
    uint8_t& getInterpolateFlag(const std::string& name);
    // The value of the key that starts the current segment (the first key before it).
    template <class T>
    T& getCurrentValue(const std::string& name);
    // What the named track writes while the clock stands on the key of that index, as update()
    // evaluates it there: the key's value through the track's blend (at the start of the key's
    // segment, or at the end of the last). For a colour that is not the key's own value: a
    // channel of 255 comes out as 254. Fatal as getValue for a missing track or key.
    template <class T>
    T getValueOnKey(const std::string& name, uint32_t index) const;

    uint32_t getTrackCount() const { return static_cast<uint32_t>(mTracks.size()); }
    IContainer* getTrack(uint32_t index) const { return mTracks[index]; }
    // First track of the name, or null.
    IContainer* findTrack(const std::string& name) const;
    SceneNodeAnimation* getCoeffAnimation() const { return mCoeffAnimation; }
    float getLerpCoeff() const { return mLerpCoeff; }

private:
    template <class T>
    Container<T>* typedTrack(const std::string& name) const;
    template <class T>
    Key<T>& keyAt(const std::string& name, uint32_t index) const;
    void makeCoeffAnimation();
    bool tracksMatchFrames() const;

    std::vector<IContainer*> mTracks;
    std::vector<uint32_t> mFrames;
    bool mLooped = false;
    bool mPlaying = true;
    float mFrameRate = 24.0f;
    bool mSmooth = false;
    float mTime = 0.0f;
    uint32_t mCurrentFrame = 0;
    float mDuration = 0.0f;
    float mFrameTime = 1.0f / 24.0f;
    SceneNodeAnimation* mCoeffAnimation = nullptr;
    float mLerpCoeff = 1.0f;
};

}  // namespace AE

#include "animationeditor/AnimationContainer.h"
