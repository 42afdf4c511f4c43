#pragma once
// A window's content against its panel as the player sees it: each part (a node beside the panel,
// a widget of the window's tree) read alone from the frame, drawn over the bare window, and judged
// by its own place: every row of parts with like margins to what holds it across, each part of a
// row level with the rest of the row, the gaps between a row's parts alike where they are meant
// alike, the block of rows with like margins top and bottom, no part's ink under another's. And
// the proof that the judgement sees a part moved: each part moved a few pixels, one at a time.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApplicationFixture.h"
#include "dialogs/DialogWindow.h"

namespace AE {
class ISceneNode;
}

namespace testsupport {

// Pixels of the screen by which the margins of a window's content to what holds it may differ
// (left and right, top and bottom), and by which a part may stand off the level of its row: the
// checks take it in pixels of the frame for the display they run on (2 at 1920 x 1080, 2.8 at
// 1366 x 768).
constexpr double kPanelMiddleOff = 3.0;

// What the content check leaves as it is in a window, each with the reason: parts by name (a
// scene node under the panel's parent or a widget of the window's tree) that stand where they do
// on purpose, and pairs of parts of which one is drawn over the other on purpose (it stands on
// the other's middle).
struct PlacedOtherwise {
    std::map<std::string, std::string> parts;
    std::map<std::pair<std::string, std::string>, std::string> overlapping;
};

// The shown window's content against its panel (the scene's node "panel"), each part read alone
// on the frame over the bare window:
// - a row of parts (those whose inks share pixel rows) keeps like margins, left and right, to the
//   panel, or to the face of a button that spans it just over or under it (a price under its
//   Buy), within kPanelMiddleOff;
// - each column of a row (its parts one over another) stands level with the rest of the row, its
//   middle within kPanelMiddleOff of theirs;
// - in a row of three parts or more, any two gaps between neighbours are alike (within
//   kPanelMiddleOff) or clearly apart (twice kPanelMiddleOff and a part's move of
//   kClearlyMoved more);
// - the block from the first row to the last keeps like margins to the panel on each axis;
// - the numbers beside their pictures (a price beside its coin, a balance beside its mark, each
//   number with the nearest picture level with it) keep alike gaps to them, within
//   kPanelMiddleOff: a picture moved in a row whose gaps are clearly apart shows there;
// - a close button in the panel's top right corner keeps like margins to its two edges;
// - no part's ink lies under another's, unless one holds the other wholly; a pair drawn one over
//   the other on purpose stands middle on middle.
// A part whose ink stands off the panel fails; the parts `otherwise` names count in none of these
// but the overlap. Returns the number of parts read; the check fails when none is drawn. The
// frame is written as a PNG when the check fails.
int expectContentInTheMiddleOfItsPanel(gameapp::GameApplicationTest& game, DialogWindow* window,
                                       const std::string& what, const PlacedOtherwise& otherwise = {});
// The same for a window of a widget tree and its scene (a lesson's message box).
int expectContentInTheMiddleOfItsPanel(gameapp::GameApplicationTest& game, TK::UIWidget* root, AE::ISceneNode* scene,
                                       const std::string& what, const PlacedOtherwise& otherwise = {});

// Frame pixels by which a part moved off its place is seen.
constexpr int kClearlyMoved = 4;

// Moves made of the window's content to prove the check above sees them: each part, alone, moved
// by kClearlyMoved frame pixels to the left, right, up and down (a node by its place in the
// scene, a widget by its place in the tree), drawn over the bare window and read back, and the
// window judged with that part's ink where it went. The moves judged are those that changed the
// part's pixels; a move is seen when the check fails on it otherwise than on the window as it
// stands (`asItStands`, empty where the window passes). `unseen` names the moves not seen
// ("<part> <ink> moved <direction> to <ink>").
struct ContentMoves {
    std::vector<std::string> asItStands;
    int judged = 0;
    std::vector<std::string> unseen;
};
ContentMoves moveEachPartOfTheContent(gameapp::GameApplicationTest& game, TK::UIWidget* root, AE::ISceneNode* scene,
                                      const PlacedOtherwise& otherwise = {});

// The tip of a pointer (the end of its ink nearest the target) stands within kPanelMiddleOff of
// the target's middle across, the target's ink read alone too.
void expectPointerOverItsTarget(gameapp::GameApplicationTest& game, AE::ISceneNode* pointer, AE::ISceneNode* target,
                                const std::string& what);

}  // namespace testsupport
