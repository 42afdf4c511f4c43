#pragma once
// The centred labels of a shown dialog window as the player sees them: every text node of its
// scene and every label of its widget tree (the buttons' captions among them) that its own
// alignment centres, across or down. Each is drawn with the longest text it can show and read back
// from the frame, drawn with and without it so that the pictures around it do not count: its ink
// stands in the middle of its own box on each centred axis, to a few pixels, inside its box
// wherever the box has a size, and inside the window's frame. The box is the label's own and moves
// with it: whether it stands in the middle of what it labels is judged against the holder
// (support/HeldContent.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RenderSystem.h"
#include "StringUtils.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "app/GameApplicationFixture.h"
#include "dialogs/DialogWindow.h"
#include "support/DrawnInks.h"
#include "support/FramePixels.h"
#include "ui/UILabel.h"
#include "ui/UISceneNode.h"
#include "ui/UIWidget.h"

namespace testsupport {

// Pixels of the frame (drawn at the 1280 x 720 design size) a label's middle may stand off its
// box's: 2 of them are 3 pixels of a 1920 x 1080 screen.
constexpr int kLabelMiddleOff = 2;

// The frame's pixels a rectangle of the design covers. An edge of no length keeps one pixel, so
// that a label centred on a line (a box of no width or height) is measured against that line.
inline DrawnRect designRect(float left, float top, float right, float bottom) {
    const int l = int(std::floor(left)), t = int(std::floor(top));
    return {l, t, std::max(l, int(std::ceil(right)) - 1), std::max(t, int(std::ceil(bottom)) - 1)};
}

// One centred label: where its box lies on the frame, which of its axes are centred and which of
// them the box gives a size to, and how it is hidden and shown again.
struct CentredLabel {
    std::string name;
    DrawnRect box;
    bool across = false, down = false;
    bool wide = false, tall = false;
    std::function<void(bool)> show;
    std::vector<DrawnRect> frames;  // its ink lies wholly inside one of them

    // Where its ink is looked for: its box and well around it (far along an axis of no size).
    DrawnRect searched() const {
        const int x = wide ? 24 : 400, y = tall ? 24 : 80;
        return {box.left - x, box.top - y, box.right + x, box.bottom + y};
    }
};

// The ink of the label against its box and its frames.
inline void expectInkCentred(const CentredLabel& label, const DrawnRect& ink) {
    const std::vector<DrawnRect>& frames = label.frames;
    SCOPED_TRACE(label.name);
    EXPECT_TRUE(middleNear(label.box, ink, label.across, label.down, kLabelMiddleOff));
    DrawnRect inside = ink;
    if (!label.wide)
        inside.left = inside.right = label.box.left;
    if (!label.tall)
        inside.top = inside.bottom = label.box.top;
    if (label.wide || label.tall) {
        EXPECT_TRUE(label.box.holds(inside)) << "the ink " << ink.text() << " runs out of its box "
                                             << label.box.text();
    }
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const DrawnRect& f) { return f.holds(ink); }))
        << "the ink " << ink.text() << " runs out of its frame";
}

// The enabled text nodes of a scene that their alignment centres.
inline void gatherCentredTexts(AE::ISceneNode* node, std::vector<AE::TextSceneNode*>& out) {
    if (!node->isEnabled())
        return;
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(node); text && (text->getHAlign() == 1 || text->getVAlign() == 1))
        out.push_back(text);
    for (AE::ISceneNode* child : node->getChildren())
        gatherCentredTexts(child, out);
}

// The visible labels of a widget tree that their alignment centres.
inline void gatherCentredLabels(TK::UIWidget* widget, std::vector<TK::UILabel*>& out) {
    if (!widget->isVisible())
        return;
    if (auto* label = dynamic_cast<TK::UILabel*>(widget);
        label && !label->getText().empty() && (label->getHAlign() == 1 || label->getVAlign() == 1))
        out.push_back(label);
    for (TK::UIWidget* child : widget->getChildren())
        gatherCentredLabels(child, out);
}

