// The frame a window's widgets are drawn in, at rest: for every window of the bundled content,
// shown and come to rest, the frame is exactly the identity, and each of its buttons draws the
// very pixels it draws on its own, outside the window's tree.
#include "DialogTestSupport.h"
#include "dialogs/PanelFrame.h"
#include "ui/UISceneNode.h"

using namespace dialogtest;

namespace {

using PanelFrames = DialogTest;

PanelFrame* panelFrameOf(DialogWindow* window) {
    for (TK::UIComponent* component : window->getWidget()->getComponents())
        if (auto* frame = dynamic_cast<PanelFrame*>(component))
            return frame;
    return nullptr;
}

TEST_F(PanelFrames, AtRestEveryWindowsButtonsDrawAsTheyDoOnTheirOwn) {
    for (const auto& [key, table] : kDialogWindows) {
        SCOPED_TRACE(key);
        auto* window = new DialogWindow(key, table);
        ASSERT_NE(window->getScene(), nullptr);
        window->show(false);
        settle({window});
        ASSERT_EQ(window->getState(), DialogWindow::SHOWN);
        frames(30);  // the widgets' own fade in is over
        const PanelFrame* panel = panelFrameOf(window);
        ASSERT_NE(panel, nullptr);
        const TK::DrawFrame rest = panel->current();
        EXPECT_TRUE(rest.isIdentity()) << "alpha " << rest.alpha << ", moved by (" << rest.matrix.m[6] << ", "
                                       << rest.matrix.m[7] << ")";

        // Each button drawn by the window's tree with every other child of it hidden, and drawn
        // alone: the same pixels (some are areas over the scene, which draw nothing themselves).
        const std::vector<TK::UIWidget*> children = window->getWidget()->getChildren();
        int buttons = 0, drawing = 0;
        for (TK::UIWidget* button : children) {
            if (button->getType() != 1 || !button->isVisible())
                continue;
            ++buttons;
            for (TK::UIWidget* other : children)
                other->setVisible(other == button);
            const testsupport::Image inTree = drawFrame();
            for (TK::UIWidget* other : children)
                other->setVisible(true);
            const testsupport::Image alone = testsupport::drawAndRead(device(), *mTextures, [button] {
                button->resetDrawn();
                button->draw(false);
            });
            const testsupport::Image nothing = testsupport::drawAndRead(device(), *mTextures, [] {});
            drawing += !testsupport::differingRect(alone, nothing).empty();
            EXPECT_TRUE(inTree.rgba == alone.rgba) << button->getName() << " draws in the window as on its own";
        }
        EXPECT_GE(drawing, 1) << "of " << buttons << " buttons, one at least draws by itself";

        // A tree hidden above the panel hides what rests on the panel as well.
        AE::ISceneNode* above = panel->getPanel()->getParent();
        ASSERT_NE(above, nullptr);
        const TK::Color aboveColor = above->getColor();
        const auto deriveColours = [&] {
            above->updateDerived(0.0f);
            panel->getPanel()->updateDerived(0.0f);
        };
        above->setColor(TK::Color(uint8_t(0)));
        deriveColours();
        EXPECT_EQ(panel->current().alpha, 0.0f) << "under a hidden parent";
        above->setColor(aboveColor);
        deriveColours();
        window->hide();
        settle({window});
        window->markForDeletion();
        frame();
    }
}

}  // namespace
