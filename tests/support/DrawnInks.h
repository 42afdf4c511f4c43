#pragma once
// The ink of parts of a frame as the player sees them: where the frame drawn with a part differs
// from the same frame drawn without it, so that the pictures around and beneath it do not count.
// Parts that lie apart are hidden together and read back from one frame.
#include <functional>
#include <string>
#include <vector>

#include "support/FramePixels.h"

namespace testsupport {

// A part of the frame: where its ink is looked for first, and how it is hidden (false) and shown
// again (true).
struct InkPart {
    DrawnRect searched;
    std::function<void(bool)> show;
};

// Pixels of a part's ink that bring it this near its searched area's edge have it read again over
// the whole frame: more than the gap between two letters or two words of a caption.
constexpr int kInkEdgeGap = 8;
// Whether the ink comes within kInkEdgeGap pixels of the area's edge.
bool nearItsEdge(const DrawnRect& ink, const DrawnRect& area);

// Draws the frame again as the parts stand and reads it back; only the pixels inside the area
// given are looked at (those outside may be left undrawn).
using AreaRender = std::function<Image(const DrawnRect& area)>;

// The ink of each part (empty where it draws nothing), the frame `with` drawn with all of them
// and `render` drawing the frame again as the parts stand. Parts whose searched areas do not meet
// are hidden together, one frame for each such group, drawn over the smallest rectangle holding
// their areas; a part whose ink comes within kInkEdgeGap pixels of its searched area's edge is
// read again alone over the whole frame, so that ink running on past the area (a label's letters
// beyond a gap) is read whole.
std::vector<DrawnRect> inksOf(const AreaRender& render, const Image& with, const std::vector<InkPart>& parts);
// The same, each part's pixels with its box.
std::vector<DifferingPixels> inkPixelsOf(const AreaRender& render, const Image& with,
                                         const std::vector<InkPart>& parts);
// The same with a render that draws the whole frame.
std::vector<DrawnRect> inksOf(const std::function<Image()>& render, const Image& with,
                              const std::vector<InkPart>& parts);

// The searched area of a rectangle: it and as much again on each side (at least `least`).
DrawnRect aroundOf(const DrawnRect& box, int least = 0);

// The smallest rectangle holding both (either of them may be empty).
DrawnRect unionOf(const DrawnRect& a, const DrawnRect& b);

// Writes the frame as <test>.<tag>.<what>.png when the running test has more failures than
// `failuresBefore` (a count from failureCount()); a frame given by a function is drawn only then.
int failureCount();
void writeOnNewFailures(int failuresBefore, const Image& frame, const std::string& tag, const std::string& what);
void writeOnNewFailures(int failuresBefore, const std::function<Image()>& frame, const std::string& tag,
                        const std::string& what);

}  // namespace testsupport