// The rectangle of the frame a node's area (a text's box, a sprite's picture) covers under its
// world matrix.
inline DrawnRect boxOf(AE::ISceneNode* node, const TK::Vector2<float>& size) {
    const TK::Matrix3& m = node->getWorldMatrix();
    const TK::Vector2<float> origin = m.getTranslation();
    const TK::Vector2<float> a = m.getRow0() * size.x;
    const TK::Vector2<float> b = m.getRow1() * size.y;
    float left = origin.x, top = origin.y, right = origin.x, bottom = origin.y;
    for (const TK::Vector2<float>& corner : {origin + a, origin + b, origin + a + b}) {
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
        right = std::max(right, corner.x);
        bottom = std::max(bottom, corner.y);
    }
    return designRect(left, top, right, bottom);
}

// The panels a scene draws: its sprites named "panel", "...Panel" or "backdrop" that show.
inline void gatherPanels(AE::ISceneNode* node, std::vector<DrawnRect>& out) {
    if (!node->isEnabled())
        return;
    const std::string& name = node->getName();
    if (dynamic_cast<AE::SpriteSceneNode*>(node) && node->getDerivedColor().getAlpha() > 0 &&
        (name == "panel" || name == "backdrop" || (name.size() > 5 && name.ends_with("Panel"))))
        out.push_back(boxOf(node, node->getSize()));
    for (AE::ISceneNode* child : node->getChildren())
        gatherPanels(child, out);
}

