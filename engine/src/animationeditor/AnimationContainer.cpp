/*
 * Stores, evaluates and streams the key frames of one animated parameter. Keys come in through
 * loadKey(), addKey() or read(); apply() has evaluate() compute the value of a segment and copies
 * it to the bound targets. Arithmetic that differs between value types sits in the Arith
 * specialisations, so the container code is written once. Segments are addressed by key index,
 * which relies on frame order; loadKey() and an appending addKey() leave the sorting to the
 * caller.
 */
#include "animationeditor/AnimationContainer.h"

#include <cmath>
#include <cstdio>

#include "LuaScript2.h"
#include "animationeditor/VectorStream.h"

namespace AE {

namespace {

using V2 = TK::Vector2<float>;

// The four Bernstein weights of t: 1 - t rounded to float, each weight computed in double and
// rounded to float.
struct Bernstein {
    // Weights of key a, its handle, the handle of key b and key b, in that order; at t = 0.5 they
    // are 0.125, 0.375, 0.375 and 0.125.
    float w[4];
    explicit Bernstein(float t) {
        const float u = static_cast<float>(1.0 - double(t));
        const double du = u, dt = t;
        w[0] = static_cast<float>(du * du * du);
        w[1] = static_cast<float>(3.0 * du * du * dt);
        w[2] = static_cast<float>(3.0 * du * dt * dt);
        w[3] = static_cast<float>(dt * dt * dt);
    }
};

float blendFloat(float a, float b, float t) { return static_cast<float>((1.0 - double(t)) * a + double(t) * b); }

float curveFloat(float p0, float p1, float p2, float p3, const Bernstein& w) {
    return static_cast<float>(double(w.w[0] * p0) + double(w.w[1] * p1) + double(w.w[2] * p2) +
                              double(w.w[3] * p3));
}

// A weight as a colour of trunc(w * 255) in every channel (weights outside 0..1 come only from odd
// curve coefficients and are held to that range).
TK::Color weightColor(float w) { return TK::Color(std::clamp(w, 0.0f, 1.0f)); }

// Arithmetic of one value type.
template <class T>
struct Arith;

template <>
struct Arith<float> {
    static float blend(float a, float b, float t) { return blendFloat(a, b, t); }
    // One stored handle serves both sides of a key: added where the curve leaves the key,
    // subtracted in handleIn() where it arrives.
    static float handleOut(float p, float h, float w) { return p + h * w; }
    static float handleIn(float p, float h, float w) { return p - h * w; }
    static float curve(float p0, float p1, float p2, float p3, const Bernstein& w) {
        return curveFloat(p0, p1, p2, p3, w);
    }
    static bool load(TK::LuaScript2& s, const char* key, float* out) { return s.getFloat(key, out); }
};

template <>
struct Arith<V2> {
    static V2 blend(V2 a, V2 b, float t) { return V2(blendFloat(a.x, b.x, t), blendFloat(a.y, b.y, t)); }
    static V2 handleOut(V2 p, V2 h, float w) { return V2(p.x + h.x * w, p.y + h.y * w); }
    static V2 handleIn(V2 p, V2 h, float w) { return V2(p.x - h.x * w, p.y - h.y * w); }
    static V2 curve(V2 p0, V2 p1, V2 p2, V2 p3, const Bernstein& w) {
        return V2(curveFloat(p0.x, p1.x, p2.x, p3.x, w), curveFloat(p0.y, p1.y, p2.y, p3.y, w));
    }
    static bool load(TK::LuaScript2& s, const char* key, V2* out) { return s.getVector2(key, out); }
};

template <>
struct Arith<TK::Color> {
    using C = TK::Color;
    static C blend(C a, C b, float t) { return C::mix(a, b, t); }
    static C handleOut(C p, C h, float w) { return p + h * weightColor(w); }
    static C handleIn(C p, C h, float w) { return p - h * weightColor(w); }
    static C curve(C p0, C p1, C p2, C p3, const Bernstein& w) {
        return p0 * weightColor(w.w[0]) + p1 * weightColor(w.w[1]) + p2 * weightColor(w.w[2]) +
               p3 * weightColor(w.w[3]);
    }
    static bool load(TK::LuaScript2& s, const char* key, C* out) { return s.getColor(key, out); }
};

template <>
struct Arith<int> {
    // Fixed-point blend with t cut to thousandths. For a = 10, b = 20, t = 0.25: k = 250, the sum
    // is 7500000 + 5000000, and dividing by 1000000 gives 12. The products need 64 bits.
    static int blend(int a, int b, float t) {
        const int64_t k = static_cast<int64_t>(t * 1000.0f);
        return static_cast<int>(((1000 - k) * (int64_t(a) * 1000) + k * (int64_t(b) * 1000)) / 1000000);
    }
    static int handleOut(int p, int h, float w) { return static_cast<int>(float(p) + float(h) * w); }
    static int handleIn(int p, int h, float w) { return static_cast<int>(float(p) - float(h) * w); }
    static int curve(int p0, int p1, int p2, int p3, const Bernstein& w) {
        return static_cast<int>(curveFloat(float(p0), float(p1), float(p2), float(p3), w));
    }
    static bool load(TK::LuaScript2& s, const char* key, int* out) { return s.getInt(key, out); }
};

template <>
struct Arith<bool> {
    // For t in 0..1 a true key counts while its weight is not zero: true to false stays true until
    // t reaches 1, false to true switches right after t = 0.
    static bool blend(bool a, bool b, float t) { return (1.0 - double(t)) * double(a) + double(t) * double(b) != 0.0; }
    static bool handleOut(bool p, bool h, float w) { return float(p) + float(h) * w != 0.0f; }
    static bool handleIn(bool p, bool h, float w) { return float(p) - float(h) * w != 0.0f; }
    static bool curve(bool p0, bool p1, bool p2, bool p3, const Bernstein& w) {
        return curveFloat(float(p0), float(p1), float(p2), float(p3), w) != 0.0f;
    }
    static bool load(TK::LuaScript2& s, const char* key, bool* out) { return s.getBool(key, out); }
};

// Raw value images in key records.
template <class T>
void writeValue(DataStream& s, const T& v) {
    if constexpr (sizeof(T) == 8)
        DataStream::writeInt64(s, v);
    else if constexpr (sizeof(T) == 4)
        DataStream::writeInt32(s, v);
    else
        DataStream::writeByte(s, v);
}

template <class T>
void readValue(DataStream& s, T& v) {
    if constexpr (sizeof(T) == 8)
        DataStream::readInt64(s, v);
    else if constexpr (sizeof(T) == 4)
        DataStream::readInt32(s, v);
    else
        DataStream::readByte(s, v);
}

}  // namespace

template <class T>
uint32_t SceneNodeAnimation::Container<T>::recordSize() {
    // Must match the bytes write() puts out for a key: value and handle, then 12 for coefficient,
    // frame, flag and padding. A bool key has two more padding bytes: 1 + 1 + 2 + 12 = 16.
    if constexpr (std::is_same_v<T, bool>)
        return 16;
    else
        return 2 * sizeof(T) + 12;
}

template <class T>
void SceneNodeAnimation::Container<T>::loadKey(TK::LuaScript2& table, uint32_t frame) {
    if (!enabled)
        return;
    T value{};
    const bool ok = Arith<T>::load(table, name.c_str(), &value);
    enabled = (enabled && ok) ? 1 : 0;
    // The report is held back while firstKey is set, so a parameter absent from the first key just
    // switches its track off.
    if (!firstKey && !enabled) {
        char text[512];
        std::snprintf(text, sizeof text, "Failed to load animation parameter %s", name.c_str());
        TK::reportAssert("TK", text, "animationeditor/animation", __LINE__);
    }
    if (enabled) {
        KeyType key;
        key.value = value;
        key.frame = frame;
        keys.push_back(key);
    }
    firstKey = 0;
}

template <class T>
T SceneNodeAnimation::Container<T>::evaluate(uint32_t a, uint32_t b, float t) const {
    const KeyType& ka = keys[a];
    const KeyType& kb = keys[b];
    if (!interpolate)
        return ka.value;
    if ((!ka.bezierEnabled && !kb.bezierEnabled) || keys.size() < 2 || a == b)
        return Arith<T>::blend(ka.value, kb.value, t);
    const T p0 = ka.value;
    const T p3 = kb.value;
    // A key without a curve keeps its control point on the key itself, so one enabled key bends
    // the segment from its side.
    T p1 = p0;
    T p2 = p3;
    if (ka.bezierEnabled) {
        // The pull of the handle peaks at t = 1 - coefficient: with 0.25 it is 0.25 at t = 0, 1 at
        // t = 0.75 and 0.75 at t = 1.
        const float wA = 1.0f - std::fabs((1.0f - ka.bezierCoeff) - t);
        p1 = Arith<T>::handleOut(p0, ka.bezier, wA);
    }
    if (kb.bezierEnabled) {
        // Mirrored, with the peak at t = coefficient. This too reads key a, so the coefficient
        // stored in key b has no effect on this segment.
        const float wB = 1.0f - std::fabs(ka.bezierCoeff - t);
        p2 = Arith<T>::handleIn(p3, kb.bezier, wB);
    }
    return Arith<T>::curve(p0, p1, p2, p3, Bernstein(t));
}

template <class T>
void SceneNodeAnimation::Container<T>::apply(uint32_t a, uint32_t b, float t) {
    // Out-of-range indices are ignored, which also covers a track without keys; the targets then
    // keep their values.
    if (!enabled || a >= keys.size() || b >= keys.size())
        return;
    const T result = evaluate(a, b, t);
    for (T* target : targets)
        *target = result;
}

template <class T>
void SceneNodeAnimation::Container<T>::addKey(uint32_t frame, bool append) {
    KeyType key;
    // The new key takes the value of the last key in the list, not of its neighbour in time:
    // adding frame 5 to keys at 0, 10 and 20 copies the value of frame 20.
    if (!keys.empty())
        key.value = keys.back().value;
    key.frame = frame;
    keys.push_back(key);
    // With append the list must be sorted later by the caller if the frame lies before the last
    // key.
    if (!append)
        sortKeys();
}

template <class T>
void SceneNodeAnimation::Container<T>::removeKey(uint32_t index) {
    if (index < keys.size())
        keys.erase(keys.begin() + index);
    sortKeys();
}

template <class T>
SceneNodeAnimation::IContainer* SceneNodeAnimation::Container<T>::clone() const {
    // The targets are not copied, so the clone writes nowhere until fields are bound to it. The
    // caller receives the new object.
    auto* copy = new Container<T>(name);
    copy->smooth = smooth;
    copy->interpolate = interpolate;
    copy->keys = keys;
    copy->enabled = enabled;
    copy->firstKey = firstKey;
    return copy;
}

template <class T>
bool SceneNodeAnimation::Container<T>::moveKey(uint32_t fromFrame, uint32_t toFrame) {
    for (KeyType& key : keys) {
        // The loop must end after the sort, which reorders the list being walked. A key already at
        // toFrame is kept, so two keys may then share a frame.
        if (key.frame == fromFrame) {
            key.frame = toFrame;
            sortKeys();
            return true;
        }
    }
    return false;
}

template <class T>
void SceneNodeAnimation::Container<T>::sortKeys() {
    std::stable_sort(keys.begin(), keys.end(), [](const KeyType& x, const KeyType& y) { return x.frame < y.frame; });
}

template <class T>
void SceneNodeAnimation::Container<T>::write(DataStream& s) const {
    // The name, targets, smooth and interpolate are not written here and have to be set up apart
    // from this record.
    DataStream::writeInt32(s, static_cast<uint32_t>(keys.size()));
    const uint8_t zeros[3] = {0, 0, 0};
    for (const KeyType& key : keys) {
        writeValue(s, key.value);
        writeValue(s, key.bezier);
        if constexpr (std::is_same_v<T, bool>)
            s.write(zeros, 2);
        DataStream::writeInt32(s, key.bezierCoeff);
        DataStream::writeInt32(s, key.frame);
        DataStream::writeByte(s, key.bezierEnabled);
        s.write(zeros, 3);
    }
    DataStream::writeByte(s, enabled);
    DataStream::writeByte(s, firstKey);
}

template <class T>
void SceneNodeAnimation::Container<T>::read(DataStream& s) {
    keys.clear();
    uint32_t count = 0;
    DataStream::readInt32(s, count);
    // The count is checked against the stream before reserve() asks for memory on its strength.
    s.requireAvailable(count, recordSize());
    keys.reserve(count);
    uint8_t padding[3];
    for (uint32_t i = 0; i < count; ++i) {
        KeyType key;
        readValue(s, key.value);
        readValue(s, key.bezier);
        if constexpr (std::is_same_v<T, bool>)
            s.read(padding, 2);
        DataStream::readInt32(s, key.bezierCoeff);
        DataStream::readInt32(s, key.frame);
        DataStream::readByte(s, key.bezierEnabled);
        s.read(padding, 3);
        keys.push_back(key);
    }
    DataStream::readByte(s, enabled);
    DataStream::readByte(s, firstKey);
}

// The header declares these as extern templates, so the code is generated here. A further value
// type needs an Arith specialisation and a line in both places.
template class SceneNodeAnimation::Container<float>;
template class SceneNodeAnimation::Container<TK::Vector2<float>>;
template class SceneNodeAnimation::Container<TK::Color>;
template class SceneNodeAnimation::Container<int>;
template class SceneNodeAnimation::Container<bool>;

}  // namespace AE
