/*
 * Checks a frame against a stored picture: readPng decodes the file to RGBA, then matchesGolden
 * turns away a different size and counts the pixels that are off. Past the limit, or when the file
 * cannot be read, the frame is written out and its path goes into the failure.
 */
#include "support/Golden.h"

#include <png.h>

#include <cstdlib>

namespace testsupport {

bool readPng(const std::string& path, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    // Set after the header is read, which fills in the file's own format, and before the buffer
    // size is worked out from it.
    png.format = PNG_FORMAT_RGBA;
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) != 0;
}

::testing::AssertionResult matchesGolden(const Image& got, const std::string& directory, const std::string& name) {
    Image want;
    const std::string path = directory + "/" + name + ".png";
    if (!readPng(path, want))
        return ::testing::AssertionFailure() << "cannot read " << path << "; frame written to "
                                             << writePng(got, currentTestName() + "." + name);
    if (got.width != want.width || got.height != want.height)
        return ::testing::AssertionFailure() << "frame " << got.width << " x " << got.height << ", golden "
                                             << want.width << " x " << want.height;
    size_t off = 0;
    // One channel off by 7 or more counts the pixel, and only once; alpha is not compared.
    for (size_t i = 0; i < got.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(got.rgba[i + c]) - int(want.rgba[i + c])) > 6) {
                ++off;
                break;
            }
    // A frame of 1280 x 720 may have 1843 pixels off, one of fewer than 500 pixels none.
    const size_t allowed = size_t(got.width) * got.height / 500;
    if (off <= allowed)
        return ::testing::AssertionSuccess();
    const std::string written = writePng(got, currentTestName() + "." + name);
    return ::testing::AssertionFailure() << off << " pixels differ from " << path << "; frame written to "
                                         << written;
}

}  // namespace testsupport
