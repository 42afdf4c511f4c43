/*
 * Reads a window's content back from the X server into an RGBA image, and judges from an image's
 * colour counts whether it shows anything. The reading goes from SDL's window to its X display and
 * handle, clips the window to the screen, fetches that part in one request and unpacks it pixel by
 * pixel. A failed step records a test failure and returns the image unfilled, which the judging
 * function answers with "no pixels".
 */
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
    // The loop below runs by the pixel count, so a shorter buffer must stop here.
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
    // Exactly 90% still passes: of 1280 x 720 = 921600 pixels, 829440 may share a colour, 829441
    // may not.
    if (most * 100 > pixels * 90)
        return "one colour covers " + std::to_string(most * 100 / pixels) + "% of the frame";
    return "";
}

namespace {

// The 8-bit value of the channel that the mask selects in an X pixel.
uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    // The count of trailing zeros is undefined for 0, hence the early return above.
    const int shift = __builtin_ctzl(mask);
    const unsigned long value = (pixel & mask) >> shift, top = mask >> shift;
    // Scales the channel's own range to 0..255: with mask 0xF800, top is 31, so 31 gives 255 and
    // 16 gives 131.
    return uint8_t(value * 255 / top);
}

}  // namespace

testsupport::Image shownInWindow(SDL_Window* window) {
    testsupport::Image image;
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the structure.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        ADD_FAILURE() << "no X11 window: " << SDL_GetError();
        return image;
    }
    Display* display = info.info.x11.display;
    const ::Window shown = info.info.x11.window;
    // Waits until the server has handled the requests sent so far; False keeps the queued events
    // for SDL.
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, shown, &attributes)) {
        ADD_FAILURE() << "the window's attributes cannot be read";
        return image;
    }
    // Only the part of the window that lies on the screen can be read (the server refuses the
    // rest); what lies beyond the screen's edges stays black.
    XWindowAttributes screen;
    ::Window child = 0;
    int left = 0, top = 0;
    if (!XGetWindowAttributes(display, attributes.root, &screen) ||
        !XTranslateCoordinates(display, shown, attributes.root, 0, 0, &left, &top, &child)) {
        ADD_FAILURE() << "the window's place on the screen cannot be read";
        return image;
    }
    // Window coordinates, ends exclusive: a window 800 wide at left = -100 on a 1280 screen gives
    // x0 = 100, x1 = 800.
    const int x0 = std::max(0, -left), y0 = std::max(0, -top);
    const int x1 = std::min(attributes.width, screen.width - left);
    const int y1 = std::min(attributes.height, screen.height - top);
    if (x1 <= x0 || y1 <= y0) {
        ADD_FAILURE() << "the window lies off the screen";
        return image;
    }
    XImage* picture =
        XGetImage(display, shown, x0, y0, unsigned(x1 - x0), unsigned(y1 - y0), AllPlanes, ZPixmap);
    if (!picture) {
        ADD_FAILURE() << "the window's picture cannot be read";
        return image;
    }
    image.width = attributes.width;
    image.height = attributes.height;
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            p[3] = 255;
            if (x < x0 || x >= x1 || y < y0 || y >= y1)
                continue;
            // The fetched picture starts at (x0, y0) of the window.
            const unsigned long pixel = XGetPixel(picture, x - x0, y - y0);
            p[0] = channel(pixel, picture->red_mask);
            p[1] = channel(pixel, picture->green_mask);
            p[2] = channel(pixel, picture->blue_mask);
        }
    XDestroyImage(picture);
    return image;
}

}  // namespace endtoend
