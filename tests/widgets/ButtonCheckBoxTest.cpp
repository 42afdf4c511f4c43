// Buttons and check boxes driven by scripted mouse input, frame by frame, through the input
// manager and the UI controller (and the main window's focus events).
#include "InputManager.h"
#include "WidgetLua.h"
#include "WidgetsTestSupport.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UIController.h"

using namespace widgetstest;

namespace {

class Buttons : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        load(root("{ id = \"btn\", class = \"UIButton\", position = {100, 100}, customClientRect = {0, 0, 40, 20}, " +
                  states("btn") + " }"));
        button = dynamic_cast<TK::UIButton*>(ui().getTopLevelWidgets()[0]->findChild("btn"));
        ASSERT_NE(button, nullptr);
        button->connect("clicked", new Call([this] {
            // Handlers run after routing: the button has let go of the mouse by then.
            clicks.push_back(ui().getCapturedWidget() == nullptr ? "click" : "click-in-routing");
        }));
        frame();
    }
    // Another window (see loadWindow) holding a button over (x, 100) to (x + 40, 120) whose clicks
    // are counted in `count`.
    TK::UIButton* windowWithButton(const std::string& id, bool modal, int x, int* count) {
        TK::UIWidget* window =
            loadWindow(id, modal,
                       "{ id = \"" + id + "_btn\", class = \"UIButton\", position = {" + std::to_string(x) +
                           ", 100}, customClientRect = {0, 0, 40, 20}, " + states(id + "_btn") + " }");
        auto* other = window ? dynamic_cast<TK::UIButton*>(window->findChild(id + "_btn")) : nullptr;
        EXPECT_NE(other, nullptr);
        if (other)
            other->connect("clicked", new Call([count] { ++*count; }));
        return other;
    }

    TK::UIButton* button = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(Buttons, ReleaseOverTheButtonClicksOnceAfterRouting) {
    move(110, 110);
    frame();
    press();
    frame();
    EXPECT_EQ(button->getCurrentStateName(), "onSelect") << "the press edge itself only claims the message";
    frame();  // held
    EXPECT_EQ(button->getCurrentStateName(), "onPress");
    EXPECT_EQ(ui().getCapturedWidget(), button);
    release();
    frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"click"});
    EXPECT_EQ(button->getCurrentStateName(), "onSelect");
    EXPECT_EQ(ui().getCapturedWidget(), nullptr);
    frames(3);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(Buttons, PressOrReleaseOutsideDoesNotClick) {
    struct Case {
        const char* name;
        int pressX, releaseX;
        bool entersPress;
    };
    const Case cases[] = {
        {"pressed on, released outside", 110, 200, true},
        {"pressed outside, released on", 200, 110, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        std::vector<std::string> seen;
        move(c.pressX, 110);
        frame();
        press();
        frame();
        for (int i = 0; i < 3; ++i) {
            frame();
            seen.push_back(button->getCurrentStateName());
        }
        move(c.releaseX, 110);
        frame();
        seen.push_back(button->getCurrentStateName());
        release();
        frame();
        EXPECT_TRUE(clicks.empty());
        const bool pressed = std::find(seen.begin(), seen.end(), "onPress") != seen.end();
        EXPECT_EQ(pressed, c.entersPress);
        EXPECT_EQ(ui().getCapturedWidget(), nullptr);
        move(5, 5);
        frames(2);
    }
}

TEST_F(Buttons, ATapMadeWhereThePointerArrivesClicksOnce) {
    // Moved, pressed and let go before the next frame: the device shows the press for one frame.
    move(110, 110);
    press();
    release();
    frames(3);
    EXPECT_EQ(clicks, std::vector<std::string>{"click"});
    EXPECT_EQ(ui().getCapturedWidget(), nullptr);
    EXPECT_EQ(button->getCurrentStateName(), "onSelect");
}

TEST_F(Buttons, APressAnotherWindowTookDoesNotClickTheButtonBelowIt) {
    holdAPressAWindowAboveTook();  // the button below is reachable again
    EXPECT_EQ(button->getCurrentStateName(), "onSelect");
    EXPECT_EQ(ui().getCapturedWidget(), nullptr);
    release();
    frames(2);
    EXPECT_TRUE(clicks.empty());
    // The next press is the button's own again.
    press();
    frames(2);
    EXPECT_EQ(button->getCurrentStateName(), "onPress");
    release();
    frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"click"});
}

