/*
 * Centres a row of scene nodes on a point in two passes over the same list: the first adds up
 * widths and gaps, the second places the parts from the left edge that follows. Both passes ask
 * shownWidth(), where a negative width means the part is skipped, so they agree on which parts
 * count.
 */
#include "dialogs/SideBySide.h"

#include <algorithm>

#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "ui/UIFont.h"

namespace {

// The part's width as drawn in its parent's frame; below 0 when it shows nothing.
float shownWidth(const AE::ISceneNode* part) {
    if (!part || !part->isEnabled())
        return -1.0f;
    if (const auto* text = dynamic_cast<const AE::TextSceneNode*>(part)) {
        const std::u16string shown = text->textToShow();
        if (shown.empty() || !text->getFont())
            return -1.0f;
        return text->getFont()->measureText(shown, text->getXCoeff()) * part->getScaleX();
    }
    if (dynamic_cast<const AE::SpriteSceneNode*>(part))
        return part->getSize().x * part->getScaleX();
    return -1.0f;
}

}  // namespace

TK::Vector2<float> pictureMiddle(const AE::ISceneNode* sprite) {
    const TK::Vector2<float> at = sprite->getPosition();
    if (!dynamic_cast<const AE::SpriteSceneNode*>(sprite))
        return at;
    const TK::Vector2<float> size = sprite->getSize();
    return {at.x + size.x * sprite->getScaleX() / 2, at.y + size.y * sprite->getScaleY() / 2};
}

void layOutSideBySide(const std::vector<AE::ISceneNode*>& parts, const std::vector<float>& gaps,
                      TK::Vector2<float> middle) {
    // Gaps go by the part's index in `parts`, hidden ones included, so the gap of a skipped part
    // is dropped with it.
    const auto gapAfter = [&gaps](size_t i) { return gaps.empty() ? 0.0f : gaps[std::min(i, gaps.size() - 1)]; };
    float total = 0.0f;
    float lastGap = 0.0f;
    for (size_t i = 0; i < parts.size(); ++i)
        if (const float width = shownWidth(parts[i]); width >= 0.0f) {
            // A gap counts only once another shown part follows, so the last one never shifts the
            // group. Widths 30 and 50 with a gap of 8 total 88; around middle.x 100 the parts
            // start at 56 and 94.
            total += lastGap + width;
            lastGap = gapAfter(i);
        }
    float left = middle.x - total / 2;
    for (size_t i = 0; i < parts.size(); ++i) {
        const float width = shownWidth(parts[i]);
        if (width < 0.0f)
            continue;
        float top = middle.y;  // a text is centred down on its line
        if (!dynamic_cast<const AE::TextSceneNode*>(parts[i]))
            top -= parts[i]->getSize().y * parts[i]->getScaleY() / 2;
        parts[i]->setPosition({left, top});
        left += width + gapAfter(i);
    }
}
