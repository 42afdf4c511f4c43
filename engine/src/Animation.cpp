/*
 * Loads the keys of animation tracks and computes curved colour segments. Both loadKey() forms
 * read the value named after the track through the readValue() overload for its type, then hand it
 * to acceptKey(), which stores the key or switches the track off. evaluate() in the header reaches
 * the colour code through curved().
 */
#include "Animation.h"

#include <cmath>
#include <cstdio>

#include "Assert.h"
#include "LuaScript2.h"
#include "XmlDataReader.h"

namespace TK {
namespace Animation {

// One IFunction must not be added twice or to two tracks, or it would be deleted twice.
IContainer::~IContainer() {
    for (IFunction* f : mFunctions)
        delete f;
    mFunctions.clear();
}

// The mask wraps and does not clamp: 300.7 becomes 300 and then 44, -1.5 becomes -1 and then 255.
// NaN and the infinities give 0, since converting them to int is undefined.
int KeyMath<Color>::lowByte(float v) {
    if (!std::isfinite(v))
        return 0;
    // Values beyond the int range keep their low byte after folding by a multiple of 256.
    if (v >= 2147483520.0f || v <= -2147483520.0f)
        v = std::fmod(v, 16777216.0f);
    return static_cast<int>(v) & 0xFF;
}

Color KeyMath<Color>::fromChannels(int r, int g, int b, int a) {
    Color c;
    c.setBytes(static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF), static_cast<uint8_t>(b & 0xFF),
               static_cast<uint8_t>(a & 0xFF));
    return c;
}

Color KeyMath<Color>::curveChannels(const Color* keys, int n, unsigned a, unsigned b, float t) {
    int out[4];
    for (int ch = 0; ch < 4; ++ch) {
        auto channel = [ch](const Color& c) -> float {
            switch (ch) {
                case 0: return static_cast<float>(c.getRed());
                case 1: return static_cast<float>(c.getGreen());
                case 2: return static_cast<float>(c.getBlue());
                default: return static_cast<float>(c.getAlpha());
            }
        };
        using F = KeyMath<float>;
        const float ka = channel(keys[a]);
        const float kb = channel(keys[b]);
        // Inner segments start and end between keys. For channel keys 0, 40, 200, 200 with a = 1
        // and b = 2, p0 is 70, p1 120 and p2 160, so t = 0.5 gives 117.5 and the byte 117. The
        // next segment's p0 equals this p2, so the pieces join.
        const float p0 = a > 0 ? F::mid(F::mid(channel(keys[a - 1]), ka), F::mid(ka, kb)) : ka;
        const float p1 = F::mid(ka, kb);
        const float p2 = static_cast<int>(b) < n - 1 ? F::mid(F::mid(ka, kb), F::mid(kb, channel(keys[b + 1]))) : kb;
        out[ch] = lowByte(F::curve(p0, p1, p2, t));
    }
    return fromChannels(out[0], out[1], out[2], out[3]);
}

namespace {

// The value readers of the two description forms, one overload per track type.
bool readValue(LuaScript2& script, const std::string& name, float* value) {
    return script.getFloat(name.c_str(), value);
}
bool readValue(LuaScript2& script, const std::string& name, Vector2<float>* value) {
    return script.getVector2(name.c_str(), value);
}
bool readValue(LuaScript2& script, const std::string& name, Color* value) {
    return script.getColor(name.c_str(), value);
}
bool readValue(LuaScript2& script, const std::string& name, Rect* value) {
    return script.getRect(name.c_str(), value);
}

bool readValue(XmlDataReader& reader, const std::string& name, float* value) {
    return reader.getFloat(name.c_str(), value);
}
bool readValue(XmlDataReader& reader, const std::string& name, Vector2<float>* value) {
    return reader.getVector2(name.c_str(), value);
}
bool readValue(XmlDataReader& reader, const std::string& name, Color* value) {
    return reader.getColor(name.c_str(), value);
}
bool readValue(XmlDataReader& reader, const std::string& name, Rect* value) {
    return reader.getRect(name.c_str(), value);
}

}  // namespace

template <class T>
void Container<T>::acceptKey(bool ok, const T& value) {
    // One missing value switches the track off for good: later loads return early and apply()
    // writes nothing, even with keys already stored. Only a miss on the first key is reported.
    mEnabled = (mEnabled && ok) ? 1 : 0;
    if (!mFirstKey && !mEnabled) {
        char text[512];
        snprintf(text, sizeof(text), "Failed to load animation parameter %s", mName.c_str());
        reportAssert("TK", text, __FILE__, __LINE__);
    }
    if (mEnabled)
        mKeys.push_back(value);
    mFirstKey = 0;
}

template <class T>
void Container<T>::loadKey(XmlDataReader& reader) {
    if (!mEnabled)
        return;
    T value = Math::zero();
    const bool ok = readValue(reader, mName, &value);
    acceptKey(ok, value);
}

template <class T>
void Container<T>::loadKey(LuaScript2& script) {
    if (!mEnabled)
        return;
    T value = Math::zero();
    const bool ok = readValue(script, mName, &value);
    acceptKey(ok, value);
}

// The header declares these four extern, so their code must be generated here; a further key type
// needs a line in both places.
template class Container<float>;
template class Container<Vector2<float>>;
template class Container<Color>;
template class Container<Rect>;

}  // namespace Animation
}  // namespace TK
