#include "SpriteInk.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Image.h"
#include "Sprite.h"
#include "Texture.h"
#include "ui/UIFontInk.h"

namespace {

// The frame's drawn part as fractions of the frame; none when the image does not tell it.
std::optional<TK::Rect> readInk(const TK::Texture& texture, const TK::Rect& frame) {
    const std::unique_ptr<TK::Image> image = UIFontInk::loadImage(texture.getName(), texture.getPackage());
    // Frames are in the texels of the image as it was loaded: an image read again at another size
    // is not the one drawn.
    if (!image || image->getWidth() != texture.getWidth() || image->getHeight() != texture.getHeight())
        return std::nullopt;
    const UIFont::Glyph cell{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
    const std::vector<UIFont::Glyph> ink = UIFontInk::findInk(*image, {cell}, UIFontInk::kTightMargin);
    if (ink.empty() || !(ink[0].width > 0.0f && ink[0].height > 0.0f))
        return std::nullopt;
    return TK::Rect((ink[0].x - cell.x) / cell.width, (ink[0].y - cell.y) / cell.height,
                    (ink[0].x + ink[0].width - cell.x) / cell.width, (ink[0].y + ink[0].height - cell.y) / cell.height);
}

}  // namespace

bool spriteInk(const TK::Sprite& sprite, TK::Rect& ink) {
    const TK::Texture* texture = sprite.getTextureCount() > 0 ? sprite.getTexture(0) : nullptr;
    if (!texture || texture->getName().empty() || sprite.isSliced() || sprite.getFrameCount() == 0)
        return false;
    TK::Rect frame = sprite.getFrameRect(0);
    if (frame.right < frame.left)
        std::swap(frame.left, frame.right);
    if (frame.bottom < frame.top)
        std::swap(frame.top, frame.bottom);
    if (!(frame.right > frame.left && frame.bottom > frame.top))
        return false;

    // Centring asks again for the same few pictures whenever a text changes: each is read once
    // (a level may be laid out on a job while the main thread draws).
    static std::mutex lock;
    static std::map<std::string, std::optional<TK::Rect>> known;
    char place[96];
    std::snprintf(place, sizeof place, "|%g,%g,%g,%g", frame.left, frame.top, frame.right, frame.bottom);
    const std::string key = texture->getPackage() + "|" + texture->getName() + place;
    std::unique_lock<std::mutex> hold(lock);
    auto it = known.find(key);
    if (it == known.end()) {
        hold.unlock();
        const std::optional<TK::Rect> read = readInk(*texture, frame);
        hold.lock();
        it = known.emplace(key, read).first;
    }
    if (!it->second)
        return false;
    ink = *it->second;
    hold.unlock();
    if (sprite.isMirrorH())
        ink = TK::Rect(1.0f - ink.right, ink.top, 1.0f - ink.left, ink.bottom);
    if (sprite.isMirrorV())
        ink = TK::Rect(ink.left, 1.0f - ink.bottom, ink.right, 1.0f - ink.top);
    return true;
}
