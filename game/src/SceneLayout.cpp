/*
 * Positions, rotates, scales and enables scene nodes by small rules written in the names of their
 * markers. layoutSceneTree walks widgets and hands the node of each scene widget to layoutScene,
 * which picks the marker prefix for the frame's orientation and lets layoutTree visit the nodes,
 * parents first. For each node, layoutNode has readRule parse the text after the prefix, then
 * applies the result. The frame is fetched once at the top and passed down, so one pass uses the
 * same size and border throughout.
 */
#include "SceneLayout.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "Application.h"
#include "ConfigManager.h"
#include "GameStateManager.h"
#include "LogSystem.h"
#include "RenderSystem.h"
#include "StringUtils.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "ui/UISceneNode.h"
#include "ui/UIWidget.h"

namespace {

// When set, its result replaces the frame that currentLayoutFrame would work out from the
// managers.
LayoutFrameSource gFrameSource = nullptr;

constexpr size_t kLongestNumber = 31;
// Counts the digits and a second '-', but not the '-' that introduces the value.
constexpr size_t kLongestLayoutNumber = 7;
constexpr int32_t kSceneWidgetType = 7;

// Length of the run at the start of text whose characters all pass the test.
template <class Test>
size_t runLength(std::string_view text, Test test) {
    size_t n = 0;
    while (n < text.size() && test(text[n]))
        ++n;
    return n;
}

// The standard decimal conversion of a run: the longest number at its start, 0 when it holds
// none. False when the number does not fit the type.
template <class T>
bool convert(std::string_view run, T& out) {
    // The conversion may stop before the run ends, yet the callers still consume the whole run:
    // "1.2.3" gives 1.2 and "12-5" gives 12, with the rest dropped.
    T value{};
    const std::from_chars_result result = std::from_chars(run.data(), run.data() + run.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return false;
    out = result.ec == std::errc() ? value : T{};
    return true;
}

// Vertical modes (top 1, bottom 2, centre 3) and horizontal modes (left 4, right 8, centre 12)
// combine by OR, so both edges of an axis mean its centre.
enum AxisMode : unsigned { TOP = 1, BOTTOM = 2, VCENTRE = 3, LEFT = 4, RIGHT = 8, HCENTRE = 12 };

// What one marker asks for. A mode of 0 leaves that coordinate of the node alone, and the has
// flags tell an absent command from one whose value is 0. The scale has no such flag: layoutNode
// fills it with the node's own scale before parsing.
struct Rule {
    unsigned vertical = 0;
    unsigned horizontal = 0;
    float verticalValue = 0.0f;
    float horizontalValue = 0.0f;
    bool dropVerticalBorder = false;
    bool dropHorizontalBorder = false;
    bool hasRotation = false;
    float rotation = 0.0f;
    TK::Vector2<float> scale;
    bool hasEnabled = false;
    bool enabled = true;
};

// Reads the rule text into r; false (with the reason) when it is malformed.
bool readRule(std::string_view text, Rule& r, const char*& reason) {
    size_t i = 0;
    auto number = [&](float& out) {
        const size_t n = parseLayoutNumber(text.substr(i), out);
        if (n == std::string_view::npos) {
            reason = "a number is longer than 7 characters";
            return false;
        }
        i += n;
        return true;
    };
    // An axis command: its mode, for an edge a '!' that drops the axis's border, then its value.
    auto axis = [&](unsigned& modes, unsigned mode, bool edge, bool& dropBorder, float& value) {
        // Modes add up but the value is overwritten: "t-10b-30" ends as VCENTRE with 30, so y
        // becomes half the height plus 30.
        modes |= mode;
        if (edge && i < text.size() && text[i] == '!') {
            dropBorder = true;
            ++i;
        }
        return number(value);
    };
    while (i < text.size()) {
        const char c = text[i++];
        // The '\0' at the end of the text lets the two-letter commands test their second letter
        // without reading past it.
        const char next = i < text.size() ? text[i] : '\0';
        bool ok = true;
        switch (c) {
            case 'a':
                ok = number(r.rotation);
                // Set even when no number follows, so a bare 'a' turns the node to rotation 0.
                r.hasRotation = true;
                break;
            case 'l':
            case 'r':
                ok = axis(r.horizontal, c == 'l' ? LEFT : RIGHT, true, r.dropHorizontalBorder, r.horizontalValue);
                break;
            case 't':
            case 'b':
                ok = axis(r.vertical, c == 't' ? TOP : BOTTOM, true, r.dropVerticalBorder, r.verticalValue);
                break;
            // Without 'h' or 'v' after it, the 'c' is dropped and the next character is read as a
            // command of its own.
            case 'c':
                if (next == 'h') {
                    ++i;
                    ok = axis(r.horizontal, HCENTRE, false, r.dropHorizontalBorder, r.horizontalValue);
                } else if (next == 'v') {
                    ++i;
                    ok = axis(r.vertical, VCENTRE, false, r.dropVerticalBorder, r.verticalValue);
                }
                break;
            case 's':
                if (next == 'h' || next == 'v') {
                    // The letter pair and one separator, then the decimal.
                    if (i + 1 >= text.size()) {
                        reason = "a scale command ends before its value";
                        return false;
                    }
                    // The separator is skipped unchecked, and a further '-' is the sign: "sh-1.5"
                    // gives 1.5 and "sh--1.5" gives -1.5. With nothing after the separator the
                    // scale becomes 0.
                    i += 2;
                    float value = 0.0f;
                    const size_t n = parseFloat(text.substr(i), value);
                    if (n == std::string_view::npos) {
                        reason = "a scale is longer than 31 characters";
                        return false;
                    }
                    i += n;
                    (next == 'h' ? r.scale.x : r.scale.y) = value;
                }
                break;
            case 'e': {
                int value = 0;
                // No separator here, unlike the other commands: "e0" disables, "e1" enables, and a
                // bare 'e' reads as 0 and disables.
                const size_t n = parseInt(text.substr(i), value);
                if (n == std::string_view::npos) {
                    reason = "the enabled value is longer than 31 characters or too large";
                    return false;
                }
                i += n;
                r.hasEnabled = true;
                r.enabled = value != 0;
                break;
            }
            default:
                break;  // unknown characters are skipped
        }
        if (!ok)
            return false;
    }
    return true;
}

void layoutNode(AE::ISceneNode* node, const LayoutFrame& frame, std::string_view prefix) {
    Rule rule;
    // Preset so that a rule without a scale command writes the same scale back below.
    rule.scale.set(node->getScaleX(), node->getScaleY());
    const AE::Marker* found = nullptr;
    // Only the first marker with the prefix counts; later ones are ignored, even when the first
    // turns out malformed.
    for (int m = 0; m < node->getMarkerCount() && !found; ++m) {
        const AE::Marker* marker = node->getMarkerAt(m);
        if (marker && std::string_view(marker->getName()).substr(0, prefix.size()) == prefix)
            found = marker;
    }
    if (found) {
        const char* reason = "";
        // The rule is parsed in full before the node is touched, so a malformed one changes
        // nothing on it. Its children are still laid out.
        if (!readRule(std::string_view(found->getName()).substr(prefix.size()), rule, reason)) {
            TK::logLine(TK::formatString("WARNING: Layout marker '%s' of node '%s' is not used: %s",
                                         found->getName().c_str(), node->getName().c_str(), reason)
                            .c_str());
            return;
        }
        // The border moves edge positions only; the centre modes ignore it. With a width of 1024
        // and a border of 30, "l-20" gives x = 50, "l!-20" gives 20 and "r-20" gives 974.
        const float cx = rule.dropHorizontalBorder ? 0.0f : frame.border.x;
        const float cy = rule.dropVerticalBorder ? 0.0f : frame.border.y;
        TK::Vector2<float> p = node->getPosition();
        switch (rule.vertical) {
            case TOP: p.y = rule.verticalValue + cy; break;
            case BOTTOM: p.y = frame.size.y - rule.verticalValue - cy; break;
            case VCENTRE: p.y = frame.size.y * 0.5f + rule.verticalValue; break;
            default: break;
        }
        switch (rule.horizontal) {
            case LEFT: p.x = rule.horizontalValue + cx; break;
            case RIGHT: p.x = frame.size.x - rule.horizontalValue - cx; break;
            case HCENTRE: p.x = frame.size.x * 0.5f + rule.horizontalValue; break;
            default: break;
        }
        if (rule.hasRotation)
            node->setRotation(rule.rotation);
        node->setPosition(p);
        node->setScaleX(rule.scale.x);
        node->setScaleY(rule.scale.y);
        node->update(0.0f);
        if (rule.hasEnabled)
            node->setEnabled(rule.enabled);
    }
}

void layoutTree(AE::ISceneNode* node, const LayoutFrame& frame, std::string_view prefix) {
    layoutNode(node, frame, prefix);
    // By index: laying a child out changes no child list, but a copy of the pointer list would
    // hide it if it ever did.
    for (int c = 0; c < node->getChildCount(); ++c)
        layoutTree(node->getChild(c), frame, prefix);
}

}  // namespace

size_t parseInt(std::string_view text, int& out) {
    const size_t n = runLength(text, [](char c) { return TK::isAsciiDigit(c) || c == '-'; });
    if (n > kLongestNumber)
        return std::string_view::npos;
    int value = 0;
    if (!convert(text.substr(0, n), value))
        return std::string_view::npos;
    // Written only on success, so out keeps its old value when npos is returned. Empty text or a
    // first character outside the run gives 0 and consumes nothing.
    out = value;
    return n;
}

size_t parseFloat(std::string_view text, float& out) {
    // An exponent is not part of the run: in a rule, "sh-1e0" sets the scale to 1 and then runs
    // "e0", which disables the node.
    const size_t n = runLength(text, [](char c) { return TK::isAsciiDigit(c) || c == '-' || c == '.'; });
    if (n > kLongestNumber)
        return std::string_view::npos;
    float value = 0.0f;
    if (!convert(text.substr(0, n), value) || !std::isfinite(value))
        return std::string_view::npos;
    out = value;
    return n;
}

size_t parseLayoutNumber(std::string_view text, float& out) {
    // The first '-' is a separator, not a sign: "-20" gives 20 and "--20" gives -20. Without it
    // the value is 0 and nothing is consumed, so in "l20" the digits are later skipped as unknown
    // characters.
    if (text.empty() || text[0] != '-') {
        out = 0.0f;
        return 0;
    }
    const std::string_view rest = text.substr(1);
    const size_t sign = !rest.empty() && rest[0] == '-' ? 1 : 0;
    const size_t n = sign + runLength(rest.substr(sign), TK::isAsciiDigit);
    if (n > kLongestLayoutNumber)
        return std::string_view::npos;
    int value = 0;
    convert(rest.substr(0, n), value);  // at most 7 characters: always fits
    out = static_cast<float>(value);
    // Adds the separator, which n leaves out; a lone '-' is consumed and gives 0.
    return 1 + n;
}

void setLayoutFrameSource(LayoutFrameSource source) { gFrameSource = source; }

LayoutFrame currentLayoutFrame() {
    if (gFrameSource)
        return gFrameSource();
    LayoutFrame frame;
    const GameStateManager* states = GameStateManager::instancePointer();
    if (states && TK::ConfigManager::instancePointer()) {
        frame.portrait = states->getPortrait() == 1;
        frame.size = states->getDesignSize();
        // The hidden border needs the window: none before the render system has one.
        const TK::RenderSystem* render = TK::RenderSystem::instancePointer();
        if (render && render->getApplication() && render->getApplication()->getWindowInfo())
            frame.border = states->getVisibleOrigin();
        return frame;
    }
    // Used when there is no configuration; otherwise the platform's resolution replaces it. This
    // path leaves the border at its default.
    frame.size.set(1024.0f, 768.0f);
    if (const TK::ConfigManager* config = TK::ConfigManager::instancePointer()) {
        const TK::Point& resolution = config->getCurrentPlatform().resolution;
        frame.size.set(float(resolution.x), float(resolution.y));
        // A square resolution counts as portrait here.
        frame.portrait = resolution.x <= resolution.y;
    }
    return frame;
}

void layoutScene(AE::ISceneNode* node) {
    if (node)
        layoutScene(node, currentLayoutFrame());
}

void layoutScene(AE::ISceneNode* node, const LayoutFrame& frame) {
    if (node)
        layoutTree(node, frame, frame.portrait ? "#ver:" : "#hor:");
}

void layoutSceneTree(TK::UIWidget* widget) {
    if (widget)
        layoutSceneTree(widget, currentLayoutFrame());
}

void layoutSceneTree(TK::UIWidget* widget, const LayoutFrame& frame) {
    if (!widget)
        return;
    // Both the type number and the cast must match before the widget's scene is laid out. A null
    // node is ignored by layoutScene.
    if (widget->getType() == kSceneWidgetType)
        if (auto* sceneWidget = dynamic_cast<TK::UISceneNode*>(widget))
            layoutScene(sceneWidget->getNode(), frame);
    // Children are visited whatever the widget's type, so scenes nested below a scene widget are
    // laid out too.
    for (size_t c = 0; c < widget->getChildren().size(); ++c)
        layoutSceneTree(widget->getChildren()[c], frame);
}
