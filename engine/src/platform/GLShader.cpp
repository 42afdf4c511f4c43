/*
 * Holds the GLSL sources of the batch program and thin wrappers that compile, link and set up GL
 * programs. A source goes through compileShader, the resulting names through linkProgram, and the
 * caller then deletes the shaders; uniforms are set on the finished program. The program in use is
 * the shared state: the plain setters write to whichever one that is, while bindSamplerStages and
 * setProgramConstants switch to their program and back.
 */
#include "platform/GLShader.h"

#include <epoxy/gl.h>

namespace TK {
namespace GL {

namespace {

// The names and types of these outputs must match the inputs of the fragment shaders below, or
// linking fails.
const char* kBatchVertexShader = R"(#version 330 core
in vec3 aPos;
in vec4 aColor;
in vec2 aUV;
uniform mat4 projMat;
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aUV;
    gl_Position = projMat * vec4(aPos, 1.0);
}
)";

// The threshold 0.5 is where an 8-bit alpha rounds to 1: texel alpha 128/255 times vertex alpha
// 1/255 scales to about 0.502 and is kept, while 127/255 gives about 0.498 and is discarded.
const char* kBatchFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D tex0;
out vec4 fragColor;
void main() {
    vec4 c = texture(tex0, vUV) * vColor;
    // Alpha test: reference 1, greater or equal, on the 8-bit alpha.
    if (c.a * 255.0 < 0.5)
        discard;
    fragColor = c;
}
)";

// The batch fragment shader for white vertices: the colour product is the texel itself, so the
// multiply and the colour interpolation are left out (same pixels, less rasteriser work).
const char* kBatchPlainFragmentShader = R"(#version 330 core
in vec2 vUV;
uniform sampler2D tex0;
out vec4 fragColor;
void main() {
    vec4 c = texture(tex0, vUV);
    // Alpha test: reference 1, greater or equal, on the 8-bit alpha.
    if (c.a * 255.0 < 0.5)
        discard;
    fragColor = c;
}
)";

const char* kBatchOpaqueFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D tex0;
out vec4 fragColor;
void main() {
    fragColor = texture(tex0, vUV) * vColor;
}
)";

// The plain variants declare no vColor input; the vertex shader still writes it, which GLSL
// allows, so one vertex shader serves all four.
const char* kBatchOpaquePlainFragmentShader = R"(#version 330 core
in vec2 vUV;
uniform sampler2D tex0;
out vec4 fragColor;
void main() {
    fragColor = texture(tex0, vUV);
}
)";

}  // namespace

const char* batchVertexShaderSource() { return kBatchVertexShader; }
const char* batchFragmentShaderSource() { return kBatchFragmentShader; }
const char* batchPlainFragmentShaderSource() { return kBatchPlainFragmentShader; }
const char* batchOpaqueFragmentShaderSource() { return kBatchOpaqueFragmentShader; }
const char* batchOpaquePlainFragmentShaderSource() { return kBatchOpaquePlainFragmentShader; }

// A null source, or a shader object GL cannot create, returns 0 with errorLog untouched; only a
// failed compile writes it.
uint32_t compileShader(ShaderStage stage, const char* source, std::string* errorLog) {
    if (!source)
        return 0;
    GLuint shader = glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    if (!shader)
        return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    if (errorLog) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the closing null character, so the text is trimmed
        // afterwards: a log of "ab", a newline and the null has length 4 and ends up as "ab".
        std::string text(length > 0 ? size_t(length) : 0, '\0');
        if (length > 0)
            glGetShaderInfoLog(shader, length, nullptr, text.data());
        while (!text.empty() && (text.back() == '\0' || text.back() == '\n'))
            text.pop_back();
        *errorLog = text;
    }
    glDeleteShader(shader);
    return 0;
}

uint32_t linkProgram(const std::vector<uint32_t>& shaders,
                     const std::vector<std::pair<uint32_t, const char*>>& attributeLocations,
                     std::string* errorLog) {
    GLuint program = glCreateProgram();
    if (!program)
        return 0;
    for (GLuint shader : shaders)
        if (shader)
            glAttachShader(program, shader);
    // Attribute locations take effect at the next link, so they must be bound before
    // glLinkProgram.
    for (const auto& [location, name] : attributeLocations)
        glBindAttribLocation(program, location, name);
    glLinkProgram(program);
    // The linked program keeps its own executable. Detaching lets a shader be freed as soon as the
    // caller deletes it, instead of living as long as the program.
    for (GLuint shader : shaders)
        if (shader)
            glDetachShader(program, shader);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE)
        return program;
    if (errorLog) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string text(length > 0 ? size_t(length) : 0, '\0');
        if (length > 0)
            glGetProgramInfoLog(program, length, nullptr, text.data());
        while (!text.empty() && (text.back() == '\0' || text.back() == '\n'))
            text.pop_back();
        *errorLog = text;
    }
    glDeleteProgram(program);
    return 0;
}

void deleteShader(uint32_t shader) { glDeleteShader(shader); }

// GL puts off deleting a program that is in use until another one replaces it; 0 is ignored.
void deleteProgram(uint32_t program) { glDeleteProgram(program); }

uint32_t currentProgram() {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return uint32_t(program);
}

void useProgram(uint32_t program) { glUseProgram(program); }

int32_t uniformLocation(uint32_t program, const char* name) { return glGetUniformLocation(program, name); }

// GL silently ignores location -1, so a uniform the program lacks needs no check by the caller.
void setUniformInt(int32_t location, int32_t value) { glUniform1i(location, value); }

// GL keeps matrices column by column; GL_TRUE transposes on upload, so rows[1] lands in row 0,
// column 1.
void setUniformMatrixRows(int32_t location, const float* rows) { glUniformMatrix4fv(location, 1, GL_TRUE, rows); }

// Sampler values are stored in the program, so one call after linking lasts until it is linked
// again.
void bindSamplerStages(uint32_t program) {
    const uint32_t previous = currentProgram();
    glUseProgram(program);
    // The location is -1 when the shader has no such sampler or the compiler dropped it as unused.
    GLint sampler = glGetUniformLocation(program, "tex0");
    if (sampler >= 0)
        glUniform1i(sampler, 0);
    sampler = glGetUniformLocation(program, "tex1");
    if (sampler >= 0)
        glUniform1i(sampler, 1);
    glUseProgram(previous);
}

void setProgramConstants(uint32_t program, int32_t location, const float* data, uint32_t count) {
    const uint32_t previous = currentProgram();
    glUseProgram(program);
    // The count alone picks the kind: 4 reads 16 floats as one matrix, 3 reads 12 floats as three
    // vectors. The uniform at the location must be declared to match, as GL rejects a matrix
    // upload to a vec4 array.
    if (count == 4)
        glUniformMatrix4fv(location, 1, GL_TRUE, data);
    else
        glUniform4fv(location, GLsizei(count), data);
    glUseProgram(previous);
}

}  // namespace GL
}  // namespace TK
