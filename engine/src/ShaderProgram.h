#pragma once
// Shader objects and programs of the render device. Shader texts are GLSL ("#version 330 core");
// the vertex inputs are bound by register number: for the vertex format 21 "aPos" 0, "aColor" 1,
// "aUV" 2; for 23 "aPos" 0, "aNormal" 1, "aColor" 2, "aUV" 3. Samplers "tex0" and "tex1" read
// stages 0 and 1. A program without a vertex shader uses the built-in one (outputs vColor, vUV;
// uniform projMat); a program without a pixel shader uses the built-in texture x colour one.
#include <cstdint>

namespace TK {

// One pixel shader: the GL shader object and whether it was created.
struct PixelShaderRecord {
    uint32_t handle = 0;
    bool created = false;
};

class VertexShaderDX8 {
public:
    virtual ~VertexShaderDX8() = default;
    uint32_t handle = 0;  // GL shader object
    bool created = false;
};

class VertexShader : public VertexShaderDX8 {};

// The register of one vertex-shader constant; on GL also the uniform it names and the program
// that holds it.
struct ShaderConstant {
    uint32_t registerNumber = 0;
    int32_t location = -1;
    uint32_t program = 0;
};

class ShaderProgramDX8 {
public:
    virtual ~ShaderProgramDX8() = default;
    PixelShaderRecord pixelShader;
    VertexShader vertexShader;
    bool ready = false;
    uint32_t linkedProgram = 0;  // GL program of the two shaders, 0 until linked
    // The pixel shader reads stage 0 at the vertices' own texture coordinates, as the built-in one
    // does: where those fall on texel centres the device may sample stage 0 at the nearest texel.
    bool readsStageZeroAtVertexUV = false;
};

// Releases its shaders and program through the render device when it goes (when the device is
// still there).
class ShaderProgram : public ShaderProgramDX8 {
public:
    ShaderProgram() = default;
    ~ShaderProgram() override;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    bool isReady() const { return ready; }
};

// Kept with the render device; these objects have no operations.
class RenderTargetBase {
public:
    virtual ~RenderTargetBase() = default;
    uint32_t surface = 0;
    uint32_t depthStencil = 0;
};
class RenderTargetDX8 : public RenderTargetBase {};
class RenderTarget : public RenderTargetDX8 {};

// The built-in distortion pixel shader (GLSL): the frame texture on stage 0 sampled at
// uv + 0.15 x (normal.rg - 127/255), the normal map on stage 1.
const char* distortionPixelShaderSource();

}  // namespace TK
