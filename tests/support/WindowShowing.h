#pragma once
// A dialog window of the running game as a player sees it at rest: the frame, and where each of its
// widgets (buttons and lists) draws on it, read from the pixels. Two showings of one window
// compare: each widget the first drew is drawn again in the same rectangle with the same pixels,
// and at both the widgets draw as they are (the frame of the window's panel is the identity).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApplicationFixture.h"
#include "dialogs/DialogWindow.h"
#include "dialogs/PanelFrame.h"
#include "support/FramePixels.h"
#include "ui/UISceneNode.h"
#include "ui/UIWidget.h"

namespace testsupport {

struct Showing {
    Image frame;
    std::vector<std::pair<std::string, DrawnRect>> widgets;  // in the tree's order
    bool widgetsAsTheyAre = false;  // the panel's frame is the identity

    const DrawnRect* rectOf(const std::string& name) const {
        for (const auto& [widget, rect] : widgets)
            if (widget == name)
                return &rect;
        return nullptr;
    }
};

// The widgets of the window's tree over its scene: every visible child but the scene widget.
inline std::vector<TK::UIWidget*> widgetsOf(DialogWindow* window) {
    std::vector<TK::UIWidget*> widgets;
    for (TK::UIWidget* child : window->getWidget()->getChildren()) {
        auto* scene = dynamic_cast<TK::UISceneNode*>(child);
        if (!(scene && scene->getNode() == window->getScene()) && child->isVisible())
            widgets.push_back(child);
    }
    return widgets;
}

// The frame the game draws now and where each of the window's widgets draws on it.
inline Showing showingOf(gameapp::GameApplicationTest& game, DialogWindow* window) {
    Showing showing;
    showing.frame = game.renderedFrame();
    for (TK::UIWidget* widget : widgetsOf(window))
        showing.widgets.emplace_back(widget->getName(), game.drawnRect(widget));
    for (TK::UIComponent* component : window->getWidget()->getComponents())
        if (auto* panel = dynamic_cast<PanelFrame*>(component))
            showing.widgetsAsTheyAre = panel->current().isIdentity();
    return showing;
}

// Each widget drawn at the first showing is drawn again in the same rectangle, and inside it the
// frame's pixels are those of the first showing (but for a few, where what moves under the dimmer
// shows through an edge). Both frames are written out on a failure.
inline void expectAsFirst(const Showing& first, const Showing& now, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(first.widgetsAsTheyAre) << "the first showing draws the widgets as they are";
    EXPECT_TRUE(now.widgetsAsTheyAre) << "this showing draws the widgets as they are";
    int drawn = 0;
    for (const auto& [name, rect] : first.widgets) {
        if (rect.empty())
            continue;
        ++drawn;
        const DrawnRect* again = now.rectOf(name);
        ASSERT_NE(again, nullptr) << name << " is in the tree again";
        EXPECT_EQ(again->text(), rect.text()) << name << " draws where it drew the first time";
        int off = 0, all = 0;
        for (int y = rect.top; y <= rect.bottom; ++y)
            for (int x = rect.left; x <= rect.right; ++x, ++all) {
                const uint8_t* a = first.frame.at(x, y);
                const uint8_t* b = now.frame.at(x, y);
                off += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
            }
        EXPECT_LE(off, all / 50) << name << ": " << off << " of its " << all << " pixels differ from the first showing";
    }
    EXPECT_GE(drawn, 1) << "the window draws a widget";
    if (::testing::Test::HasFailure()) {
        writePng(first.frame, currentTestName() + ".first");
        writePng(now.frame, currentTestName() + ".again");
    }
}

}  // namespace testsupport
