#pragma once
// GLSL compile and link helpers of the GL device layer. Main thread, with the context current.
#include <epoxy/gl.h>

#include <string>
#include <utility>
#include <vector>

namespace TK {
namespace GL {

// Compiles one shader; 0 on failure with the compiler's log in errorLog (when given).
GLuint compileShader(GLenum type, const char* source, std::string* errorLog);

// Links a program from the given shaders (0 entries are skipped) after binding the vertex
// attributes to fixed locations; 0 on failure with the linker's log in errorLog. The shaders
// stay owned by the caller.
GLuint linkProgram(const std::vector<GLuint>& shaders,
                   const std::vector<std::pair<GLuint, const char*>>& attributeLocations,
                   std::string* errorLog);

// Sources of the built-in batch program: texture x vertex colour, with the alpha test
// (pixels whose final alpha is below 1/255 are discarded). Attributes: aPos, aColor, aUV;
// uniforms projMat (the transposed view-projection, uploaded with transpose) and tex0.
const char* batchVertexShaderSource();
const char* batchFragmentShaderSource();
// The batch fragment shader for vertices whose colour is opaque white: the texel alone, with the
// same alpha test; it draws the same pixels as the full one for such vertices.
const char* batchPlainFragmentShaderSource();

}  // namespace GL
}  // namespace TK
