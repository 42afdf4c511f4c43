#version 330 core
// Video frames on the shader path. The luma texture's coordinates come with the vertex. The
// chroma plane is the luma plane at half the size each way (as are their power-of-two textures),
// so a pixel's chroma sample sits at half its luma texel coordinates; they are worked out here
// from the two textures' sizes rather than read from the vertex colour, whose 8 bits per channel
// would shift the chroma by up to a texel and a half across a 720-line picture.
//
// The textures are larger than the picture, and the texels beside it are not the picture's (zero
// chroma there is a strong green). pictureSize gives the planes' picture sizes in texels (luma
// width and height, chroma width and height); a drawn pixel samples each plane no further out
// than its outer texel centres, so that a scaled picture is filtered from its own texels alone
// up to its edges.
uniform mat4 projMat;
uniform vec4 pictureSize;
uniform sampler2D tex0;
uniform sampler2D tex1;

in vec3 aPos;
in vec4 aColor;
in vec2 aUV;

out vec2 vLumaCoord;
out vec2 vChromaCoord;
flat out vec4 vLumaBounds;
flat out vec4 vChromaBounds;

void main() {
    gl_Position = projMat * vec4(aPos, 1.0);
    vec2 lumaTexels = vec2(textureSize(tex0, 0));
    vec2 chromaTexels = vec2(textureSize(tex1, 0));
    vLumaCoord = aUV;
    vChromaCoord = aUV * (lumaTexels * 0.5 / chromaTexels);
    vLumaBounds = vec4(0.5 / lumaTexels, (pictureSize.xy - 0.5) / lumaTexels);
    vChromaBounds = vec4(0.5 / chromaTexels, (pictureSize.zw - 0.5) / chromaTexels);
}
