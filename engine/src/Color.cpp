#include "Color.h"

#include <algorithm>

namespace TK {

void Color::setBytes(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    argb = ((red << 16) & 0xFFFFFFu) | (((green << 8) | (blue & 0xFFu)) & 0xFFFFu) | ((alpha & 0xFFu) << 24);
}

void Color::setFloats(float red, float green, float blue, float alpha) {
    setBytes(static_cast<uint32_t>(static_cast<int>(red * 255.0f)), static_cast<uint32_t>(static_cast<int>(green * 255.0f)),
             static_cast<uint32_t>(static_cast<int>(blue * 255.0f)), static_cast<uint32_t>(static_cast<int>(alpha * 255.0f)));
}

namespace {

template <class Op>
Color channelwise(const Color& a, const Color& b, Op op) {
    Color r;
    r.setBytes(op(a.getRed(), b.getRed()) & 0xFFu, op(a.getGreen(), b.getGreen()) & 0xFFu,
               op(a.getBlue(), b.getBlue()) & 0xFFu, op(a.getAlpha(), b.getAlpha()) & 0xFFu);
    return r;
}

// Function objects rather than function pointers: each operator gets its own channelwise loop
// with the channel operation inlined, which a shared pointer-taking instance does not get.
struct Add {
    uint32_t operator()(uint32_t a, uint32_t b) const { return a + b; }
};
struct Sub {
    uint32_t operator()(uint32_t a, uint32_t b) const { return a - b; }
};
struct Mul {
    uint32_t operator()(uint32_t a, uint32_t b) const { return (a * b) >> 8; }
};
struct Quot {
    uint32_t operator()(uint32_t a, uint32_t b) const { return b ? a / b : 0; }
};

// The byte the float constructor gives a channel of w: trunc(w * 255), low 8 bits.
uint32_t weightByte(float w) { return static_cast<uint32_t>(static_cast<int>(w * 255.0f)) & 0xFFu; }

// (x * w) >> 8 for two channels at once: the channels sit in bits 0-7 and 16-23 of `pair`, and
// with w <= 255 each product fits its own 16 bits.
uint32_t scalePair(uint32_t pair, uint32_t w) { return ((pair * w) >> 8) & 0x00FF00FFu; }

}  // namespace

Color& Color::operator+=(const Color& o) { return *this = channelwise(*this, o, Add()); }
Color Color::operator+(const Color& o) const { return channelwise(*this, o, Add()); }
Color& Color::operator-=(const Color& o) { return *this = channelwise(*this, o, Sub()); }
Color Color::operator-(const Color& o) const { return channelwise(*this, o, Sub()); }
Color Color::operator*(const Color& o) const { return channelwise(*this, o, Mul()); }
Color& Color::operator/=(const Color& o) { return *this = channelwise(*this, o, Quot()); }
Color Color::operator/(const Color& o) const { return channelwise(*this, o, Quot()); }

Color Color::mix(const Color& a, const Color& b, float t) {
    // a * Color(1 - w) + b * Color(w), worked out on two channels at a time: blue and red, then
    // green and alpha. The sums of two products stay below 512, so the pairs never carry into
    // each other, and the mask keeps the wrapped low byte of each.
    // A NaN weight (a key interval of no length, a curve that gave none) is held to 0 as well:
    // the cast to a byte below is defined only for numbers.
    const float w = t >= 0.0f ? std::min(t, 1.0f) : 0.0f;
    const uint32_t wa = weightByte(1.0f - w);
    const uint32_t wb = weightByte(w);
    const uint32_t redBlue = (scalePair(a.argb & 0x00FF00FFu, wa) + scalePair(b.argb & 0x00FF00FFu, wb)) & 0x00FF00FFu;
    const uint32_t alphaGreen =
        (scalePair((a.argb >> 8) & 0x00FF00FFu, wa) + scalePair((b.argb >> 8) & 0x00FF00FFu, wb)) & 0x00FF00FFu;
    return fromARGB(redBlue | (alphaGreen << 8));
}

}  // namespace TK
