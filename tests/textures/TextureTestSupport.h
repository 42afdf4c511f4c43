#pragma once
// Helpers shared by the texture tests: a log system, temporary files, pixel patterns, PNG fixtures
// of every colour type and a real OpenGL context.
#include <SDL.h>
#include <epoxy/gl.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "ImageWriter.h"
#include "LocalFile.h"
#include "LogSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace textest {

// Pixel (x, y) of the reference pattern: distinct in every channel, varied alpha.
inline void patternPixel(uint32_t x, uint32_t y, uint8_t out[4]) {
    out[0] = uint8_t(x * 37 + y * 3);
    out[1] = uint8_t(y * 29 + x);
    out[2] = uint8_t((x ^ y) * 11);
    out[3] = uint8_t(255 - ((x + y * 7) % 200));
}

inline std::vector<uint8_t> pattern(uint32_t width, uint32_t height, bool opaque = false) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            patternPixel(x, y, &rgba[(size_t(y) * width + x) * 4]);
            if (opaque)
                rgba[(size_t(y) * width + x) * 4 + 3] = 255;
        }
    return rgba;
}

// A folder of its own below the system's temporary folder, removed at the end.
class TempDir : public testsupport::TempDir {
public:
    TempDir() : testsupport::TempDir("tk_textures") {}
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::string path = file(name);
        TK::ImageWriter::writeFile(path, bytes);
        return path;
    }
};

using LogCapture = testsupport::LogCapture;
using LogScope = testsupport::LogScope;

// Serves files by their absolute paths (the test's temporary folder).
class AbsolutePathReader : public TK::FileReader {
public:
    TK::File* open(const std::string& path) override {
        auto* file = new TK::LocalFile();
        if (!file->open(path)) {
            delete file;
            return nullptr;
        }
        return file;
    }
};

// A file system for the length of a test whose names point at real files.
class FileScope {
public:
    FileScope() : mFiles(TK::FileSystem::NoReaders{}) { mFiles.addReader(new AbsolutePathReader()); }
    // Lists the file at path under (name, package).
    void add(const std::string& name, const std::string& path, const std::string& package = "default") {
        mFiles.setFileLocation(name, path, package);
    }

private:
    TK::FileSystem mFiles;
};

// A hidden window with an OpenGL 3.3 core context (SDL_VIDEODRIVER=offscreen under ctest).
class GlContext {
public:
    GlContext() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        mWindow = SDL_CreateWindow("textures", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (mWindow)
            mContext = SDL_GL_CreateContext(mWindow);
    }
    ~GlContext() {
        if (mContext)
            SDL_GL_DeleteContext(mContext);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok() const { return mContext != nullptr; }

private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};

// Level 0 of a GL texture as RGBA bytes: its stored channels (the swizzle is not applied).
inline std::vector<uint8_t> readTexture(GLuint texture, uint32_t width, uint32_t height) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    return rgba;
}

// Packs 8-bit samples into rows of the given bit depth (1, 2, 4, 8 or 16, big-endian for 16).
inline std::vector<uint8_t> packSamples(const std::vector<uint16_t>& samples, uint32_t samplesPerRow,
                                        uint32_t rows, int bitDepth) {
    size_t rowBytes = (size_t(samplesPerRow) * bitDepth + 7) / 8;
    std::vector<uint8_t> out(rowBytes * rows, 0);
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* row = out.data() + r * rowBytes;
        for (uint32_t i = 0; i < samplesPerRow; ++i) {
            uint16_t v = samples[size_t(r) * samplesPerRow + i];
            if (bitDepth == 16) {
                row[i * 2] = uint8_t(v >> 8);
                row[i * 2 + 1] = uint8_t(v);
            } else if (bitDepth == 8) {
                row[i] = uint8_t(v);
            } else {
                size_t bit = size_t(i) * bitDepth;
                row[bit / 8] |= uint8_t(v << (8 - bitDepth - bit % 8));
            }
        }
    }
    return out;
}

}  // namespace textest
