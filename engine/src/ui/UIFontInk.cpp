/*
 * Finds, for each glyph cell, the rectangle around its non-transparent texels. findInk brings the
 * image's pixels to a four-byte layout, wraps them in an AlphaPlane and runs inkOf on the cells;
 * loadImage supplies a separately decoded image for it. An empty result means that cells are to be
 * drawn whole, unlike a zero-sized rectangle, which marks a glyph with nothing to draw.
 */
#include "ui/UIFontInk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "DDSImage.h"
#include "Image.h"

namespace UIFontInk {

namespace {

// A view that does not own its pixels: data must outlive it, and width and height must be positive
// before at() divides by them.
struct AlphaPlane {
    const uint8_t* data = nullptr;
    size_t pitch = 0;
    int width = 0;
    int height = 0;
    // Alpha at texel (x, y), both wrapped into the image as repeat addressing does.
    uint8_t at(int x, int y) const {
        // The remainder keeps the sign of x, so -1 in a width of 64 stays -1 and the correction
        // below makes it 63.
        x %= width;
        y %= height;
        if (x < 0)
            x += width;
        if (y < 0)
            y += height;
        return data[size_t(y) * pitch + size_t(x) * 4 + 3];
    }
};

UIFont::Glyph inkOf(const AlphaPlane& alpha, const UIFont::Glyph& cell, float margin) {
    if (!(cell.width > 0.0f && cell.height > 0.0f))
        return cell;
    const float left = cell.x, top = cell.y, right = cell.x + cell.width, bottom = cell.y + cell.height;
    // Every texel a sample inside the cell can read: the cell's texels and one more on each side.
    const int x0 = int(std::floor(left)) - 1, x1 = int(std::ceil(right));
    const int y0 = int(std::floor(top)) - 1, y1 = int(std::ceil(bottom));
    // The bounds start crossed, so minX still exceeds maxX if no texel has alpha.
    int minX = x1 + 1, maxX = x0 - 1, minY = y1 + 1, maxY = y0 - 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (alpha.at(x, y) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    UIFont::Glyph ink{cell.x, cell.y, 0.0f, 0.0f};
    if (minX > maxX)
        return ink;
    // For a cell from 10 to 18, texels 9 to 18 are scanned. Ink in texels 12 to 14 gives 11 to 16
    // with a margin of 1, and 12 to 15 with none.
    const float inkLeft = std::max(left, float(minX) - margin);
    const float inkRight = std::min(right, float(maxX + 1) + margin);
    const float inkTop = std::max(top, float(minY) - margin);
    const float inkBottom = std::min(bottom, float(maxY + 1) + margin);
    // Happens when the only ink lies in the ring outside the cell: texel 18 with no margin gives
    // 18 to 18.
    if (inkLeft >= inkRight || inkTop >= inkBottom)
        return ink;
    return UIFont::Glyph{inkLeft, inkTop, inkRight - inkLeft, inkBottom - inkTop};
}

}  // namespace

std::vector<UIFont::Glyph> findInk(const TK::Image& image, const std::vector<UIFont::Glyph>& cells, float margin) {
    AlphaPlane alpha;
    alpha.width = int(image.getWidth());
    alpha.height = int(image.getHeight());
    if (alpha.width <= 0 || alpha.height <= 0 || !image.getData())
        return {};
    // Declared out here because alpha.data may point into it until the last cell is done.
    std::vector<uint8_t> decoded;
    if (image.getKind() == TK::IK_RGBA) {
        alpha.data = image.getData();
        alpha.pitch = image.getPitch();
        // at() does no bounds check on the buffer, so a short row or buffer is refused first.
        if (alpha.pitch < size_t(alpha.width) * 4 || image.getDataSize() < alpha.pitch * size_t(alpha.height))
            return {};
    } else if (image.getKind() == TK::IK_DXT5) {
        if (image.getDataSize() < TK::dxtDataSize(image.getWidth(), image.getHeight(), 16))
            return {};
        decoded.resize(size_t(alpha.width) * size_t(alpha.height) * 4);
        TK::decodeDxt5(image.getData(), image.getWidth(), image.getHeight(), decoded.data());
        alpha.data = decoded.data();
        alpha.pitch = size_t(alpha.width) * 4;
    } else {
        return {};  // opaque pixels (IK_RGB) or a kind that is never drawn
    }
    bool anyTransparent = false;
    for (int y = 0; y < alpha.height && !anyTransparent; ++y)
        for (int x = 0; x < alpha.width; ++x)
            if (alpha.at(x, y) != 255) {
                anyTransparent = true;
                break;
            }
    if (!anyTransparent)
        return {};
    // Results keep the order of the cells, so a glyph's position indexes both lists.
    std::vector<UIFont::Glyph> ink;
    ink.reserve(cells.size());
    for (const UIFont::Glyph& cell : cells)
        ink.push_back(inkOf(alpha, cell, margin));
    return ink;
}

std::unique_ptr<TK::Image> loadImage(const std::string& name, const std::string& package) {
    std::unique_ptr<TK::Image> image;
    {
        std::unique_ptr<TK::ByteSource> file = TK::openImageFile(name, package);
        if (!file)
            return nullptr;
        // The first bytes only select the reader. The file is then opened afresh, so that loadFrom
        // starts at its beginning.
        uint8_t head[8] = {};
        image = TK::createImageReaderFor(head, file->read(head, sizeof head));
    }
    std::unique_ptr<TK::ByteSource> file = TK::openImageFile(name, package);
    if (!image || !file || image->loadFrom(*file, name) != 0)
        return nullptr;
    return image;
}

}  // namespace UIFontInk
