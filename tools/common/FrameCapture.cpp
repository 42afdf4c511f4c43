#include "FrameCapture.h"

#include <epoxy/gl.h>

#include <cstring>

#include "ImageWriter.h"

namespace toolsupport {

std::vector<uint8_t> readPixels(unsigned framebuffer, int width, int height, bool bottomUp) {
    if (width <= 0 || height <= 0)
        return {};
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4), rows(raw.size());
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(framebuffer));
    if (framebuffer == 0)
        glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        const int source = bottomUp ? height - 1 - y : y;
        std::memcpy(&rows[size_t(y) * stride], &raw[size_t(source) * stride], stride);
    }
    return rows;
}

namespace {

bool writePixels(unsigned framebuffer, int width, int height, bool bottomUp, bool opaque, const std::string& path) {
    std::vector<uint8_t> rows = readPixels(framebuffer, width, height, bottomUp);
    if (rows.empty())
        return false;
    for (size_t i = 3; opaque && i < rows.size(); i += 4)
        rows[i] = 255;
    std::vector<uint8_t> png;
    return TK::ImageWriter::writePngRgba(rows.data(), uint32_t(width), uint32_t(height), png) &&
           TK::ImageWriter::writeFile(path, png);
}

}  // namespace

bool writeWindowPng(const std::string& path, int width, int height, bool opaque) {
    return writePixels(0, width, height, true, opaque, path);
}

bool writeTargetPng(unsigned framebuffer, int width, int height, const std::string& path, bool opaque) {
    return writePixels(framebuffer, width, height, false, opaque, path);
}

}  // namespace toolsupport
