#pragma once
// Key-frame tracks of sprite animations: one key per frame of the animation, the fields the
// evaluated value is written to, and the callbacks run after each write.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Color.h"
#include "IFunction.h"
#include "Rect.h"
#include "Vector2.h"

namespace TK {

class LuaScript2;
class XmlDataReader;

namespace Animation {

// Value arithmetic of the four track types. Floats, vectors and rectangles work component by
// component; colours blend through channel products ((x * y) >> 8) and wrapping channel sums.
template <class T>
struct KeyMath;

template <>
struct KeyMath<float> {
    static float zero() { return 0.0f; }
    static float blend(float a, float b, float t) { return (1.0f - t) * a + t * b; }
    static float mid(float a, float b) { return a + (b - a) * 0.5f; }
    static float curve(float p0, float p1, float p2, float t) {
        const float u = 1.0f - t;
        return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
    }
};

template <>
struct KeyMath<Vector2<float>> {
    using V = Vector2<float>;
    static V zero() { return V(0.0f, 0.0f); }
    static V blend(const V& a, const V& b, float t) {
        return V(KeyMath<float>::blend(a.x, b.x, t), KeyMath<float>::blend(a.y, b.y, t));
    }
    static V mid(const V& a, const V& b) { return V(KeyMath<float>::mid(a.x, b.x), KeyMath<float>::mid(a.y, b.y)); }
    static V curve(const V& p0, const V& p1, const V& p2, float t) {
        return V(KeyMath<float>::curve(p0.x, p1.x, p2.x, t), KeyMath<float>::curve(p0.y, p1.y, p2.y, t));
    }
};

template <>
struct KeyMath<Rect> {
    static Rect zero() { return Rect(0.0f, 0.0f, 0.0f, 0.0f); }
    static Rect blend(const Rect& a, const Rect& b, float t) {
        using F = KeyMath<float>;
        return Rect(F::blend(a.left, b.left, t), F::blend(a.top, b.top, t), F::blend(a.right, b.right, t),
                    F::blend(a.bottom, b.bottom, t));
    }
    static Rect mid(const Rect& a, const Rect& b) {
        using F = KeyMath<float>;
        return Rect(F::mid(a.left, b.left), F::mid(a.top, b.top), F::mid(a.right, b.right), F::mid(a.bottom, b.bottom));
    }
    static Rect curve(const Rect& p0, const Rect& p1, const Rect& p2, float t) {
        using F = KeyMath<float>;
        return Rect(F::curve(p0.left, p1.left, p2.left, t), F::curve(p0.top, p1.top, p2.top, t),
                    F::curve(p0.right, p1.right, p2.right, t), F::curve(p0.bottom, p1.bottom, p2.bottom, t));
    }
};

// Colour keys. Not a plain per-channel interpolation: the blend weights are themselves colours
// (each channel trunc(w * 255)) multiplied in with (x * y) >> 8 (TK::Color::mix), so blending a
// full channel with itself gives 254. The curved form works on the channel values as numbers.
template <>
struct KeyMath<Color> {
    // trunc(v) kept to its low 8 bits, with values far out of range folded first so that the
    // conversion to an integer stays defined.
    static int lowByte(float v);
    static Color fromChannels(int r, int g, int b, int a);

    static Color zero() { return fromChannels(0, 0, 0, 0); }
    static Color blend(const Color& a, const Color& b, float t) { return Color::mix(a, b, t); }
    static Color curveChannels(const Color* keys, int n, unsigned a, unsigned b, float t);
};

// Type-independent part of a track.
class IContainer {
public:
    explicit IContainer(const std::string& name) : mName(name) {}
    // Deletes the callback functions.
    virtual ~IContainer();
    IContainer(const IContainer&) = delete;
    IContainer& operator=(const IContainer&) = delete;

    // Reads the value named after the track from the frame node / frame table and appends it.
    virtual void loadKey(XmlDataReader& reader) = 0;
    virtual void loadKey(LuaScript2& script) = 0;
    // Evaluates the segment from key a to key b at t and writes the value to every target.
    virtual void apply(unsigned a, unsigned b, float t) = 0;
    virtual void insertKey(int index) = 0;
    virtual void clearKeys() = 0;
    virtual void removeKey(unsigned index) = 0;
    // A new track of the same type and name with the keys and flags, but no targets or callbacks.
    virtual IContainer* clone() const = 0;
    virtual unsigned getKeyCount() const = 0;

