#pragma once
// What a window's buttons, cards and panels hold, judged as the player sees it: the ink of what is
// held (a caption, a coin and its price, a row of cards) read back from the frame, drawn with and
// without it, against the middle of what holds it (a button's face as drawn, a card's or a
// panel's picture), never against a box of the held part's own that moves with it.
#include <functional>
#include <string>
#include <vector>

#include "app/GameApplicationFixture.h"
#include "dialogs/DialogWindow.h"
#include "support/FramePixels.h"

namespace AE {
class ISceneNode;
}

namespace coursetest {

// Pixels of the 1920 x 1080 screen the checks stand for per pixel of the design-sized frame.
constexpr double kScreenPerFramePixel = 1.5;
// How far (screen pixels) what is held may stand off the middle of what holds it.
constexpr double kHeldMiddleOff = 2.0;

// One thing that holds and what it holds: where the holder lies on the frame, the axes on which
// what it holds stands in its middle, and how what it holds is hidden and shown again.
struct Held {
    std::string name;
    testsupport::DrawnRect holder;
    bool across = true, down = true;
    std::function<void(bool)> show;
};

// The frame's pixels a node's area (a sprite's picture, a text's box) covers.
testsupport::DrawnRect nodeBox(AE::ISceneNode* node);

// The shown window's buttons that hold something, each against its face: a widget button's face
// (its picture child) holds its caption, the other children it shows and the scene's nodes drawn
// over the face; a button of a scene (a sprite "#btn:..." of a list's row, or "btn...") holds its
// children and the nodes of its scene drawn over it. A check box holds its tick (when checked)
// and, down only, the label beside it.
std::vector<Held> heldByButtons(DialogWindow* window);

// The shown window's cards and panels that hold a centred group: the window's panel holds, across,
// the rows of its lists, its row of day cards and today's reward; a day card's picture holds, across,
// the rest of the card; a list row's face holds, down, the row's picture.
std::vector<Held> heldByCards(DialogWindow* window);

// The rows of each list of the shown window, alike panels: the parts of every row keep the same
// margins to the row's back (its largest picture) on every side, inside it.
void expectLikeRowsKeepTheirMargins(gameapp::GameApplicationTest& game, DialogWindow* window, const std::string& what);

// The shown window's prices beside their coin (side by side in one parent): each level with its
// coin, down; a price standing just over a button, across on its face.
std::vector<Held> heldByPictures(DialogWindow* window);

// A node of a scene as a holder: its picture (a sprite) holds the given nodes, on the given axes.
Held heldByNode(const std::string& name, AE::ISceneNode* holder, std::vector<AE::ISceneNode*> held, bool across,
                bool down);

// Each holder's held ink within kHeldMiddleOff screen pixels of the holder's middle on its axes,
// as drawn now. Returns the number of holders whose held part was drawn and checked; the frame is
// written as a PNG when one fails.
int expectHeldInTheMiddle(gameapp::GameApplicationTest& game, const std::vector<Held>& held, const std::string& what);

}  // namespace coursetest
