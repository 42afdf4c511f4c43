#version 330 core
// Video frames on the shader path: the luma texture's coordinates come with the vertex, the
// chroma texture's coordinates travel in the vertex colour's red and green.
uniform mat4 projMat;

in vec3 aPos;
in vec4 aColor;
in vec2 aUV;

out vec2 vLumaCoord;
out vec2 vChromaCoord;

void main() {
    gl_Position = projMat * vec4(aPos, 1.0);
    vLumaCoord = aUV;
    vChromaCoord = aColor.rg;
}
