#pragma once
// Rows of scene nodes that stand centred across on a place of their layout: a goal's picture and
// its text on the place a marker gives its slot, a star and its count on the middle of the bar
// that holds them. The nodes keep the spacing their scene gives them; only the row as a whole
// moves, by what its content draws now (a text as its font lays out the text it holds).
#include <vector>

#include "Rect.h"

namespace AE {
class ISceneNode;
}
namespace TK {
struct Matrix3;
}

// The rectangle the node draws over in its parent's coordinates: a sprite's picture, a text's
// glyphs as its font lays them out in its box, a plain node's enabled children together. False
// when it draws nothing (a disabled node, an empty text, a node without children). `atRest`, a
// node at or below it, is measured at its resting scale of 1, whatever an animation makes of its
// scale now (a pulse about its own middle); no node is changed.
bool drawnExtent(AE::ISceneNode* node, TK::Rect& extent, const AE::ISceneNode* atRest = nullptr);

// The box around the rectangle as the matrix carries it (turned, it covers more).
TK::Rect boxAround(const TK::Matrix3& matrix, const TK::Rect& inside);

// What a sprite node's picture shows of its box (its texels that are not wholly transparent, see
// SpriteInk.h), in its parent's coordinates, for a node neither turned nor mirrored by its scale;
// its whole box where the picture does not tell. False for a node that is not a drawn sprite.
bool shownExtent(AE::ISceneNode* node, TK::Rect& extent);

// What a node shows, in its parent's coordinates: a sprite's shownExtent, a text's inked letters
// as its font draws them in its box (UIFont::getTextInkBounds), a plain node's enabled children
// together. False for a node that shows nothing (disabled, empty, spaces only, no children).
bool inkExtent(AE::ISceneNode* node, TK::Rect& extent);
// What the nodes (children of one parent) show together, by inkExtent; false when none shows.
bool inkRowExtent(const std::vector<AE::ISceneNode*>& nodes, TK::Rect& extent);

// What the nodes (children of one parent) draw together, in their parent's coordinates, `atRest`
// measured as drawnExtent does; false when none of them draws.
bool rowExtent(const std::vector<AE::ISceneNode*>& nodes, TK::Rect& extent, const AE::ISceneNode* atRest = nullptr);

// Moves the sprite node down or up so that what its picture shows (shownExtent) begins at `top` of
// its parent's coordinates, whatever empty rows the picture keeps above it.
void standShownTopAt(AE::ISceneNode* node, float top);

// Moves each of the nodes across by `by`.
void moveAcross(const std::vector<AE::ISceneNode*>& nodes, float by);

// Moves the nodes (children of one parent) across by one amount, so that what they draw together
// stands centred on `x` of their parent's coordinates.
void centreRowOn(const std::vector<AE::ISceneNode*>& nodes, float x);

// Moves each of the nodes (children of one parent) across on its own, so that what it shows
// (inkExtent) stands centred on `x` of their parent's coordinates: a line its font centres in its
// box by the width it lays out (a trailing space counts there) then stands by its letters. A node
// that shows nothing stays.
void centreEachShownOn(const std::vector<AE::ISceneNode*>& nodes, float x);

// The children of the node as one row centred across on the node's own origin.
void centreChildrenOnOrigin(AE::ISceneNode* node);

// Each child of the node centred down on the node's own origin (a text by the lines its font lays
// out from the top of its box).
void centreChildrenDownOnOrigin(AE::ISceneNode* node);

// Moves the nodes (children of one parent) by one amount, across and down, so that what they draw
// together stands in the middle of `place` (a rectangle of their parent's coordinates).
void centreBlockIn(const std::vector<AE::ISceneNode*>& nodes, const TK::Rect& place);
// The same, for a block the caller measured (`block`, in the same coordinates).
void centreBlockIn(const std::vector<AE::ISceneNode*>& nodes, const TK::Rect& block, const TK::Rect& place);

// Slots of a row (each a picture and its text, or another row of nodes, standing where its scene
// placed the slot): each slot's children centred on its origin, all of them together across and
// every one of them down, so that the text stands level with the picture; two or more slots then
// move inside themselves, by one amount, to stand together centred on the middle between their
// places. A missing slot is passed over.
void centreSlots(const std::vector<AE::ISceneNode*>& slots);

// Goal slots of a dialog, centred as centreSlots does. The first `used` of the dialog's slots are
// shown.
void centreGoalSlots(AE::ISceneNode* const* slots, int used);
