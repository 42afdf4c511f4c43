#pragma once
// The tracks of a scene node animation: Container<T> for float, TK::Vector2<float>, TK::Color, int
// and bool, and the templated binding and key access of SceneNodeAnimation.
//
// Evaluation of a segment (key a to key b at factor t): a disabled track writes nothing; a stepped
// track writes key a; otherwise a straight blend, or a cubic curve when key a or key b has its
// curve enabled (and the segment has two distinct keys). Each type has its own arithmetic:
//   float, Vector2: (1 - t) A + t B in double, rounded to float; the curve's Bernstein weights are
//     computed in double and rounded to float, the handles weighted 1 - |(1 - c) - t| and
//     1 - |c - t| with c the coefficient of key a.
//   Color: weights become colours of trunc(w * 255) per channel and multiply as TK::Color does
//     ((x * y) >> 8), so a blend at t = 0 turns a channel of 255 into 254.
//   int: k = trunc(1000 t), ((1000 - k) 1000 A + k 1000 B) / 1000000 truncated (64-bit arithmetic).
//   bool: (1 - t) A + t B is not zero. The int and bool curves are computed in float.
//
// Stream record of one key (little-endian, padding written as 0):
//   float, Color, int: value@0 bezier@4 coeff@8 frame@12 enabled@16, 20 bytes
//   Vector2:           value@0 bezier@8 coeff@16 frame@20 enabled@24, 28 bytes
//   bool:              value@0 bezier@1 coeff@4 frame@8 enabled@12, 16 bytes
#include <algorithm>
#include <string>
#include <vector>

#include "Assert.h"
#include "animationeditor/SceneNodeAnimation.h"

namespace AE {

template <class T>
class SceneNodeAnimation::Container : public SceneNodeAnimation::IContainer {
public:
    using KeyType = Key<T>;

    std::vector<T*> targets;
    std::vector<KeyType> keys;
    uint8_t enabled = 1;
    uint8_t firstKey = 1;

    explicit Container(const std::string& trackName) { name = trackName; }

    // Skipped while disabled. A value missing at the first loaded key disables the track for good;
    // missing at a later key is fatal "Failed to load animation parameter <name>". Keys are appended
    // unsorted.
    void loadKey(TK::LuaScript2& table, uint32_t frame) override;
    void apply(uint32_t a, uint32_t b, float t) override;
    void addKey(uint32_t frame, bool append) override;
    void clearKeys() override { keys.clear(); }
    void removeKey(uint32_t index) override;
    IContainer* clone() const override;
    bool moveKey(uint32_t fromFrame, uint32_t toFrame) override;
    void sortKeys() override;
    void write(DataStream& stream) const override;
    void read(DataStream& stream) override;
    uint32_t getKeyCount() const override { return static_cast<uint32_t>(keys.size()); }

    // The evaluated value of the segment (what apply writes).
    T evaluate(uint32_t a, uint32_t b, float t) const;
    static uint32_t recordSize();
};

extern template class SceneNodeAnimation::Container<float>;
extern template class SceneNodeAnimation::Container<TK::Vector2<float>>;
extern template class SceneNodeAnimation::Container<TK::Color>;
extern template class SceneNodeAnimation::Container<int>;
extern template class SceneNodeAnimation::Container<bool>;

// --- binding and key access ---

template <class T>
SceneNodeAnimation::Container<T>* SceneNodeAnimation::typedTrack(const std::string& name) const {
    IContainer* track = findTrack(name);
    if (!track)
        TK::reportAssert("TK", "Failed to find parameter with specified name", "animationeditor/animation", __LINE__);
    auto* typed = dynamic_cast<Container<T>*>(track);
    if (!typed)
        TK::reportAssert("TK", "Bad type specified", "animationeditor/animation", __LINE__);
    return typed;
}

template <class T>
SceneNodeAnimation::Key<T>& SceneNodeAnimation::keyAt(const std::string& name, uint32_t index) const {
    Container<T>* track = typedTrack<T>(name);
    if (index >= track->keys.size())
        TK::reportAssert("TK", "Bad frameIndex specified", "animationeditor/animation", __LINE__);
    return track->keys[index];
}

template <class T>
SceneNodeAnimation::Container<T>* SceneNodeAnimation::addTrack(const std::string& name) {
    auto* track = new Container<T>(name);
    track->smooth = mSmooth ? 1 : 0;
    mTracks.push_back(track);
    return track;
}

template <class T>
void SceneNodeAnimation::bindParameter(const std::string& name, T* field, bool interpolate) {
    Container<T>* typed = nullptr;
    if (IContainer* track = findTrack(name)) {
        typed = dynamic_cast<Container<T>*>(track);
        if (!typed)
            TK::reportAssert("TK", "Bad type specified", "animationeditor/animation", __LINE__);
    } else {
        typed = addTrack<T>(name);
    }
    typed->setInterpolate(interpolate);
    typed->targets.push_back(field);
}

template <class T>
void SceneNodeAnimation::unbindParameter(const std::string& name, T* field) {
    IContainer* track = findTrack(name);
    if (!track)
        return;
    auto* typed = dynamic_cast<Container<T>*>(track);
    if (!typed)
        TK::reportAssert("TK", "Bad type specified", "animationeditor/animation", __LINE__);
    std::vector<T*>& targets = typed->targets;
    for (size_t i = 0; i < targets.size();) {
        if (targets[i] == field) {
            targets[i] = targets.back();  // the last entry takes the freed place
            targets.pop_back();
        } else {
            ++i;
        }
    }
}

template <class T>
T& SceneNodeAnimation::getValue(const std::string& name, uint32_t index) {
    return keyAt<T>(name, index).value;
}

template <class T>
T& SceneNodeAnimation::getCurrentValue(const std::string& name) {
    return getValue<T>(name, static_cast<uint32_t>(std::max(0, getSegmentIndex())));
}

template <class T>
T SceneNodeAnimation::getValueOnKey(const std::string& name, uint32_t index) const {
    keyAt<T>(name, index);
    const Container<T>* track = typedTrack<T>(name);
    const uint32_t last = track->getKeyCount() - 1;
    return index < last ? track->evaluate(index, index + 1, 0.0f) : track->evaluate(index, index, 1.0f);
}

}  // namespace AE