TEST_F(Buttons, AnotherWindowGoingAwayDuringThePressKeepsTheClick) {
    // A window of its own beside the button's (a hint, not modal) goes by itself while the button
    // is held: marked for deletion and purged by the update, or freed at once.
    for (const bool purged : {true, false}) {
        SCOPED_TRACE(purged ? "purged by the update" : "freed at once");
        clicks.clear();
        TK::UIWidget* hint = loadWindow(purged ? "hint_purged" : "hint_freed", false);
        ASSERT_NE(hint, nullptr);
        move(110, 110);
        frame();
        press();
        frames(2);
        if (purged)
            hint->markForDeletion();
        else
            ui().destroyWidget(hint);
        frames(2);
        EXPECT_EQ(button->getCurrentStateName(), "onPress");
        release();
        frame();
        EXPECT_EQ(clicks, std::vector<std::string>{"click"});
        move(5, 5);
        frames(2);
    }
}

TEST_F(Buttons, AButtonAWindowCoversBeforeTheReleaseDoesNotClick) {
    // Held, then covered by a modal window with a button of its own under the pointer: neither the
    // covered button nor the window takes the release.
    move(110, 110);
    frame();
    press();
    frames(2);
    ASSERT_EQ(ui().getCapturedWidget(), button);
    int okClicks = 0;
    TK::UIButton* ok = windowWithButton("dialog", true, 100, &okClicks);
    ASSERT_NE(ok, nullptr);
    frames(2);
    EXPECT_NE(button->getCurrentStateName(), "onPress") << "a covered button does not look pressed";
    release();
    frames(2);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(ui().getCapturedWidget(), nullptr);
    // The window's button takes the next press, its own.
    press();
    frames(2);
    release();
    frame();
    EXPECT_EQ(okClicks, 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Buttons, APressHeldWhenTheFocusGoesEndsThere) {
    // Another button beside this one, in a window that does not cover it.
    int nextClicks = 0;
    ASSERT_NE(windowWithButton("beside", false, 200, &nextClicks), nullptr);
    move(110, 110);
    frame();
    press();
    frames(2);
    ASSERT_EQ(button->getCurrentStateName(), "onPress");
    // The focus goes with the button down; the release happens elsewhere and never arrives.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    EXPECT_EQ(ui().getCapturedWidget(), nullptr);
    EXPECT_NE(button->getCurrentStateName(), "onPress");
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The next press, on the other button, is a press of its own and clicks it.
    move(210, 110);
    frame();
    press();
    frames(2);
    release();
    frame();
    EXPECT_EQ(nextClicks, 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Buttons, AWindowGoingDuringItsOwnPressGivesTheHoverBackWhereThePointerRests) {
    // A modal window whose button lies over this one takes the press and goes while it is held:
    // the button beneath takes the hover at once, with no move, and the release clicks nothing.
    struct Case {
        const char* name;
        void (*close)(TK::UIManager&, TK::UIWidget*);
    };
    const Case cases[] = {
        {"hidden with its transition", [](TK::UIManager&, TK::UIWidget* w) { w->hide(); }},
        {"hidden at once", [](TK::UIManager&, TK::UIWidget* w) { w->hideForcibly(); }},
        {"freed by the update", [](TK::UIManager&, TK::UIWidget* w) { w->markForDeletion(); }},
        {"freed at once", [](TK::UIManager& ui, TK::UIWidget* w) { ui.destroyWidget(w); }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int okClicks = 0;
        move(110, 110);
        frame();
        TK::UIButton* ok = windowWithButton("message" + std::to_string(index++), true, 100, &okClicks);
        ASSERT_NE(ok, nullptr);
        TK::UIWidget* window = ok->getParent();
        const TK::UIWidget::Handle tree = window->handle();
        frame();
        ASSERT_EQ(button->getCurrentStateName(), "onIdle") << "covered";
        press();
        frames(2);
        ASSERT_EQ(ui().getCapturedWidget(), ok);
        c.close(ui(), window);
        frames(2);
        EXPECT_EQ(button->getCurrentStateName(), "onSelect");
        release();
        frames(2);
        EXPECT_TRUE(clicks.empty());
        EXPECT_EQ(okClicks, 0);
        if (TK::UIWidget* live = tree.get())
            ui().destroyWidget(live);
        move(5, 5);
        frames(2);
    }
}

TEST_F(Buttons, SlotsTakeEachHandlerOnceAndDropOthers) {
    int runs = 0;
    bool deleted = false;
    auto* handler = new Call([&] { ++runs; });
    button->connect("clicked", handler);
    button->connect("clicked", handler);
    button->connect("pressed", new Call([] {}, [&] { deleted = true; }));
    EXPECT_TRUE(deleted);
    move(110, 110);
    frame();
    press();
    frames(2);
    release();
    frame();
    EXPECT_EQ(runs, 1);
}

TEST_F(Buttons, ADestroyedButtonsQueuedClickIsDropped) {
    // A click posted during routing must not reach a signal freed before the queue is emptied.
    TK::Signal* signal = button->getClickedSignal();
    ui().postSignal(signal);
    ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    ui().emitPostedSignals();
    EXPECT_TRUE(clicks.empty());
}

class CheckBoxes : public WidgetTest {
protected:
    void build(const std::string& thumb) {
        load(root("{ id = \"box\", class = \"UICheckBox\", position = {100, 100}, customClientRect = {0, 0, 20, 20}, "
                  "thumb = \"" + thumb + "\", " + states("box") +
                  ", childs = { { id = \"mark\", class = \"UIWidget\", " + states("mark") + " } } }"));
        box = dynamic_cast<TK::UICheckBox*>(ui().getTopLevelWidgets()[0]->findChild("box"));
        ASSERT_NE(box, nullptr);
        mark = box->findChild("mark");
        frame();
    }
    void clickAt(int downX, int upX) {
        move(downX, 110);
        frame();
        press();
        frames(2);
        move(upX, 110);
        frame();
        release();
        frame();
    }
    TK::UICheckBox* box = nullptr;
    TK::UIWidget* mark = nullptr;
};

TEST_F(CheckBoxes, ReleaseInsideTogglesAndTheMarkFollows) {
    build("mark");
    EXPECT_FALSE(mark->isVisible());
    clickAt(110, 110);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(box->getCurrentStateName(), "onSelect");
    clickAt(110, 112);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(CheckBoxes, ReleaseOutsideKeepsTheValueAndSelects) {
    build("mark");
    clickAt(110, 200);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->getCurrentStateName(), "onSelect");
    EXPECT_EQ(ui().getCapturedWidget(), nullptr);
}

TEST_F(CheckBoxes, OnlyAPressTheCheckBoxTookTurnsItOver) {
    build("mark");
    // Pressed on a window above it, which goes while the button is held: the release is not a click.
    holdAPressAWindowAboveTook();
    release();
    frames(2);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(ui().getCapturedWidget(), nullptr);
    // A tap made where the pointer arrives is the check box's own.
    move(112, 108);
    press();
    release();
    frames(2);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(mark->isVisible());
}

TEST_F(CheckBoxes, AMissingMarkStillToggles) {
    build("nothing");
    clickAt(110, 110);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->getThumb(), nullptr);
    EXPECT_TRUE(mark->isVisible());
}

}  // namespace