    const std::string& getName() const { return mName; }
    std::vector<IFunction*>& getFunctions() { return mFunctions; }
    // The track takes ownership of the function.
    void addFunction(IFunction* function) { mFunctions.push_back(function); }
    void callFunctions() {
        for (IFunction* f : mFunctions)
            f->call();
    }

    bool isCurved() const { return mCurved != 0; }
    void setCurved(bool curved) { mCurved = curved ? 1 : 0; }
    bool isInterpolated() const { return mInterpolate != 0; }
    void setInterpolate(bool interpolate) { mInterpolate = interpolate ? 1 : 0; }

protected:
    std::string mName;
    std::vector<IFunction*> mFunctions;
    uint8_t mCurved = 0;
    uint8_t mInterpolate = 1;
};

template <class T>
class Container : public IContainer {
public:
    using Math = KeyMath<T>;

    explicit Container(const std::string& name) : IContainer(name) {}

    void loadKey(XmlDataReader& reader) override;
    void loadKey(LuaScript2& script) override;

    void apply(unsigned a, unsigned b, float t) override {
        if (!mEnabled || mKeys.empty())
            return;
        const T value = evaluate(a, b, t);
        for (T* target : mTargets)
            *target = value;
    }

    // The value of the segment from key a to key b at t (the caller keeps a and b below the key count).
    T evaluate(unsigned a, unsigned b, float t) const {
        const unsigned n = static_cast<unsigned>(mKeys.size());
        if (!mInterpolate)
            return mKeys[a];
        if (!mCurved || n < 3 || a == b)
            return Math::blend(mKeys[a], mKeys[b], t);
        return curved(a, b, t);
    }

    void insertKey(int index) override {
        if (mKeys.empty())
            mKeys.push_back(Math::zero());
        else if (index < 0 || static_cast<size_t>(index) >= mKeys.size())
            mKeys.push_back(mKeys.back());
        else
            mKeys.insert(mKeys.begin() + index, T(mKeys[static_cast<size_t>(index)]));
    }
    void clearKeys() override { mKeys.clear(); }
    void removeKey(unsigned index) override {
        if (index < mKeys.size())
            mKeys.erase(mKeys.begin() + index);
    }
    IContainer* clone() const override {
        auto* copy = new Container<T>(mName);
        copy->mKeys = mKeys;
        copy->mCurved = mCurved;
        copy->mInterpolate = mInterpolate;
        copy->mEnabled = mEnabled;
        copy->mFirstKey = mFirstKey;
        return copy;
    }
    unsigned getKeyCount() const override { return static_cast<unsigned>(mKeys.size()); }

    void addTarget(T* target) { mTargets.push_back(target); }
    const std::vector<T*>& getTargets() const { return mTargets; }
    std::vector<T>& getKeys() { return mKeys; }
    const std::vector<T>& getKeys() const { return mKeys; }
    T& getKey(unsigned index) { return mKeys[index]; }
    void addKey(const T& value) { mKeys.push_back(value); }
    bool isEnabled() const { return mEnabled != 0; }
    bool isFirstKey() const { return mFirstKey != 0; }

private:
    // Common tail of both loadKey forms: `ok` tells whether the value was found.
    void acceptKey(bool ok, const T& value);

    T curved(unsigned a, unsigned b, float t) const {
        const unsigned n = static_cast<unsigned>(mKeys.size());
        if constexpr (std::is_same_v<T, Color>) {
            return Math::curveChannels(mKeys.data(), static_cast<int>(n), a, b, t);
        } else {
            const T& ka = mKeys[a];
            const T& kb = mKeys[b];
            const T p0 = a > 0 ? Math::mid(Math::mid(mKeys[a - 1], ka), Math::mid(ka, kb)) : ka;
            const T p1 = Math::mid(ka, kb);
            const T p2 = b < n - 1 ? Math::mid(Math::mid(ka, kb), Math::mid(kb, mKeys[b + 1])) : kb;
            return Math::curve(p0, p1, p2, t);
        }
    }

    std::vector<T*> mTargets;
    std::vector<T> mKeys;
    uint8_t mEnabled = 1;
    uint8_t mFirstKey = 1;
};

extern template class Container<float>;
extern template class Container<Vector2<float>>;
extern template class Container<Color>;
extern template class Container<Rect>;

}  // namespace Animation
}  // namespace TK
