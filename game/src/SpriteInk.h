#pragma once
// The drawn part of a sprite's picture: the texels of its frame that are not wholly transparent.
// A picture cut from an atlas often leaves a margin of empty texels around what it shows, and two
// pictures leave different ones. Read once from the sprite's image file and kept for every later
// sprite of the same image and frame.
#include "Rect.h"

namespace TK {
class Sprite;
}

// The drawn part of the sprite's current frame, as fractions of the frame (0 to 1 across and down,
// mirrored as the sprite draws it). False when there is none to tell: no texture, a sliced
// sprite, an image that cannot be read again or whose every texel is opaque, or a frame that
// draws nothing; the whole frame then counts.
bool spriteInk(const TK::Sprite& sprite, TK::Rect& ink);
