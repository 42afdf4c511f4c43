#pragma once
// Frames the engine drew, written as PNG files with the alpha the framebuffer holds or made
// opaque. The pixels come through the device layer's read-back, which finishes the drawing first.
// A file is put at its name whole or not at all (replaceFile). False when the frame could not be
// read back or written, with errno set to why the file could not be written (0 when the frame
// itself failed).
#include <string>

namespace toolsupport {

// The window's back buffer (rows stored bottom-up), width x height pixels from its bottom-left.
bool writeWindowPng(const std::string& path, int width, int height, bool opaque = true);
// An off-screen target that keeps its rows top-down (the render device's frame texture).
bool writeTargetPng(unsigned framebuffer, int width, int height, const std::string& path, bool opaque = true);

}  // namespace toolsupport
