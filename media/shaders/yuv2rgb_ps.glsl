#version 330 core
// YUV to RGB with the coefficients of the processor path: red = Y + 1.3671875 (V - 128),
// green = Y - 0.34375 (U - 128) - 0.7109375 (V - 128), blue = Y + 1.765625 (U - 128).
// Stage 0 holds the luma plane (luminance), stage 1 the chroma plane (U in luminance, V in alpha).
uniform sampler2D tex0;
uniform sampler2D tex1;

in vec2 vLumaCoord;
in vec2 vChromaCoord;

out vec4 fragColor;

void main() {
    // Whole byte values, each product rounded down as the processor path's tables do.
    float y = floor(texture(tex0, vLumaCoord).r * 255.0 + 0.5);
    vec4 chroma = texture(tex1, vChromaCoord);
    float u = floor(chroma.r * 255.0 + 0.5) - 128.0;
    float v = floor(chroma.a * 255.0 + 0.5) - 128.0;
    vec3 rgb = vec3(y + floor(1.3671875 * v),
                    y - floor(0.34375 * u) - floor(0.7109375 * v),
                    y + floor(1.765625 * u));
    fragColor = vec4(clamp(rgb, 0.0, 255.0) / 255.0, 1.0);
}
