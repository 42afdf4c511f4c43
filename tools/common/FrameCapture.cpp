/*
 * Reads a framebuffer's pixels, encodes them as PNG in memory and passes the bytes to replaceFile;
 * the two entry points differ in framebuffer and row order.
 */
#include "FrameCapture.h"

#include <cerrno>

#include "FileReplacement.h"
#include "ImageWriter.h"
#include "platform/GLFramebuffer.h"

namespace toolsupport {

namespace {

bool writePixels(unsigned framebuffer, int width, int height, bool bottomUp, bool opaque, const std::string& path) {
    std::vector<uint8_t> rows = TK::GL::readPixels(framebuffer, width, height, bottomUp);
    // Cleared after the read-back, so that an errno left by it is not taken for a file error.
    errno = 0;
    if (rows.empty())
        return false;
    // Alpha is every fourth byte: 3, 7, 11.
    for (size_t i = 3; opaque && i < rows.size(); i += 4)
        rows[i] = 255;
    std::vector<uint8_t> png;
    if (!TK::ImageWriter::writePngRgba(rows.data(), uint32_t(width), uint32_t(height), png)) {
        errno = 0;
        return false;
    }
    return TK::replaceFile(path, png);
}

}  // namespace

bool writeWindowPng(const std::string& path, int width, int height, bool opaque) {
    return writePixels(0, width, height, true, opaque, path);
}

bool writeTargetPng(unsigned framebuffer, int width, int height, const std::string& path, bool opaque) {
    return writePixels(framebuffer, width, height, false, opaque, path);
}

}  // namespace toolsupport
