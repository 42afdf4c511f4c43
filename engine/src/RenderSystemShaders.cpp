// Shader objects, programs and constants of the render device, shader files, and the built-in
// distortion program. Shader texts are GLSL; the old assembly form is refused.
#include <cctype>
#include <cstring>
#include <memory>

#include "Assert.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "RenderSystem.h"
#include "ShaderProgram.h"
#include "Texture.h"
#include "VertexFormat.h"
#include "platform/GLShader.h"

namespace TK {

namespace {

// The input vUV comes from the built-in vertex shader, as createDistortionShader gives no vertex
// text. beginNormalMapPass clears the map to red and green 127, and 127 / 255 = 0.498039, so
// pixels left at the clear colour give a zero shift; red 255 gives (1 - 0.498039) * 0.15, about
// 0.075.
const char kDistortionPixelShader[] = R"(#version 330 core
// Screen distortion: the frame texture (stage 0) is read at coordinates moved by the normal map
// (stage 1). Red and green 127 mean no shift; the shift reaches 0.075 of the texture size.
in vec4 vColor;
in vec2 vUV;
uniform sampler2D tex0;
uniform sampler2D tex1;
out vec4 fragColor;
void main() {
    vec2 normal = texture(tex1, vUV).rg;
    vec4 c = texture(tex0, vUV + (normal - vec2(0.498039)) * 0.15);
    if (c.a * 255.0 < 0.5)
        discard;
    fragColor = c;
}
)";

// True when the text is written in the shader assembly of the original device ("ps.1.4",
// "vs.1.1" as its first token, after blank lines and comments).
bool isAssemblyText(const char* text) {
    // For "; note", a new line and "ps.1.4", the first round drops the comment line, the second
    // drops the line end, and the test below sees "ps.". GLSL that starts with "#version" fails at
    // its first character.
    const char* p = text;
    for (;;) {
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (*p == ';' || (p[0] == '/' && p[1] == '/')) {
            while (*p && *p != '\n')
                ++p;
            continue;
        }
        break;
    }
    // The tests run left to right and stop at the first mismatch, so p[1] and p[2] are read only
    // when the characters before them are not the end of the text.
    return (std::tolower(static_cast<unsigned char>(p[0])) == 'p' ||
            std::tolower(static_cast<unsigned char>(p[0])) == 'v') &&
           std::tolower(static_cast<unsigned char>(p[1])) == 's' && p[2] == '.';
}

// Logs and refuses shader text in assembly; kind ("pixel", "vertex") names the shader.
bool refuseAssembly(const char* kind, const char* text) {
    // True means refused: the callers then return 1 without compiling.
    if (!isAssemblyText(text))
        return false;
    logf("ERROR: Failed to create %s shader: %s", kind, "shader assembly is not supported, GLSL expected");
    return true;
}

// Compiles GLSL text into the shader object of a pixel or vertex shader record.
template <class Record>
int compileInto(Record* record, GL::ShaderStage stage, const char* kind, const char* text) {
    // Works for both record types because each has handle and created. On failure the record is
    // not touched; the callers have already deleted its old object, so it stays marked as not
    // created.
    std::string error;
    uint32_t object = GL::compileShader(stage, text, &error);
    if (!object) {
        logf("ERROR: Failed to create %s shader: %s", kind, error.c_str());
        return 1;
    }
    record->handle = object;
    record->created = true;
    return 0;
}

// Deletes the shader object of a record (its programs are already dropped); the current shader
// of that kind no longer names it.
template <class Record>
void deleteShaderObject(Record* record, uint32_t& current) {
    // The comparison needs the handle, so it comes before the handle is zeroed.
    if (current == record->handle)
        current = 0;
    GL::deleteShader(record->handle);
    record->handle = 0;
    record->created = false;
}

// The shader object of a record, or 0 without a record or a created shader.
template <class Record>
uint32_t createdHandle(const Record* record) {
    return (record && record->created) ? record->handle : 0;
}

// The text of a shader file in package "default" (logged when it cannot be read).
std::unique_ptr<char[]> readShaderFile(const char* path) {
    // readFile returns 0 on success and hands over an array, which the unique_ptr frees with
    // delete[] once the caller has compiled it.
    char* text = nullptr;
    if (FileSystem::getInstance()->readFile(&text, path, "default") != 0 || !text) {
        logf("ERROR. Failed to shader file %s", path);
        return nullptr;
    }
    return std::unique_ptr<char[]>(text);
}

// The end of building a program: when its shaders were made (failed is 0) they are linked and
// the program is ready; 0 on success, 1 on failure.
int linkWhenMade(RenderSystemDX8& device, ShaderProgram* program, int failed) {
    // The callers set ready to false beforehand, so a failure here leaves the program not ready.
    if (!failed)
        failed |= device.linkShaderProgram(program);
    if (failed)
        return 1;
    program->ready = true;
    return 0;
}

}  // namespace

