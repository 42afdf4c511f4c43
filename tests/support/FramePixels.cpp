/*
 * Reads frames back as RGBA images, compares them pixel by pixel and words the outcome as gtest
 * results. Rectangles include their right and bottom pixels, so a width is right - left + 1 and a
 * full image ends at width - 1. differsAt decides whether one pixel changed; scanDiffering applies
 * it over an area and supplies the box for both differingRect and differingPixels. groupsApart
 * sorts areas into sets that can be handled together.
 */
#include "support/FramePixels.h"

#include <algorithm>
#include <cstdio>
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

// The image keeps the full frame's size although only the area is read, so coordinates stay those
// of the frame. Pixels outside the area remain zero.
Image readFramebuffer(unsigned int framebuffer, int width, int height, const DrawnRect& area) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    const int left = std::max(area.left, 0), top = std::max(area.top, 0);
    const int right = std::min(area.right, width - 1), bottom = std::min(area.bottom, height - 1);
    // The area is clipped to the frame first, and one that lies wholly outside reads nothing. Rows
    // land at their own place in the full image: at width 1280, left 10 and top 2 start at byte (2
    // * 1280 + 10) * 4 = 10280, and each next row follows a full image row later.
    if (right >= left && bottom >= top)
        TK::GL::readPixels(framebuffer, left, top, right - left + 1, bottom - top + 1,
                           &image.rgba[(size_t(top) * width + left) * 4], size_t(width) * 4);
    return image;
}

