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

uint32_t add(uint32_t a, uint32_t b) { return a + b; }
uint32_t sub(uint32_t a, uint32_t b) { return a - b; }
uint32_t mul(uint32_t a, uint32_t b) { return (a * b) >> 8; }
uint32_t quot(uint32_t a, uint32_t b) { return b ? a / b : 0; }

}  // namespace

Color& Color::operator+=(const Color& o) { return *this = channelwise(*this, o, add); }
Color Color::operator+(const Color& o) const { return channelwise(*this, o, add); }
Color& Color::operator-=(const Color& o) { return *this = channelwise(*this, o, sub); }
Color Color::operator-(const Color& o) const { return channelwise(*this, o, sub); }
Color Color::operator*(const Color& o) const { return channelwise(*this, o, mul); }
Color& Color::operator/=(const Color& o) { return *this = channelwise(*this, o, quot); }
Color Color::operator/(const Color& o) const { return channelwise(*this, o, quot); }

Color Color::mix(const Color& a, const Color& b, float t) {
    const float w = std::clamp(t, 0.0f, 1.0f);
    return a * Color(1.0f - w) + b * Color(w);
}

}  // namespace TK