const char* distortionPixelShaderSource() { return kDistortionPixelShader; }

// The device may already be gone when a program is destroyed, so its pointer is tested first;
// without a device no shader is released here.
ShaderProgram::~ShaderProgram() {
    if (RenderSystem* device = RenderSystem::instancePointer())
        device->releaseShaderProgram(this);
}

// ---------------------------------------------------------------- device layer

int RenderSystemDX8::createPixelShader(PixelShaderRecord* record, const char* text) {
    // The old shader goes before the new text is examined, so text that is refused or does not
    // compile leaves the record empty rather than with its former shader.
    if (!mPixelShader14Supported || !record || !text)
        return 1;
    if (record->created)
        deletePixelShader(record);
    if (refuseAssembly("pixel", text))
        return 1;
    return compileInto(record, GL::ShaderStage::Fragment, "pixel", text);
}

int RenderSystemDX8::createVertexShader(VertexShader* shader, const char* text) {
    if (!mVertexShader11Supported || !shader || !text)
        return 1;
    if (shader->created)
        deleteVertexShader(shader);
    if (refuseAssembly("vertex", text))
        return 1;
    // The assertion only reports; compilation goes on. programForPair has input locations for just
    // two layouts, with and without a normal.
    if (mFormatMask != ConfigManager::kDefaultVertexFormat &&
        mFormatMask != (ConfigManager::kDefaultVertexFormat | VertexFormat::NORMAL))
        reportAssert("TK", "Unknown vertex shader declaration!", "render_system_dx8", __LINE__);
    return compileInto(shader, GL::ShaderStage::Vertex, "vertex", text);
}

// Returns 1 when there is nothing to delete, which releaseShaderProgram passes on. Linked programs
// are looked up by the shader's handle, so they must be dropped while the record still holds it.
int RenderSystemDX8::deletePixelShader(PixelShaderRecord* record) {
    if (!record || !record->created)
        return 1;
    dropProgramsUsing(record->handle);
    deleteShaderObject(record, mCurrentPixelShader);
    return 0;
}

int RenderSystemDX8::deleteVertexShader(VertexShader* shader) {
    if (!shader || !shader->created)
        return 1;
    dropProgramsUsing(shader->handle);
    deleteShaderObject(shader, mCurrentVertexShader);
    return 0;
}

// A null record or one without a created shader selects 0, the built-in pixel stage. The vertex
// choice stays as it was.
void RenderSystemDX8::setPixelShader(PixelShaderRecord* record) {
    mCurrentPixelShader = createdHandle(record);
    applyShaders();
}

void RenderSystemDX8::clearPixelShader() {
    mCurrentPixelShader = 0;
    applyShaders();
}

void RenderSystemDX8::setVertexShader(VertexShader* shader) {
    mCurrentVertexShader = createdHandle(shader);
    applyShaders();
}

void RenderSystemDX8::clearVertexShader() {
    mCurrentVertexShader = 0;
    applyShaders();
}

// Returns the linked program for a pair of shader handles, linking it on first use; 0 in either
// place stands for the built-in stage. The key keeps that 0: pair (0, 7) is stored as (0, 7), not
// under the built-in shader's own handle. Failures are not stored, so the next call tries again.
// The map owns the programs, and callers must not delete them.
uint32_t RenderSystemDX8::programForPair(uint32_t vertexShader, uint32_t pixelShader, std::string* error) {
    auto key = std::make_pair(vertexShader, pixelShader);
    auto found = mLinkedPrograms.find(key);
    if (found != mLinkedPrograms.end())
        return found->second;
    // Built-in shaders are compiled when a pair first needs them and are then shared by later
    // pairs until releaseShaderObjects.
    if (!vertexShader && !mBuiltInVertexShader)
        mBuiltInVertexShader = GL::compileShader(GL::ShaderStage::Vertex, GL::batchVertexShaderSource(), error);
    if (!pixelShader && !mBuiltInPixelShader)
        mBuiltInPixelShader = GL::compileShader(GL::ShaderStage::Fragment, GL::batchFragmentShaderSource(), error);
    uint32_t vs = vertexShader ? vertexShader : mBuiltInVertexShader;
    uint32_t ps = pixelShader ? pixelShader : mBuiltInPixelShader;
    if (!vs || !ps)
        return 0;
    // Vertex inputs by register number, as the declarations of the two vertex formats.
    std::vector<std::pair<uint32_t, const char*>> locations;
    // With a normal, colour and UV move up one place: colour from 1 to 2, UV from 2 to 3.
    // Locations take effect at link time, so they have to be passed to linkProgram.
    if (mFormatMask == 23)
        locations = {{0, "aPos"}, {1, "aNormal"}, {2, "aColor"}, {3, "aUV"}};
    else
        locations = {{0, "aPos"}, {1, "aColor"}, {2, "aUV"}};
    uint32_t program = GL::linkProgram({vs, ps}, locations, error);
    if (!program)
        return 0;
    // Done once per link; a program found in the map returns above without it.
    GL::bindSamplerStages(program);
    mLinkedPrograms.emplace(key, program);
    return program;
}