std::string writePng(const Image& image, const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(PELLORAN_BINARY_DIR) / "test-output";
    // The error_code form keeps a failure to make the directory from throwing in the middle of a
    // test. The path is returned whether or not an image was encoded.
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
    // Parameterized tests have slashes in their names, which would read as directories in a file
    // name: Sizes/Menu.Draws/0 becomes Sizes_Menu.Draws_0.
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

::testing::AssertionResult pixelNear(const Image& image, int x, int y, Rgba e, int tolerance) {
    // The bounds are checked before the pixel is fetched; a point outside fails without writing
    // the frame.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") outside " << image.width << " x "
                                             << image.height;
    const uint8_t* p = image.at(x, y);
    // A negative expected channel matches any value, so a caller can leave out alpha, say. The
    // tolerance is inclusive and applies to each channel by itself.
    auto near = [&](int a, int b) { return b < 0 || std::abs(a - b) <= tolerance; };
    if (near(p[0], e.r) && near(p[1], e.g) && near(p[2], e.b) && near(p[3], e.a))
        return ::testing::AssertionSuccess();
    std::string path = writePng(image, currentTestName());
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(p[0]) << ", "
                                         << int(p[1]) << ", " << int(p[2]) << ", " << int(p[3]) << "), expected ("
                                         << e.r << ", " << e.g << ", " << e.b << ", " << e.a
                                         << "); frame written to " << path;
}

std::string DrawnRect::text() const {
    return empty() ? "(not drawn)"
                   : "[" + std::to_string(left) + ", " + std::to_string(top) + " .. " + std::to_string(right) + ", " +
                         std::to_string(bottom) + "]";
}

::testing::AssertionResult holdsWithMargin(const DrawnRect& outer, const DrawnRect& inner, int margin) {
    if (outer.empty() || inner.empty())
        return ::testing::AssertionFailure() << inner.text() << " in " << outer.text();
    // Room is negative where the inner rectangle sticks out. With outer 0 to 99, inner 4 to 99 and
    // margin 2, the left has 4 and passes, the right has 0 and is reported as "right 0".
    const struct {
        const char* edge;
        int room;
    } edges[] = {{"left", inner.left - outer.left},
                 {"top", inner.top - outer.top},
                 {"right", outer.right - inner.right},
                 {"bottom", outer.bottom - inner.bottom}};
    std::string close;
    for (const auto& e : edges)
        if (e.room < margin)
            close += std::string(close.empty() ? "" : ", ") + e.edge + " " + std::to_string(e.room);
    if (close.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << inner.text() << " in " << outer.text() << " leaves less than " << margin
                                         << " pixels: " << close;
}

::testing::AssertionResult middleNear(const DrawnRect& outer, const DrawnRect& inner, bool across, bool down,
                                      int tolerance) {
    if (outer.empty() || inner.empty())
        return ::testing::AssertionFailure() << inner.text() << " on " << outer.text();
    // Twice the offsets, to stay in whole pixels.
    const int dx = inner.left + inner.right - outer.left - outer.right;
    const int dy = inner.top + inner.bottom - outer.top - outer.bottom;
    std::string off;
    const auto note = [&off](int twice, const char* before, const char* after) {
        char text[48];
        std::snprintf(text, sizeof text, "%s%.1f %s", off.empty() ? "" : ", ", std::abs(twice) / 2.0,
                      twice < 0 ? before : after);
        off += text;
    };
    // The tolerance is doubled to match the doubled offsets. Outer 100 to 199 and inner 120 to 184
    // give 304 - 299 = 5, which is 2.5 pixels to the right and fails at tolerance 2; an inner
    // right edge of 183 gives 4 and passes. An axis not asked for is never reported.
    if (across && std::abs(dx) > 2 * tolerance)
        note(dx, "left", "right");
    if (down && std::abs(dy) > 2 * tolerance)
        note(dy, "above", "below");
    if (off.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << inner.text() << " stands off the middle of " << outer.text() << " by "
                                         << off << " (more than " << tolerance << " pixels)";
}

// Returns indices into `areas`, not rectangles. Each area joins the first group in which it meets
// no member, or starts a new one. If area 1 meets both 0 and 2, which lie apart, the groups are
// {0, 2} and {1}.
std::vector<std::vector<size_t>> groupsApart(const std::vector<DrawnRect>& areas) {
    std::vector<std::vector<size_t>> groups;
    for (size_t i = 0; i < areas.size(); ++i) {
        const auto apart = [&](const std::vector<size_t>& group) {
            return std::none_of(group.begin(), group.end(), [&](size_t j) { return areas[j].meets(areas[i]); });
        };
        const auto group = std::find_if(groups.begin(), groups.end(), apart);
        if (group == groups.end())
            groups.push_back({i});
        else
            group->push_back(i);
    }
    return groups;
}

bool differsAt(const Image& a, const Image& b, int x, int y, int threshold) {
    const uint8_t* p = a.at(x, y);
    const uint8_t* q = b.at(x, y);
    // The threshold is held against the sum over red, green and blue, and must be exceeded:
    // differences of 10, 10 and 10 do not count at threshold 30. Alpha is ignored.
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > threshold;
}

DrawnRect differingRect(const Image& a, const Image& b, int threshold) {
    return differingRect(a, b, DrawnRect{0, 0, a.width - 1, a.height - 1}, threshold);
}

namespace {

// Calls `differs(x, y)` for each pixel inside `within` where the images differ by more than the
// threshold; returns the box of those pixels.
template <class Differs>
DrawnRect scanDiffering(const Image& a, const Image& b, const DrawnRect& within, int threshold, Differs&& differs) {
    // The box starts inside out, so the first differing pixel sets all four edges.
    DrawnRect r{a.width, a.height, -1, -1};
    // Clipping to both images keeps every lookup in range, and images of unequal size are compared
    // only where they overlap.
    const int right = std::min({within.right, a.width - 1, b.width - 1});
    const int bottom = std::min({within.bottom, a.height - 1, b.height - 1});
    for (int y = std::max(within.top, 0); y <= bottom; ++y)
        for (int x = std::max(within.left, 0); x <= right; ++x)
            if (differsAt(a, b, x, y, threshold)) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x);
                r.bottom = std::max(r.bottom, y);
                differs(x, y);
            }
    // A right edge still at -1 means no pixel differed, since x is never below 0; the empty
    // rectangle replaces the inside-out one.
    return r.right < 0 ? DrawnRect{} : r;
}

}  // namespace

DrawnRect differingRect(const Image& a, const Image& b, const DrawnRect& within, int threshold) {
    return scanDiffering(a, b, within, threshold, [](int, int) {});
}

DifferingPixels differingPixels(const Image& a, const Image& b, const DrawnRect& within, int threshold) {
    // The mask covers all of `a`, not just `within`, so it is indexed by frame coordinates as y *
    // width + x; pixels outside `within` stay false.
    DifferingPixels out{DrawnRect{}, std::vector<bool>(size_t(a.width) * a.height), a.width};
    out.box = scanDiffering(a, b, within, threshold,
                            [&out](int x, int y) { out.pixels[size_t(y) * out.width + x] = true; });
    return out;
}

}  // namespace testsupport
