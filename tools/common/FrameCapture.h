#pragma once
// Reading back what the engine drew: the pixels of a framebuffer, and those pixels written as a
// PNG, with the alpha the framebuffer holds or made opaque.
#include <cstdint>
#include <string>
#include <vector>

namespace toolsupport {

// width x height RGBA pixels of a framebuffer (its GL name; 0: the window's back buffer) from its
// bottom-left, rows top-down: pass bottomUp for one that stores them the other way (the back
// buffer). The read binding is restored afterwards. Empty when the size is not positive.
std::vector<uint8_t> readPixels(unsigned framebuffer, int width, int height, bool bottomUp);

// The window's back buffer (rows stored bottom-up), width x height pixels from its bottom-left.
bool writeWindowPng(const std::string& path, int width, int height, bool opaque = true);
// An off-screen target that keeps its rows top-down (the render device's frame texture).
bool writeTargetPng(unsigned framebuffer, int width, int height, const std::string& path, bool opaque = true);

}  // namespace toolsupport
