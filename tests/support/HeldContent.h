#pragma once
// What a face, card or panel holds, judged against what holds it as the player sees it: the ink of
// the held part (a caption, an icon, a coin and its price, a goal's picture and text, read back
// from the frame drawn with and without it) stands in the middle of the holder, never against a
// box that moves with the held part. The holder is read from the frame the same way where it has
// a switch of its own (a coin beside its digits, a plate under a title), and is the box of its
// picture where it is found in the widget tree (a button's face). Offsets are in pixels of the
// frame, which is drawn at the 1280 x 720 design size at every screen size.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApplicationFixture.h"
#include "support/FramePixels.h"
#include "ui/UIWidget.h"

namespace AE {
class ISceneNode;
}

namespace testsupport {

// Frame pixels a held part's middle may stand off its holder's: 1 is 1.5 pixels of a 1920 x 1080
// screen.
constexpr int kHeldMiddleOff = 1;

// A holder and what it holds, each hidden (false) and shown again (true) by its switch, and the
// axes on which the held part stands in the holder's middle. Without a switch the holder is the
// rectangle `box`; `reach` is where the held part's own boxes lie (its ink is looked for there
// too, a label running on past its holder whole).
struct Held {
    Held(std::string name, std::function<void(bool)> holder, std::function<void(bool)> held, bool across = true,
         bool down = true)
        : name(std::move(name)), holder(std::move(holder)), held(std::move(held)), across(across), down(down) {}
    Held(std::string name, const DrawnRect& box, std::function<void(bool)> held, bool across, bool down,
         const DrawnRect& reach)
        : name(std::move(name)), held(std::move(held)), across(across), down(down), box(box), reach(reach) {}

    std::string name;
    std::function<void(bool)> holder;
    std::function<void(bool)> held;
    bool across = true, down = true;
    DrawnRect box, reach;
    // Frame pixels the held part's middle may stand off the holder's.
    int middleOff = kHeldMiddleOff;
    // Frame pixels the held part's ink keeps at least to the holder's left and right edges.
    int room = 0;
};

// Frame pixels a button's caption keeps to the edges of its face, left and right: 14 are the 21
// pixels of a 1920 x 1080 screen a caption needs not to look squeezed.
constexpr int kCaptionRoom = 14;

// Frame pixels a row may stand off the middle of the window's panel that holds it: 2 is the
// 3 pixels of a 1920 x 1080 screen that any content of a window may stand off its panel's middle.
constexpr int kRowOnPanelMiddleOff = 2;

// The rectangle the switch's part covers on the frame.
DrawnRect drawnPart(gameapp::GameApplicationTest& game, const std::function<void(bool)>& part);

// The held part's ink stands in the middle of the holder's; the failure names both and the
// offset. Returns the held part's ink.
DrawnRect expectHeldInTheMiddle(gameapp::GameApplicationTest& game, const Held& held);

// Each holder's held ink in the middle of the holder on its axes, as drawn now, the held parts
// read together where they lie apart (support/DrawnInks.h). A held part that draws nothing is
// passed over; a list of which none is drawn fails, as the check saw nothing. Returns the number
// checked; the frame is written as a PNG when one fails.
int expectHeldInTheMiddle(gameapp::GameApplicationTest& game, const std::vector<Held>& held, const std::string& what);

// A switch showing and hiding the nodes together, each node of their trees back to the state it
// had when shown.
std::function<void(bool)> nodesSwitch(const std::vector<AE::ISceneNode*>& nodes);
std::function<void(bool)> widgetsSwitch(std::vector<TK::UIWidget*> widgets);
// Both at once.
std::function<void(bool)> partsSwitch(const std::vector<AE::ISceneNode*>& nodes, std::vector<TK::UIWidget*> widgets);

// Whether a text shows a number: digits, with signs and separators between them.
bool showsANumber(const std::u16string& text);
// Whether the node is drawn: it and every node above it enabled, its colour not wholly faded, a
// sprite or a text with something to show.
bool isDrawn(AE::ISceneNode* node);
// The visible widgets of the tree, each with every widget above it visible.
std::vector<TK::UIWidget*> visibleWidgets(TK::UIWidget* root);
// Whether the node is `above` or lies under it.
bool isUnder(AE::ISceneNode* node, AE::ISceneNode* above);
// The drawn nodes of the tree, the root's included.
std::vector<AE::ISceneNode*> drawnNodes(AE::ISceneNode* root);
// The frame's pixels a node's area (a sprite's picture, a text's box) covers.
DrawnRect nodeBox(AE::ISceneNode* node);

// The scenes a widget tree draws beside `own` (null: none): those its scene widgets show and the
// rows of its lists.
std::vector<AE::ISceneNode*> scenesOf(TK::UIWidget* root, AE::ISceneNode* own);

// The buttons of a widget tree and of the scenes it draws that hold something, each against its
// face: a widget button's face (its picture child) holds its caption, the other children it
// shows and the scene's nodes drawn over the face, a caption with kCaptionRoom to the face's
// edges; a button of a scene (a sprite "#btn:..." or
// "btn...", not one of `skipped`) holds its children and the nodes of its scene drawn over it. A
// check box holds its tick (when checked) and, down only, the label beside it.
std::vector<Held> heldByButtons(TK::UIWidget* root, const std::vector<AE::ISceneNode*>& scenes,
                                const std::vector<AE::ISceneNode*>& skipped = {});

// Every button of the tree (and of the scenes it shows) holds its content in the middle of its
// face. Returns how many were checked.
int expectButtonsHoldTheirContentInTheMiddle(gameapp::GameApplicationTest& game, TK::UIWidget* root,
                                             const std::string& where);

}  // namespace testsupport