// Turns the two current handles into the active program, so it must run after each change to them.
// If linking fails it falls back to program 0 but keeps the handles, and the next call tries the
// link again.
void RenderSystemDX8::applyShaders() {
    // Cleared on every path; bindShaderProgram sets it again after this call.
    mProgramReadsVertexUV = false;
    if (!mCurrentPixelShader && !mCurrentVertexShader) {
        useProgram(0);
        return;
    }
    std::string error;
    uint32_t program = programForPair(mCurrentVertexShader, mCurrentPixelShader, &error);
    if (!program) {
        logf("ERROR: Failed to link shader program: %s", error.c_str());
        useProgram(0);
        return;
    }
    useProgram(program);
    if (!mCurrentVertexShader) {
        // The built-in vertex shader takes the device's projection.
        int32_t location = GL::uniformLocation(program, "projMat");
        // The location is negative when the linked program has no active uniform of that name. A
        // program with its own vertex shader gets no projection from here.
        if (location >= 0)
            GL::setUniformMatrixRows(location, mShaderViewProj);
    }
}

// The handle must not be 0, since 0 in a key means the built-in stage and would match every pair
// that uses one. The delete methods keep to this by passing handles of created records.
void RenderSystemDX8::dropProgramsUsing(uint32_t shader) {
    for (auto it = mLinkedPrograms.begin(); it != mLinkedPrograms.end();) {
        if (it->first.first == shader || it->first.second == shader) {
            // The active program is switched off before it is deleted, so mActiveProgram does not
            // go on naming a deleted program.
            if (mActiveProgram == it->second)
                useProgram(0);
            GL::deleteProgram(it->second);
            // erase returns the next entry, so the iterator is advanced only in the other branch.
            it = mLinkedPrograms.erase(it);
        } else {
            ++it;
        }
    }
}

// Deletes the linked programs and the two built-in shaders. Shader objects held by records are
// left to deletePixelShader and deleteVertexShader.
void RenderSystemDX8::releaseShaderObjects() {
    if (mActiveProgram)
        useProgram(0);
    for (auto& [pair, program] : mLinkedPrograms)
        GL::deleteProgram(program);
    mLinkedPrograms.clear();
    if (mBuiltInVertexShader)
        GL::deleteShader(mBuiltInVertexShader);
    if (mBuiltInPixelShader)
        GL::deleteShader(mBuiltInPixelShader);
    mBuiltInVertexShader = mBuiltInPixelShader = 0;
    mCurrentPixelShader = mCurrentVertexShader = 0;
}

// The flush comes first so that sprites already queued are drawn with the shaders they were queued
// under. A null program selects both built-in stages.
void RenderSystemDX8::bindShaderProgram(ShaderProgram* program) {
    flush();
    mCurrentPixelShader = program ? createdHandle(&program->pixelShader) : 0;
    mCurrentVertexShader = program ? createdHandle(&program->vertexShader) : 0;
    applyShaders();
    // Must follow applyShaders, which clears the flag and decides mActiveProgram. After a failed
    // link mActiveProgram is 0 and the flag stays false.
    mProgramReadsVertexUV = program && program->readsStageZeroAtVertexUV && mActiveProgram != 0;
}

// The argument is ignored: whatever program is bound is removed.
void RenderSystemDX8::unbindShaderProgram(ShaderProgram* program) {
    (void)program;
    flush();
    mCurrentPixelShader = 0;
    mCurrentVertexShader = 0;
    applyShaders();
}

// Call it after linking. The constant keeps copies of the program and location, so it must be
// bound again when the program is relinked. An unknown name still returns 0 but stores location
// -1, and setVertexShaderConstant then returns 1.
int RenderSystemDX8::bindShaderConstant(ShaderProgram* program, ShaderConstant* constant, const char* name,
                                        uint32_t registerNumber) {
    if (!program || !constant)
        return 1;
    constant->registerNumber = registerNumber;
    constant->program = program->linkedProgram;
    constant->location = (program->linkedProgram && name) ? GL::uniformLocation(program->linkedProgram, name) : -1;
    return 0;
}

