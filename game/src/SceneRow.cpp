/*
 * Measures what scene nodes draw and shifts them so that they stand centred. drawnExtent measures
 * by whole boxes, inkExtent by visible texels and letters; both work up from the children,
 * carrying each rectangle into its parent's coordinates. The centring functions measure first and
 * then change positions only. Positions and extents share the parent's coordinates, so the
 * difference between two middles is the move itself.
 */
#include "SceneRow.h"

#include <algorithm>

#include "Matrix3.h"
#include "SpriteInk.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "ui/UIFont.h"

namespace {

// The node's matrix from its own coordinates to its parent's, from its current values (the built
// matrix follows them only at the next refresh); at its resting scale of 1 when `atRest`.
TK::Matrix3 localMatrix(const AE::ISceneNode& node, bool atRest) {
    // Only the scale is replaced at rest; position, rotation, pivot and shear stay as they are
    // now.
    const TK::Vector2<float> scale = atRest ? TK::Vector2<float>(1.0f, 1.0f) : TK::Vector2<float>(node.getScaleX(), node.getScaleY());
    return TK::Matrix3::compose(node.getPosition(), node.getRotation(), scale, node.getPivotPoint(), node.getShear());
}

// The first rectangle replaces `into` whole, so its starting value never stretches the result;
// later ones widen it. The caller starts `any` at false and keeps it between calls.
void join(TK::Rect& into, bool& any, const TK::Rect& more) {
    if (!any) {
        into = more;
        any = true;
        return;
    }
    into.left = std::min(into.left, more.left);
    into.top = std::min(into.top, more.top);
    into.right = std::max(into.right, more.right);
    into.bottom = std::max(into.bottom, more.bottom);
}

// The rectangle in the node's own coordinates; false when it draws nothing itself.
bool ownExtent(AE::ISceneNode* node, TK::Rect& own) {
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(node)) {
        const std::u16string shown = text->textToShow();
        if (!text->getFont() || shown.empty())
            return false;
        own = text->getFont()->getTextBounds({0.0f, 0.0f}, shown, text->getWordWrap(), text->getTextArea().x,
                                             text->getTextArea().y, text->getHAlign(), text->getVAlign(),
                                             text->getXCoeff(), text->getYCoeff());
        // A text laid out without width counts as drawing nothing.
        return own.right > own.left;
    }
    if (dynamic_cast<AE::SpriteSceneNode*>(node)) {
        own = {0.0f, 0.0f, node->getSize().x, node->getSize().y};
        return true;
    }
    return false;
}

// The rectangle of the node's own coordinates as it lies in its parent's (the box around it when
// the node is turned), the node at its resting scale when `atRest`.
TK::Rect inParent(const AE::ISceneNode& node, const TK::Rect& inside, bool atRest = false) {
    return boxAround(localMatrix(node, atRest), inside);
}

// The nodes' extents by the measure, joined; false when the measure finds none.
template <class Measure>
bool joinedExtent(const std::vector<AE::ISceneNode*>& nodes, Measure measure, TK::Rect& extent) {
    bool any = false;
    for (AE::ISceneNode* node : nodes) {
        TK::Rect part;
        if (measure(node, part))
            join(extent, any, part);
    }
    return any;
}

}  // namespace

TK::Rect boxAround(const TK::Matrix3& matrix, const TK::Rect& inside) {
    TK::Rect out;
    bool placed = false;
    // All four corners are needed because a turn can make any of them the outermost: a 10 x 10
    // square turned by 45 degrees needs a box about 14.1 wide.
    for (const TK::Vector2<float>& corner : {TK::Vector2<float>(inside.left, inside.top),
                                             TK::Vector2<float>(inside.right, inside.top),
                                             TK::Vector2<float>(inside.left, inside.bottom),
                                             TK::Vector2<float>(inside.right, inside.bottom)}) {
        const TK::Vector2<float> p = matrix.transformPoint(corner);
        // Each corner joins as a rectangle without size, so the first one sets the box and the
        // others stretch it.
        join(out, placed, {p.x, p.y, p.x, p.y});
    }
    return out;
}

