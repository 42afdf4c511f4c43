#version 330 core
// YUV to RGB as the processor path converts it, byte for byte where a pixel reads whole texels:
// red = Y + floor(1.3671875 (V - 128)), green = Y - floor(0.34375 (U - 128)) - floor(0.7109375 (V - 128)),
// blue = Y + floor(1.765625 (U - 128)), clamped to 0..255.
// Stage 0 holds the luma plane (luminance), stage 1 the chroma plane (U in luminance, V in alpha).
//
// The products' fractions are multiples of 1/128 of a byte, and the colour output rounds to the
// nearest byte: 0.495 of a byte taken off before that rounding turns it into the floor of each
// product (a fraction f in 1/128 .. 127/128 gives f - 0.495 in -0.49 .. 0.50, which rounds to 0),
// so only one product needs an explicit floor: green's U term, with 0.001 of slack for the
// texel's conversion to a fraction of 255.
uniform sampler2D tex0;
uniform sampler2D tex1;

in vec2 vLumaCoord;
in vec2 vChromaCoord;
// Each plane's outer texel centres (left, top, right, bottom): samples stay within the picture.
flat in vec4 vLumaBounds;
flat in vec4 vChromaBounds;

out vec4 fragColor;

const float kByte = 1.0 / 255.0;

void main() {
    float y = texture(tex0, clamp(vLumaCoord, vLumaBounds.xy, vLumaBounds.zw)).r;
    vec2 uv = texture(tex1, clamp(vChromaCoord, vChromaBounds.xy, vChromaBounds.zw)).ra - 128.0 * kByte;
    float greenU = floor(uv.x * (255.0 * 0.34375) + 0.001) * kByte;
    fragColor = vec4(y + 1.3671875 * uv.y - 0.495 * kByte,
                     y - greenU - 0.7109375 * uv.y + 0.495 * kByte,
                     y + 1.765625 * uv.x - 0.495 * kByte,
                     1.0);
}
