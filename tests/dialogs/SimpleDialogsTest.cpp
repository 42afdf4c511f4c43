// The credits, cut-scenes, blocker and question windows built from the bundled content, shown,
// clicked and closed with their results.
#include "DialogTestSupport.h"
#include "dialogs/AuthorsWindow.h"
#include "dialogs/BlockerMessageWindow.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/ConfirmWindow.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

using namespace dialogtest;

namespace {

using SimpleDialogs = DialogTest;

// Each window goes through its whole life in one turn of the loop: built hidden with its scene and
// buttons, known to the manager from construction, and gone from the manager one frame after it is
// marked for deletion.
TEST_F(SimpleDialogs, EveryBundledDescriptionBuildsWithoutAnError) {
    struct Case {
        const char* what;
        // A factory, not a ready window, so that construction happens inside the loop, after the
        // log is cleared, and a logged error belongs to the case named in the trace.
        std::function<DialogWindow*()> make;
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        {"authors", [] { return new AuthorsWindow(); }, {"btnClose"}},
        {"cut-scenes", [] { return new CutscenesWindow(); }, {"btnClose"}},
        {"blocker", [] { return new BlockerMessageWindow(); }, {"btnClose", "btnBuyStars"}},
        {"exit question", [] { return new ConfirmWindow("exit_question_window_ui", "ExitQuestionWindow"); },
         {"btnAccept", "btnReject"}},
        {"exit level question",
         [] { return new ConfirmWindow("confirm_exit_level_window_ui", "ConfirmExitLevelWindow"); },
         {"btnAccept", "btnReject"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines->clear();
        DialogWindow* window = c.make();
        EXPECT_EQ(lines->count("ERROR:"), 0) << (lines->lines().empty() ? "" : lines->lines().front());
        // A missing scene ends the whole test, not just this case, so the later cases are not
        // tried.
        ASSERT_NE(window->getScene(), nullptr);
        for (const char* button : c.buttons)
            EXPECT_NE(window->getWidget()->findChild(button), nullptr) << button;
        EXPECT_EQ(window->getState(), DialogWindow::HIDDEN);
        EXPECT_FALSE(window->getWidget()->isShown());
        EXPECT_TRUE(mDialogs->isRegistered(window));
        // Marking alone does not remove the window; the next frame does. After that the pointer
        // serves only as a key to ask the manager about and must not be dereferenced.
        window->markForDeletion();
        frame();
        EXPECT_FALSE(mDialogs->isRegistered(window));
    }
}

// A button's caption is centred in the button's extent, which counts child sprites at their
// unscaled size: a face scaled down to a small button would push the caption off the button.
TEST_F(SimpleDialogs, EveryButtonCaptionIsCentredOnItsOwnButton) {
    // The dialog windows and the other descriptions with captioned buttons.
    std::vector<std::pair<const char*, const char*>> descriptions(std::begin(kDialogWindows), std::end(kDialogWindows));
    descriptions.insert(descriptions.end(), {{"limit_helper_ui", "LimitHelper"},
                                             {"ingame_interface_ui", "IngameInterface"},
                                             {"main_menu_ui", "MainMenu"},
                                             {"map_interface_ui", "MapInterface"},
                                             {"tutorial_window_ui", "TutorialWindow"}});
    int captions = 0;
    for (const auto& [key, table] : descriptions) {
        SCOPED_TRACE(key);
        TK::UIWidget* root = mUi->loadUI(key, table, nullptr, "default");
        ASSERT_NE(root, nullptr);
        // A std::function, because the lambda has to call itself by name. The ASSERT inside
        // returns only from the current call of visit, so the rest of the tree is still walked
        // after a failure.
        std::function<void(TK::UIWidget*)> visit = [&](TK::UIWidget* widget) {
            if (dynamic_cast<TK::UIButton*>(widget))
                for (TK::UIWidget* child : widget->getChildren())
                    if (child->getName() == "caption" && dynamic_cast<TK::UILabel*>(child)) {
                        ++captions;
                        // The button's clickable rectangle is its face.
                        ASSERT_TRUE(widget->isCustomContentRectEnabled()) << widget->getName();
                        // Only sizes are compared, in the button's own units: a face from 10 to 90
                        // takes a caption up to 80 wide.
                        const TK::Rect face = widget->getCustomContentRect();
                        const TK::Vector2<float> caption = child->getSize();
                        EXPECT_LE(caption.x, face.right - face.left) << widget->getName();
                        EXPECT_LE(caption.y, face.bottom - face.top) << widget->getName();
                    }
            // Children of buttons are visited as well, so a button nested in another is not
            // missed.
            for (TK::UIWidget* child : widget->getChildren())
                visit(child);
        };
        visit(root);
        root->hideForcibly();
        root->markForDeletion();
        frame();
    }
    // Without this count the test would pass without checking anything if no caption were found,
    // for instance after a rename of the "caption" widgets.
    EXPECT_GT(captions, 0) << "the descriptions' buttons were looked at";
}

TEST_F(SimpleDialogs, TheAuthorsWindowIsDrawnWhileShownAndClosesWithItsButton) {
    auto* window = new AuthorsWindow();
    // Taken before the window opens, this image is the baseline for both comparisons: the pixel
    // must differ from it while the window is shown and match it again after closing.
    const testsupport::Image before = drawFrame();
    window->open();
    window->open();  // a second open while showing changes nothing
    EXPECT_EQ(mDialogs->getVisible().size(), 1u);
    settle({window});
    EXPECT_EQ(window->getState(), DialogWindow::SHOWN);
    const testsupport::Image shown = drawFrame();
    // The dimmed backdrop and the panel cover the middle of the screen.
    EXPECT_NE(pixelAt(before, 640, 300), pixelAt(shown, 640, 300));
    click(window, "btnClose");
    settle({window});
    EXPECT_EQ(window->getState(), DialogWindow::HIDDEN);
    EXPECT_FALSE(mDialogs->isBusy());
    EXPECT_EQ(pixelAt(drawFrame(), 640, 300), pixelAt(before, 640, 300));
    window->markForDeletion();
}

// The starting result of 7 is neither answer, so a button that failed to set its result would show
// up. The journal also proves the order: the result is already stored when the listener hears that
// the window is hidden.
TEST_F(SimpleDialogs, AQuestionAnswersZeroForAcceptAndOneForRejectAndKeepsItOtherwise) {
    auto* question = new ConfirmWindow("exit_question_window_ui", "ExitQuestionWindow");
    RecordingListener owner(&journal, "owner");
    question->addListener(&owner);
    question->setResult(7);
    // The first element spells out its type because a bare brace list such as the second gives the
    // compiler nothing to deduce the pair from.
    for (const auto& [button, result] : {std::pair<const char*, int>{"btnAccept", 0}, {"btnReject", 1}}) {
        SCOPED_TRACE(button);
        question->show(false);
        settle({question});
        click(question, button);
        settle({question});
        EXPECT_EQ(question->getResult(), result);
    }
    // Closed another way: the previous answer stays.
    question->show(false);
    settle({question});
    // No button is involved, so the 1 left by btnReject in the last turn of the loop is what the
    // third "hidden" entry reports.
    question->hide();
    settle({question});
    EXPECT_EQ(journal, (std::vector<std::string>{"owner shown window", "owner hidden window result 0",
                                                 "owner shown window", "owner hidden window result 1",
                                                 "owner shown window", "owner hidden window result 1"}));
    question->markForDeletion();
}

TEST_F(SimpleDialogs, TheBlockerOpensTheStarsShopOnlyWhenShownAndStaysOpen) {
    // The blocker is never handed this object, yet its requests are counted here, so the shop has
    // to be alive while the blocker's buttons are used.
    BuyValutaWindowSingleton shop;
    auto* blocker = new BlockerMessageWindow();
    blocker->show(true);
    // A single frame instead of settle leaves the window in the middle of showing, which is the
    // state the direct handler call below needs.
    frame();
    blocker->buyStarsClicked();  // still showing
    EXPECT_EQ(shop.getRequestCount(), 0);
    settle({blocker});
    click(blocker, "btnBuyStars");
    // Exactly 1 also shows that the early call was dropped, not kept until the window had finished
    // showing.
    EXPECT_EQ(shop.getRequestCount(), 1);
    EXPECT_EQ(shop.getLastPage(), BuyValutaWindowSingleton::kStarsPage);
    EXPECT_FALSE(shop.getLastReplace());
    EXPECT_EQ(blocker->getState(), DialogWindow::SHOWN);
    click(blocker, "btnClose");
    settle({blocker});
    EXPECT_EQ(blocker->getState(), DialogWindow::HIDDEN);
    blocker->markForDeletion();
}

// Accept and decline set a result only on a shown window, the numbered handlers set theirs in
// either state, and close leaves it alone. All six start hiding a shown window and leave a hidden
// one hidden.
TEST_F(SimpleDialogs, TheSharedHandlersTestTheStateWhereTheyShould) {
    auto* window = new ConfirmWindow("exit_question_window_ui", "ExitQuestionWindow");
    struct Case {
        const char* what;
        void (DialogWindow::*handler)();
        int resultWhileHidden;  // result after the handler ran on a hidden window (start 9)
        int resultWhileShown;
    };
    // Here acceptClicked gives 1 and declineClicked 0, while btnAccept in the question window
    // answers 0, so a button's name does not tell which result it brings.
    const Case cases[] = {
        {"decline", &DialogWindow::declineClicked, 9, 0},
        {"accept", &DialogWindow::acceptClicked, 9, 1},
        {"result 0", &DialogWindow::resultAndHide0, 0, 0},
        {"result 1", &DialogWindow::resultAndHide1, 1, 1},
        {"result 2", &DialogWindow::resultAndHide2, 2, 2},
        {"close", &DialogWindow::closeClicked, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->setResult(9);
        (window->*c.handler)();
        EXPECT_EQ(window->getResult(), c.resultWhileHidden);
        EXPECT_EQ(window->getState(), DialogWindow::HIDDEN);
        // The reset keeps the two halves apart: "result 2" leaves 2 behind from the hidden run,
        // and the shown check would then pass even if the handler did nothing.
        window->setResult(9);
        window->show(false);
        settle({window});
        (window->*c.handler)();
        EXPECT_EQ(window->getResult(), c.resultWhileShown);
        // Checked before settling, since the handler only starts the hiding. The settle that
        // follows brings the window back to hidden, where the next case has to begin.
        EXPECT_EQ(window->getState(), DialogWindow::HIDING);
        settle({window});
    }
    window->markForDeletion();
}

}  // namespace
