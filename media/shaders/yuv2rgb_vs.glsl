#version 330 core
// Video frames on the shader path. The luma texture's coordinates come with the vertex. The
// chroma plane is the luma plane at half the size each way (as are their power-of-two textures),
// so a pixel's chroma sample sits at half its luma texel coordinates; they are worked out here
// from the two textures' sizes rather than read from the vertex colour, whose 8 bits per channel
// would shift the chroma by up to a texel and a half across a 720-line picture.
uniform mat4 projMat;
uniform sampler2D tex0;
uniform sampler2D tex1;

in vec3 aPos;
in vec4 aColor;
in vec2 aUV;

out vec2 vLumaCoord;
out vec2 vChromaCoord;

void main() {
    gl_Position = projMat * vec4(aPos, 1.0);
    vLumaCoord = aUV;
    vChromaCoord = aUV * (vec2(textureSize(tex0, 0)) * 0.5 / vec2(textureSize(tex1, 0)));
}
