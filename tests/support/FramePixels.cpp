#include "support/FramePixels.h"

#include <cstdlib>
#include <filesystem>

#include "ImageWriter.h"
#include "platform/GLFramebuffer.h"

namespace testsupport {

Image readFramebuffer(unsigned int framebuffer, int width, int height, bool bottomUp) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba = TK::GL::readPixels(framebuffer, width, height, bottomUp);
    return image;
}

std::string writePng(const Image& image, const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(PELLORAN_BINARY_DIR) / "test-output";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    std::string path = (dir / (name + ".png")).string();
    std::vector<uint8_t> png;
    if (TK::ImageWriter::writePngRgba(image.rgba.data(), uint32_t(image.width), uint32_t(image.height), png))
        TK::ImageWriter::writeFile(path, png);
    return path;
}

std::string currentTestName(const std::string& fallback) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : fallback;
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

::testing::AssertionResult pixelNear(const Image& image, int x, int y, Rgba e, int tolerance) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") outside " << image.width << " x "
                                             << image.height;
    const uint8_t* p = image.at(x, y);
    auto near = [&](int a, int b) { return b < 0 || std::abs(a - b) <= tolerance; };
    if (near(p[0], e.r) && near(p[1], e.g) && near(p[2], e.b) && near(p[3], e.a))
        return ::testing::AssertionSuccess();
    std::string path = writePng(image, currentTestName());
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(p[0]) << ", "
                                         << int(p[1]) << ", " << int(p[2]) << ", " << int(p[3]) << "), expected ("
                                         << e.r << ", " << e.g << ", " << e.b << ", " << e.a
                                         << "); frame written to " << path;
}

}  // namespace testsupport
