#pragma once
#include <concepts>
#include <cstdint>

namespace TK {

// Packed 32-bit ARGB colour: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
struct Color {
    uint32_t argb = 0;

    Color() = default;
    // Four bytes; each channel keeps the low 8 bits of its argument.
    template <std::integral R, std::integral G, std::integral B, std::integral A>
    Color(R red, G green, B blue, A alpha) {
        setBytes(static_cast<uint32_t>(red), static_cast<uint32_t>(green), static_cast<uint32_t>(blue),
                 static_cast<uint32_t>(alpha));
    }
    // Channels in 0..1, each times 255 truncated toward zero.
    Color(float red, float green, float blue, float alpha) { setFloats(red, green, blue, alpha); }
    explicit Color(float all) { setFloats(all, all, all, all); }
    // All four channels the one byte.
    explicit Color(uint8_t all) { setBytes(all, all, all, all); }

    static Color fromARGB(uint32_t word) {
        Color c;
        c.argb = word;
        return c;
    }

    void setBytes(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
    void setFloats(float red, float green, float blue, float alpha);

    uint8_t getRed() const { return static_cast<uint8_t>(argb >> 16); }
    uint8_t getGreen() const { return static_cast<uint8_t>(argb >> 8); }
    uint8_t getBlue() const { return static_cast<uint8_t>(argb); }
    uint8_t getAlpha() const { return static_cast<uint8_t>(argb >> 24); }
    float getRedFloat() const { return getRed() / 255.0f; }
    float getGreenFloat() const { return getGreen() / 255.0f; }
    float getBlueFloat() const { return getBlue() / 255.0f; }
    float getAlphaFloat() const { return getAlpha() / 255.0f; }

    // Channel-wise sums and differences wrap at 8 bits.
    Color& operator+=(const Color& o);
    Color operator+(const Color& o) const;
    Color& operator-=(const Color& o);
    Color operator-(const Color& o) const;
    // Channel-wise (a * b) >> 8: 255 is not quite the identity, a full channel times a full one
    // gives 254.
    Color operator*(const Color& o) const;
    // Key blending: a * C(1 - t) + b * C(t), where C(w) is the colour whose four channels are
    // trunc(w * 255) (w held to 0..1, a NaN to 0), with the channel products above and wrapping
    // sums. A full channel blended with itself thus comes back as 254, or lower between the keys.
    static Color mix(const Color& a, const Color& b, float t);
    // Channel-wise integer quotient; a channel divided by a zero channel gives 0.
    Color& operator/=(const Color& o);
    Color operator/(const Color& o) const;

    bool operator==(const Color& o) const { return argb == o.argb; }
    bool operator!=(const Color& o) const { return argb != o.argb; }
};

}  // namespace TK
