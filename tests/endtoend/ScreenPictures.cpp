#include "ScreenPictures.h"

#include <SDL2/SDL_syswm.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>

// Xlib last: its macros (None, Bool, Status...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace endtoend {

std::string notAPicture(const testsupport::Image& image) {
    const size_t pixels = size_t(image.width) * size_t(image.height);
    if (pixels == 0 || image.rgba.size() < pixels * 4)
        return "no pixels";
    std::map<uint16_t, size_t> colours;
    for (size_t i = 0; i < pixels * 4; i += 4)
        ++colours[uint16_t((image.rgba[i] >> 4) << 8 | (image.rgba[i + 1] >> 4) << 4 | image.rgba[i + 2] >> 4)];
    size_t most = 0;
    for (const auto& [colour, count] : colours)
        most = std::max(most, count);
    if (colours.size() < 16)
        return "only " + std::to_string(colours.size()) + " colours";
    if (most * 100 > pixels * 90)
        return "one colour covers " + std::to_string(most * 100 / pixels) + "% of the frame";
    return "";
}

namespace {

// The 8-bit value of the channel that the mask selects in an X pixel.
uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    const int shift = __builtin_ctzl(mask);
    const unsigned long value = (pixel & mask) >> shift, top = mask >> shift;
    return uint8_t(value * 255 / top);
}

}  // namespace

testsupport::Image shownInWindow(SDL_Window* window) {
    testsupport::Image image;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        ADD_FAILURE() << "no X11 window: " << SDL_GetError();
        return image;
    }
    Display* display = info.info.x11.display;
    const ::Window shown = info.info.x11.window;
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, shown, &attributes)) {
        ADD_FAILURE() << "the window's attributes cannot be read";
        return image;
    }
    XImage* picture = XGetImage(display, shown, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                AllPlanes, ZPixmap);
    if (!picture) {
        ADD_FAILURE() << "the window's picture cannot be read";
        return image;
    }
    image.width = attributes.width;
    image.height = attributes.height;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(picture, x, y);
            uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            p[0] = channel(pixel, picture->red_mask);
            p[1] = channel(pixel, picture->green_mask);
            p[2] = channel(pixel, picture->blue_mask);
            p[3] = 255;
        }
    XDestroyImage(picture);
    return image;
}

}  // namespace endtoend