// A disabled node ends the walk, so its whole subtree counts for nothing. Children are measured in
// this node's coordinates, joined with its own rectangle, and the sum is carried to the parent
// once.
bool drawnExtent(AE::ISceneNode* node, TK::Rect& extent, const AE::ISceneNode* atRest) {
    if (!node || !node->isEnabled())
        return false;
    TK::Rect inside;
    bool any = ownExtent(node, inside);
    for (AE::ISceneNode* child : node->getChildren()) {
        TK::Rect part;
        if (drawnExtent(child, part, atRest))
            join(inside, any, part);
    }
    if (!any)
        return false;
    // Only the node that is `atRest` itself is measured at scale 1; those above and below it keep
    // their current scale. With the default null no node matches.
    extent = inParent(*node, inside, node == atRest);
    return true;
}

bool shownExtent(AE::ISceneNode* node, TK::Rect& extent) {
    auto* sprite = dynamic_cast<AE::SpriteSceneNode*>(node);
    if (!sprite || !sprite->getSprite() || !drawnExtent(node, extent))
        return false;
    TK::Rect ink;
    // Without ink to go by, `extent` keeps the whole box that drawnExtent wrote.
    if (!spriteInk(*sprite->getSprite(), ink))
        return true;
    const float width = extent.right - extent.left, height = extent.bottom - extent.top;
    // Ink fractions scaled to the box: a box from 100 to 300 with ink from 0.1 to 0.9 shows from
    // 120 to 280.
    extent = {extent.left + ink.left * width, extent.top + ink.top * height, extent.left + ink.right * width,
              extent.top + ink.bottom * height};
    return true;
}

bool inkExtent(AE::ISceneNode* node, TK::Rect& extent) {
    if (!node || !node->isEnabled())
        return false;
    // A text answers by its letters alone; unlike in drawnExtent, its children are not measured.
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(node)) {
        const std::u16string shown = text->textToShow();
        TK::Rect letters;
        if (!text->getFont() || shown.empty() ||
            !text->getFont()->getTextInkBounds({0.0f, 0.0f}, shown, text->getWordWrap(), text->getTextArea().x,
                                               text->getTextArea().y, text->getHAlign(), text->getVAlign(),
                                               text->getXCoeff(), text->getYCoeff(), letters))
            return false;
        extent = inParent(*node, letters);
        return true;
    }
    if (dynamic_cast<AE::SpriteSceneNode*>(node))
        return shownExtent(node, extent);
    // A plain node: what its children show together.
    TK::Rect inside;
    // Recursion runs through inkRowExtent, which calls inkExtent for each child.
    if (!inkRowExtent(node->getChildren(), inside))
        return false;
    extent = inParent(*node, inside);
    return true;
}

bool inkRowExtent(const std::vector<AE::ISceneNode*>& nodes, TK::Rect& extent) {
    return joinedExtent(nodes, inkExtent, extent);
}

bool rowExtent(const std::vector<AE::ISceneNode*>& nodes, TK::Rect& extent, const AE::ISceneNode* atRest) {
    return joinedExtent(
        nodes, [atRest](AE::ISceneNode* node, TK::Rect& part) { return drawnExtent(node, part, atRest); }, extent);
}

void standShownTopAt(AE::ISceneNode* node, float top) {
    TK::Rect shown;
    // With the shown top at 12 and `top` at 20, the node moves down by 8.
    if (shownExtent(node, shown))
        node->setPosition({node->getPosition().x, node->getPosition().y + top - shown.top});
}

// The nodes must not be null; they are used unchecked here, whereas the extent functions pass over
// null.
void moveAcross(const std::vector<AE::ISceneNode*>& nodes, float by) {
    for (AE::ISceneNode* node : nodes)
        node->setPosition({node->getPosition().x + by, node->getPosition().y});
}