// The text with each run of digits replaced by `digits`.
inline std::u16string withDigits(const std::u16string& text, const std::string& digits) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] >= u'0' && text[i] <= u'9') {
            out += TK::utf8ToWide(digits);
            while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
                ++i;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Checks every centred label of the scenes and of the widget tree (null: none) as they are drawn
// now: the texts of each scene, and of each scene a widget of the tree shows, inside one of their
// scene's panels (inside the frame where it has none), and the labels of the tree inside one of the
// panels of all those scenes (a button's caption inside its button). `longest` gives, by the name
// of a text node that shows a number, the longest run of digits it can show, put in place of each
// run of digits it shows, or the whole longest text where it holds more than digits (empty: the
// number is the content's own and is checked as shown); a text node showing digits that is not
// listed fails. Returns the number of labels drawn and checked.
//
// `sceneOrigin` is the point of the given scenes drawn at the frame's top left (a camera's place).
//
// Each label's ink is read as support/DrawnInks.h reads a part's.
inline int expectCentredLabels(gameapp::GameApplicationTest& game, std::vector<AE::ISceneNode*> scenes,
                               TK::UIWidget* widgets, const std::map<std::string, std::string>& longest,
                               const std::string& what, const TK::Vector2<float>& sceneOrigin = {0.0f, 0.0f}) {
    SCOPED_TRACE(what);
    const std::ptrdiff_t given = std::ptrdiff_t(scenes.size());
    std::vector<TK::UILabel*> captions;
    if (widgets) {
        std::vector<TK::UIWidget*> pending{widgets};
        while (!pending.empty()) {
            TK::UIWidget* widget = pending.back();
            pending.pop_back();
            if (!widget->isVisible())
                continue;
            if (auto* shown = dynamic_cast<TK::UISceneNode*>(widget); shown && shown->getNode() &&
                                                                     std::find(scenes.begin(), scenes.end(),
                                                                               shown->getNode()) == scenes.end())
                scenes.push_back(shown->getNode());
            for (TK::UIWidget* child : widget->getChildren())
                pending.push_back(child);
        }
        gatherCentredLabels(widgets, captions);
    }
    const TK::GL::Framebuffer& target = TK::RenderSystem::getInstance()->getFrameTarget();
    const std::vector<DrawnRect> wholeFrame{{0, 0, target.getWidth() - 1, target.getHeight() - 1}};
    std::vector<DrawnRect> allPanels;
    std::vector<CentredLabel> labels;
    std::vector<std::function<void()>> restore;
    for (AE::ISceneNode* scene : scenes) {
        const bool own = std::find(scenes.begin(), scenes.end(), scene) - scenes.begin() < given;
        const int dx = own ? int(std::lround(sceneOrigin.x)) : 0, dy = own ? int(std::lround(sceneOrigin.y)) : 0;
        const auto placed = [dx, dy](DrawnRect r) {
            r.left -= dx;
            r.right -= dx;
            r.top -= dy;
            r.bottom -= dy;
            return r;
        };
        std::vector<DrawnRect> panels;
        gatherPanels(scene, panels);
        std::transform(panels.begin(), panels.end(), panels.begin(), placed);
        allPanels.insert(allPanels.end(), panels.begin(), panels.end());
        std::vector<AE::TextSceneNode*> texts;
        gatherCentredTexts(scene, texts);
        for (AE::TextSceneNode* text : texts) {
            const std::u16string before = text->getText();
            const bool localized = text->isLocalized();
            const std::u16string shown = localized ? text->getShownText() : before;
            const bool digits =
                std::any_of(shown.begin(), shown.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
            const auto found = longest.find(text->getName());
            EXPECT_TRUE(found != longest.end() || !digits) << text->getName() << " shows a number (\""
                                                           << TK::wideToUtf8(shown)
                                                           << "\"): give the longest it can show";
            if (digits && found != longest.end() && !found->second.empty()) {
                text->setLocalized(false);
                const bool run = std::all_of(found->second.begin(), found->second.end(),
                                             [](char c) { return c >= '0' && c <= '9'; });
                text->setWideText(run ? withDigits(shown, found->second) : TK::utf8ToWide(found->second));
                restore.push_back([text, before, localized] {
                    text->setLocalized(localized);
                    text->setWideText(before);
                });
            }
            const TK::Vector2<float> area = text->getTextArea();
            labels.push_back({"the text " + text->getName(), placed(boxOf(text, area)), text->getHAlign() == 1,
                              text->getVAlign() == 1, area.x > 0.0f, area.y > 0.0f,
                              [text](bool on) { text->setEnabled(on); }, panels.empty() ? wholeFrame : panels});
        }
    }
    for (TK::UILabel* label : captions) {
        const TK::Vector2<float> at = label->getAbsolutePosition();
        const TK::Vector2<float> size = label->getSize();
        const std::string name = label->getParent() ? label->getParent()->getName() + "/" + label->getName()
                                                    : label->getName();
        // A caption's frame is its button.
        std::vector<DrawnRect> frames = allPanels.empty() ? wholeFrame : allPanels;
        if (TK::UIWidget* owner = label->getParent()) {
            const TK::Rect area = owner->getCustomContentRect();
            const TK::Vector2<float> from = owner->getAbsolutePosition();
            if (area.right > area.left && area.bottom > area.top)
                frames = {designRect(from.x + area.left, from.y + area.top, from.x + area.right, from.y + area.bottom)};
        }
        labels.push_back({"the label " + name, designRect(at.x, at.y, at.x + size.x, at.y + size.y),
                          label->getHAlign() == 1, label->getVAlign() == 1, size.x > 0.0f, size.y > 0.0f,
                          [label](bool on) { label->setVisible(on); }, frames});
    }

    const int failures = failureCount();
    const Image with = game.renderedFrame();
    std::vector<InkPart> parts;
    for (const CentredLabel& label : labels)
        parts.push_back({label.searched(), label.show});
    const std::vector<DrawnRect> inks = inksOf([&game](const DrawnRect& area) { return game.renderedFrame(area); }, with, parts);
    int checked = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (inks[i].empty())
            continue;  // not drawn
        ++checked;
        expectInkCentred(labels[i], inks[i]);
    }
    writeOnNewFailures(failures, with, "", what);
    for (const auto& back : restore)
        back();
    return checked;
}

// The same for a shown dialog window: its scene and its widget tree.
inline int expectCentredLabels(gameapp::GameApplicationTest& game, DialogWindow* window,
                               const std::map<std::string, std::string>& longest, const std::string& what) {
    std::vector<AE::ISceneNode*> scenes;
    if (window->getScene())
        scenes.push_back(window->getScene());
    return expectCentredLabels(game, scenes, window->getWidget(), longest, what);
}

}  // namespace testsupport
