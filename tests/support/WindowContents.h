#pragma once
// What a dialog window's buttons, cards and panels hold, judged as the player sees it
// (support/HeldContent.h): the ink of what is held (a caption, a coin and its price, a row of
// cards) read back from the frame, drawn with and without it, against the middle of what holds
// it. And the window's content as a whole against its panel: in its middle across, its top and
// bottom margins alike, no part's ink under another's, a pointer's tip over what it points at.
#include <map>
#include <string>
#include <vector>

#include "app/GameApplicationFixture.h"
#include "dialogs/DialogWindow.h"
#include "support/FramePixels.h"
#include "support/HeldContent.h"

namespace AE {
class ISceneNode;
}

namespace testsupport {

// The shown window's buttons that hold something, each against its face (heldByButtons of
// support/HeldContent.h over the window's tree and the scenes it draws); a list's row that is a
// button as a whole is the row's layout, judged by expectLikeRowsKeepTheirMargins.
std::vector<Held> heldByButtons(DialogWindow* window);

// The shown window's cards and panels that hold a centred group: the window's panel holds, across,
// the rows of its lists, its row of day cards and today's reward; a day card's picture holds each
// line of the rest of the card across, and all of them together down; a list row's face holds,
// down, the row's picture and its buttons.
std::vector<Held> heldByCards(DialogWindow* window);

// The rows of each list of the shown window, alike panels: the parts of every row keep the same
// margins to the row's back (its largest picture) on every side, inside it, and the rows stand
// one under another with alike gaps.
void expectLikeRowsKeepTheirMargins(gameapp::GameApplicationTest& game, DialogWindow* window, const std::string& what);

// The shown window's numbers beside their picture (a price or an amount beside its coin, side by
// side in one parent): the digits' ink level with the picture's ink, down; and the row they stand
// in, across, in the middle of the button face just over or under it, or of the window's panel.
std::vector<Held> heldByPictures(DialogWindow* window);

// A node of a scene as a holder: its picture (a sprite) holds the given nodes, on the given axes.
Held heldByNode(const std::string& name, AE::ISceneNode* holder, std::vector<AE::ISceneNode*> held, bool across,
                bool down);

// Pixels of the screen a window's content may stand off its panel's middle across, and its top and
// bottom margins differ by: the checks take it in pixels of the frame for the display they run on
// (2 at 1920 x 1080, 2.8 at 1366 x 768).
constexpr double kPanelMiddleOff = 3.0;

// What the content check leaves as it is in a window, each with the reason: parts by name (a
// scene node under the panel's parent or a widget of the window's tree) that stand where they do
// on purpose, and pairs of parts of which one is drawn over the other on purpose.
struct PlacedOtherwise {
    std::map<std::string, std::string> parts;
    std::map<std::pair<std::string, std::string>, std::string> overlapping;
};

// The shown window's content against its panel (the scene's node "panel"), each part (a node
// beside the panel, a widget of the window's tree) read alone on the frame: every row of parts
// (those level with one another) and the block from the title to the last button stand in the
// middle of the panel across (a row hanging just over or under a button that spans it, in the
// middle of the button), the block's top and bottom margins alike, within kPanelMiddleOff; a
// close button in the panel's top right corner keeps alike margins to its two edges; no part's
// ink lies under another's, unless one holds the other wholly. A part whose ink stands off the
// panel (a list on a panel of its own beside it) and the parts `otherwise` names count in none of
// these but the overlap. Returns the number of parts read; the check fails when none is drawn.
int expectContentInTheMiddleOfItsPanel(gameapp::GameApplicationTest& game, DialogWindow* window,
                                       const std::string& what, const PlacedOtherwise& otherwise = {});
// The same for a window of a widget tree and its scene (a lesson's message box).
int expectContentInTheMiddleOfItsPanel(gameapp::GameApplicationTest& game, TK::UIWidget* root, AE::ISceneNode* scene,
                                       const std::string& what, const PlacedOtherwise& otherwise = {});

// The tip of a pointer (the end of its ink nearest the target) stands within kPanelMiddleOff of
// the target's middle across, the target's ink read alone too.
void expectPointerOverItsTarget(gameapp::GameApplicationTest& game, AE::ISceneNode* pointer, AE::ISceneNode* target,
                                const std::string& what);

}  // namespace testsupport
