#pragma once
// The inked part of each glyph cell of a font image: the smallest rectangle, inside the cell, that
// holds every pixel a drawing of the whole cell can colour. Glyph cells are as tall as the font's
// line, so most of a cell is empty; drawing only the inked part spares the rasteriser the empty
// rows and columns without changing a pixel.
//
// Why the result draws the same: the batch shader discards every fragment whose filtered alpha is
// zero, and a linear-filtered sample at a texel position t reads only the texels whose centres lie
// within one texel of t (the image has no mip levels). A texel position farther than that from
// every non-transparent texel (including the texels just outside the cell, which filtering and
// repeat addressing reach) is therefore discarded whatever the quad's placement, scale or clip:
// a margin of one whole texel around those texels keeps every pixel (kLooseMargin). A glyph drawn
// at one texel per pixel on whole pixels samples texel centres only, where filtering reads the one
// texel under the centre: no margin is needed there (kTightMargin).
#include <memory>
#include <string>
#include <vector>

#include "ui/UIFont.h"

namespace TK {
class Image;
}

namespace UIFontInk {

constexpr float kLooseMargin = 1.0f;
constexpr float kTightMargin = 0.0f;

// The inked rectangles of the glyph cells of an image with a margin of texels around the ink, one
// per glyph, in texels; a glyph without ink gets a zero-sized rectangle. Empty when every pixel
// of the image is opaque, or when the image's pixel kind is not one whose alpha can be read (the
// cells are then drawn whole).
std::vector<UIFont::Glyph> findInk(const TK::Image& image, const std::vector<UIFont::Glyph>& cells, float margin);

// Decodes the image (name, package) on its own, apart from the texture made of it (whose pixels go
// once it is sent to the GPU); null when the file is missing or cannot be decoded.
std::unique_ptr<TK::Image> loadImage(const std::string& name, const std::string& package);

}  // namespace UIFontInk
