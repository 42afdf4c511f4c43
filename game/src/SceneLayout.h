#pragma once
// Placement of scene nodes by the names of their markers. A node that should follow the window's
// edges carries a marker "#hor:<rule>" (landscape) or "#ver:<rule>" (portrait); the rule is a run of
// commands, each a letter and its argument:
//
//   a-N      rotation N degrees           e<int>   enabled when not 0 (with the node's subtree)
//   l-N r-N  from the left / right edge   t-N b-N  from the top / bottom edge
//   ch-N     horizontal centre + N        cv-N     vertical centre + N
//   sh<c>F   horizontal scale F           sv<c>F   vertical scale F (<c>: any one separator)
//
// N is "-" then an optional "-" for a negative value and digits (at most 7 characters of sign and
// digits); without the leading "-" the value is 0. "!" right after l, r, t or b leaves out the
// window's cropped border on that axis. Two commands of one axis combine: top and bottom, or left
// and right, mean the centre. Other characters are skipped. A rule whose number is too long for
// its form, or that ends inside a command, is reported with a "WARNING:" line and leaves its node
// as it is; the children are laid out all the same.
#include <cstddef>
#include <string_view>

#include "Vector2.h"

namespace AE {
class ISceneNode;
}
namespace TK {
class UIWidget;
}

// The frame a scene is laid out in: the orientation (portrait takes the "#ver:" rules), the
// design-space size and how many design units the window hides at each side.
struct LayoutFrame {
    bool portrait = false;
    TK::Vector2<float> size;
    TK::Vector2<float> border;
};

// Where the frame comes from. An installed source comes first (tools and tests); otherwise the
// game-state manager gives the orientation, the design size and the hidden border (no border
// before the render system has a window); without a manager the frame is the current platform's
// design size, upright when the design is, with no border (1024 x 768 without a configuration).
using LayoutFrameSource = LayoutFrame (*)();
void setLayoutFrameSource(LayoutFrameSource source);
LayoutFrame currentLayoutFrame();

// Lays out the node and, recursively, every node below it in the current frame. Null does nothing.
void layoutScene(AE::ISceneNode* node);
void layoutScene(AE::ISceneNode* node, const LayoutFrame& frame);

// layoutScene on the scene of every scene widget (type 7) of the widget tree, parents first.
void layoutSceneTree(TK::UIWidget* widget);
void layoutSceneTree(TK::UIWidget* widget, const LayoutFrame& frame);

// The readers of the rule's numbers. Each starts at the beginning of text and returns the count of
// characters it read, or std::string_view::npos when the number is longer than its form allows or
// does not fit (out is then unchanged).
// parseInt: the longest run of digits and '-', as a decimal integer (at most 31 characters; text
// that is no number reads as 0).
size_t parseInt(std::string_view text, int& out);
// parseFloat: the longest run of digits, '.' and '-', as a decimal (at most 31 characters).
size_t parseFloat(std::string_view text, float& out);
// The commands' number: "-" then an optional "-" and digits, at most 7 characters after the first
// "-"; without the leading "-" it reads nothing and gives 0.
size_t parseLayoutNumber(std::string_view text, float& out);
