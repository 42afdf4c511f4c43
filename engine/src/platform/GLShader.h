#pragma once
// GLSL compile and link helpers of the GL device layer. Main thread, with the context current.
// Shaders and programs are GL names (0: none).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TK {
namespace GL {

enum class ShaderStage { Vertex, Fragment };

// Compiles one shader; 0 on failure with the compiler's log in errorLog (when given).
uint32_t compileShader(ShaderStage stage, const char* source, std::string* errorLog);
void deleteShader(uint32_t shader);

// Links a program from the given shaders (0 entries are skipped) after binding the vertex
// attributes to fixed locations; 0 on failure with the linker's log in errorLog. The shaders
// stay owned by the caller.
uint32_t linkProgram(const std::vector<uint32_t>& shaders,
                     const std::vector<std::pair<uint32_t, const char*>>& attributeLocations,
                     std::string* errorLog);
void deleteProgram(uint32_t program);

// The program in use (0: none).
uint32_t currentProgram();
void useProgram(uint32_t program);
// The location of a uniform of the program; -1 when it has none of that name.
int32_t uniformLocation(uint32_t program, const char* name);
// Uniforms of the program in use.
void setUniformInt(int32_t location, int32_t value);
// A 4 x 4 matrix given row by row.
void setUniformMatrixRows(int32_t location, const float* rows);
// Points the program's samplers "tex0" and "tex1" (those it has) at stages 0 and 1; the program
// in use stays.
void bindSamplerStages(uint32_t program);
// Sets a uniform of a program that need not be in use (the program in use stays): count 4 is one
// 4 x 4 matrix given row by row, any other count that many vectors of 4 floats.
void setProgramConstants(uint32_t program, int32_t location, const float* data, uint32_t count);

// Sources of the built-in batch program: texture x vertex colour, with the alpha test
// (pixels whose final alpha is below 1/255 are discarded). Attributes: aPos, aColor, aUV;
// uniforms projMat (the transposed view-projection, uploaded with transpose) and tex0.
const char* batchVertexShaderSource();
const char* batchFragmentShaderSource();
// The batch fragment shader for vertices whose colour is opaque white: the texel alone, with the
// same alpha test; it draws the same pixels as the full one for such vertices.
const char* batchPlainFragmentShaderSource();
// The two above without the alpha test, for batches whose every pixel comes out with alpha 1
// (opaque texels, opaque vertices), which are drawn without blending: the same pixels again, but
// the rasteriser can write them straight into the target.
const char* batchOpaqueFragmentShaderSource();
const char* batchOpaquePlainFragmentShaderSource();

}  // namespace GL
}  // namespace TK
