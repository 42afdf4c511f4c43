#pragma once
// What a face, card or panel holds, judged against what holds it as the player sees it: the ink of
// the held part (a caption, an icon, a coin and its count, a goal's picture and text, read back
// from the frame drawn with and without it) stands in the middle of the holder's drawing (read the
// same way), never against a box that moves with the held part. Every button of a widget tree that
// draws a face of its own (a child sprite widget) is one: its face holds all else it draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameApplicationFixture.h"
#include "support/FramePixels.h"
#include "ui/UIWidget.h"

namespace testsupport {

// Frame pixels (the frame is drawn at the 1280 x 720 design size) a held part's middle may stand
// off its holder's: 1 is 1.5 pixels of a 1920 x 1080 screen.
constexpr int kHeldMiddleOff = 1;

// A holder and what it holds, each hidden (false) and shown again (true) by its switch.
struct Held {
    std::string name;
    std::function<void(bool)> holder;
    std::function<void(bool)> held;
    bool across = true, down = true;
};

// The rectangle the switch's part covers on the frame.
inline DrawnRect drawnPart(gameapp::GameApplicationTest& game, const std::function<void(bool)>& part) {
    return game.drawnRectWithout([&] { part(false); }, [&] { part(true); });
}

// The held part's ink stands in the middle of the holder's; the failure names both and the
// offset. Returns the held part's ink.
inline DrawnRect expectHeldInTheMiddle(gameapp::GameApplicationTest& game, const Held& held) {
    SCOPED_TRACE(held.name);
    const DrawnRect holder = drawnPart(game, held.holder);
    const DrawnRect ink = drawnPart(game, held.held);
    EXPECT_FALSE(holder.empty()) << "the holder is drawn";
    EXPECT_FALSE(ink.empty()) << "what it holds is drawn";
    EXPECT_TRUE(middleNear(holder, ink, held.across, held.down, kHeldMiddleOff));
    return ink;
}

// A switch showing and hiding the nodes together (each back to its own state when shown).
inline std::function<void(bool)> nodesSwitch(std::vector<AE::ISceneNode*> nodes) {
    std::vector<bool> enabled;
    for (AE::ISceneNode* node : nodes)
        enabled.push_back(node && node->isEnabled());
    return [nodes, enabled](bool on) {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i])
                nodes[i]->setEnabled(on && enabled[i]);
    };
}

inline std::function<void(bool)> widgetsSwitch(std::vector<TK::UIWidget*> widgets) {
    return [widgets](bool on) {
        for (TK::UIWidget* widget : widgets)
            widget->setVisible(on);
    };
}

// The visible buttons of the tree that draw a face of their own and hold more than it: the face
// (their first visible sprite child) and the rest of their visible children (the caption among
// them).
inline std::vector<Held> facedButtons(TK::UIWidget* root, const std::string& where) {
    constexpr int32_t kButton = 1, kSprite = 9;
    std::vector<Held> out;
    std::vector<TK::UIWidget*> pending{root};
    while (!pending.empty()) {
        TK::UIWidget* widget = pending.back();
        pending.pop_back();
        if (!widget || !widget->isVisible())
            continue;
        for (TK::UIWidget* child : widget->getChildren())
            pending.push_back(child);
        if (widget->getType() != kButton)
            continue;
        TK::UIWidget* face = nullptr;
        std::vector<TK::UIWidget*> rest;
        for (TK::UIWidget* child : widget->getChildren()) {
            if (!child->isVisible())
                continue;
            if (!face && child->getType() == kSprite)
                face = child;
            else
                rest.push_back(child);
        }
        if (face && !rest.empty())
            out.push_back({where + " " + widget->getName(), widgetsSwitch({face}), widgetsSwitch(rest)});
    }
    return out;
}

// Every faced button of the tree holds its content in the middle of its face. Returns how many
// were checked.
inline int expectButtonsHoldTheirContentInTheMiddle(gameapp::GameApplicationTest& game, TK::UIWidget* root,
                                                    const std::string& where) {
    const std::vector<Held> buttons = facedButtons(root, where);
    for (const Held& button : buttons)
        expectHeldInTheMiddle(game, button);
    return int(buttons.size());
}

}  // namespace testsupport