int RenderSystemDX8::setVertexShaderConstant(ShaderConstant* constant, const float* data, uint32_t count) {
    if (!constant || !data || count == 0)
        return 1;
    if (!constant->program || constant->location < 0)
        return 1;
    GL::setProgramConstants(constant->program, constant->location, data, count);
    return 0;
}

void RenderSystemDX8::setTexture(int32_t stage, Texture* texture) {
    bindStageTexture(stage, texture ? texture->getHandle() : 0);
}

// Success with linkedProgram 0 means that neither stage has a shader of its own. The stored
// program belongs to mLinkedPrograms, and two ShaderPrograms with the same handles would share it.
int RenderSystemDX8::linkShaderProgram(ShaderProgram* program) {
    if (!program)
        return 1;
    uint32_t vs = createdHandle(&program->vertexShader);
    uint32_t ps = createdHandle(&program->pixelShader);
    program->linkedProgram = 0;
    if (!vs && !ps)
        return 0;
    std::string error;
    uint32_t linked = programForPair(vs, ps, &error);
    if (!linked) {
        logf("ERROR: Failed to link shader program: %s", error.c_str());
        return 1;
    }
    program->linkedProgram = linked;
    return 0;
}

// ---------------------------------------------------------------- files and programs

int RenderSystem::loadPixelShaderFile(PixelShaderRecord* record, const char* path) {
    // A file that cannot be read leaves the record's present shader in place, as createPixelShader
    // is not reached; unusable text does not.
    if (!record || !path)
        return 1;
    std::unique_ptr<char[]> text = readShaderFile(path);
    return text ? createPixelShader(record, text.get()) : 1;
}

int RenderSystem::loadVertexShaderFile(VertexShader* shader, const char* path) {
    if (!shader || !path)
        return 1;
    std::unique_ptr<char[]> text = readShaderFile(path);
    return text ? createVertexShader(shader, text.get()) : 1;
}

// Unlike createShaderProgram, this does not release the program first: a stage with a null path
// keeps the shader it has, and that shader is linked too.
int RenderSystem::loadShaderProgram(ShaderProgram* program, const char* pixelShaderPath,
                                    const char* vertexShaderPath) {
    if (!program)
        return 1;
    program->ready = false;
    int failed = 0;
    if (pixelShaderPath)
        failed |= loadPixelShaderFile(&program->pixelShader, pixelShaderPath);
    // Tried even when the pixel shader failed, so one call logs the errors of both.
    if (vertexShaderPath)
        failed |= loadVertexShaderFile(&program->vertexShader, vertexShaderPath);
    return linkWhenMade(*this, program, failed);
}

int RenderSystem::createShaderProgram(ShaderProgram* program, const char* pixelShaderText,
                                      const char* vertexShaderText) {
    if (!program)
        return 1;
    // Both stages are emptied first, so a null text means the built-in stage whatever the program
    // held before. The result is ignored because an empty stage counts as 1.
    releaseShaderProgram(program);
    int failed = 0;
    if (pixelShaderText)
        failed |= createPixelShader(&program->pixelShader, pixelShaderText);
    if (vertexShaderText)
        failed |= createVertexShader(&program->vertexShader, vertexShaderText);
    return linkWhenMade(*this, program, failed);
}

// Returns 1 if either stage had no shader, even though the other was deleted; a pixel-only program
// such as the distortion one gives 1.
int RenderSystem::releaseShaderProgram(ShaderProgram* program) {
    if (!program)
        return 1;
    int failed = deletePixelShader(&program->pixelShader);
    failed |= deleteVertexShader(&program->vertexShader);
    // Both handles are 0 by now, so this links nothing and just resets linkedProgram to 0.
    linkShaderProgram(program);
    program->ready = false;
    return failed;
}

int RenderSystem::createDistortionShader() {
    // The object is made once and refilled on later calls, so pointers to it stay valid when the
    // shader is created again.
    if (!mDistortionProgram)
        mDistortionProgram = new ShaderProgram();
    return createShaderProgram(mDistortionProgram, distortionPixelShaderSource(), nullptr);
}

void RenderSystem::bindDistortion() {
    bindShaderProgram(mDistortionProgram);
    // Stage 1 is where the shader reads its normal map; stage 0, the frame, is left to whoever
    // draws.
    setTexture(1, mNormalMapTexture);
}

void RenderSystem::unbindDistortion() {
    // Stage 1 is emptied so that the normal map is no longer bound there when a later pass draws
    // into it.
    setTexture(1, nullptr);
    unbindShaderProgram(mDistortionProgram);
}

}  // namespace TK