void centreRowOn(const std::vector<AE::ISceneNode*>& nodes, float x) {
    TK::Rect row;
    // A row from -10 to 50 has its middle at 20, so centring on 0 moves every node by -20 and
    // keeps their spacing.
    if (rowExtent(nodes, row))
        moveAcross(nodes, x - (row.left + row.right) / 2.0f);
}

// Each node gets its own move, so the spacing between them across is not kept.
void centreEachShownOn(const std::vector<AE::ISceneNode*>& nodes, float x) {
    for (AE::ISceneNode* node : nodes) {
        TK::Rect shown;
        if (inkExtent(node, shown))
            moveAcross({node}, x - (shown.left + shown.right) / 2.0f);
    }
}

void centreChildrenOnOrigin(AE::ISceneNode* node) {
    if (node)
        centreRowOn(node->getChildren(), 0.0f);
}

void centreChildrenDownOnOrigin(AE::ISceneNode* node) {
    if (!node)
        return;
    for (AE::ISceneNode* child : node->getChildren()) {
        TK::Rect part;
        // Only y changes, and each child is measured alone, so children of different heights end
        // with their middles level.
        if (drawnExtent(child, part))
            child->setPosition({child->getPosition().x, child->getPosition().y - (part.top + part.bottom) / 2.0f});
    }
}

void centreBlockIn(const std::vector<AE::ISceneNode*>& nodes, const TK::Rect& place) {
    TK::Rect block;
    if (rowExtent(nodes, block))
        centreBlockIn(nodes, block, place);
}

// Trusts `block` as given and does not measure again, so it must describe the nodes where they
// stand now.
void centreBlockIn(const std::vector<AE::ISceneNode*>& nodes, const TK::Rect& block, const TK::Rect& place) {
    const TK::Vector2<float> by((place.left + place.right - block.left - block.right) / 2.0f,
                                (place.top + place.bottom - block.top - block.bottom) / 2.0f);
    for (AE::ISceneNode* node : nodes)
        node->setPosition(node->getPosition() + by);
}

void centreSlots(const std::vector<AE::ISceneNode*>& given) {
    std::vector<AE::ISceneNode*> slots;
    // Missing slots are dropped first, so that the average place and the count below cover real
    // slots only.
    for (AE::ISceneNode* slot : given)
        if (slot)
            slots.push_back(slot);
    // Across, each slot and the row of them stand by what they show: a picture keeps empty
    // columns at its sides that its box counts.
    float places = 0.0f;
    TK::Rect row;
    bool any = false;
    for (AE::ISceneNode* slot : slots) {
        centreChildrenDownOnOrigin(slot);
        TK::Rect shown;
        // Ink comes first; the drawn boxes stand in where the children show no ink.
        if (inkRowExtent(slot->getChildren(), shown) || rowExtent(slot->getChildren(), shown)) {
            moveAcross(slot->getChildren(), -(shown.left + shown.right) / 2.0f);
            // The measured rectangle follows the move without a second measuring: 10 to 50 moves
            // by -30 and becomes -20 to 20. Its right edge is then the left one mirrored about the
            // origin.
            shown.left -= (shown.left + shown.right) / 2.0f;
            shown.right = -shown.left;
            join(row, any, inParent(*slot, shown));
        }
        // Counted even for a slot that shows nothing, so an empty slot still pulls the common
        // middle towards its place.
        places += slot->getPosition().x;
    }
    // Slots move inside themselves, and stay where the scene put them.
    if (slots.size() < 2 || !any)
        return;
    // Slots at -100 and 100 have their middle at 0; if the row shows from -120 to 140, its middle
    // is 10 and all children move by -10.
    const float by = places / float(slots.size()) - (row.left + row.right) / 2.0f;
    for (AE::ISceneNode* slot : slots)
        moveAcross(slot->getChildren(), by);
}

void centreGoalSlots(AE::ISceneNode* const* dialogSlots, int used) {
    // A negative count becomes 0, which gives an empty list instead of an end before its
    // beginning.
    centreSlots(std::vector<AE::ISceneNode*>(dialogSlots, dialogSlots + std::max(used, 0)));
}
