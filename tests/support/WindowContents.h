#pragma once
// What a dialog window's buttons, cards and panels hold, judged as the player sees it
// (support/HeldContent.h): the ink of what is held (a caption, a coin and its price, a row of
// cards) read back from the frame, drawn with and without it, against the middle of what holds
// it. The window's content as a whole against its panel is support/PanelContent.h.
#include <map>
#include <string>
#include <vector>

#include "app/GameApplicationFixture.h"
#include "dialogs/DialogWindow.h"
#include "support/FramePixels.h"
#include "support/HeldContent.h"
#include "support/PanelContent.h"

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

}  // namespace testsupport
