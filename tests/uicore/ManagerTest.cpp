// The UI manager: descriptions (common keys, instances, related trees, checks of bad input), the
// top-level and shown lists, freeing, capture, drawing and signal emission.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "InputManager.h"
#include "UiTestSupport.h"
#include "platform/Events.h"

namespace {

using TK::Rect;
using TK::UIWidget;
using V = TK::Vector2<float>;
using Widgets = std::vector<UIWidget*>;

// Adds a real input manager to the base fixture, so that a press comes from SDL events as it does
// in the program. The manager, the journal, the log lines and build() come from the base.
class ManagerTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        input.init();
    }
    // The input of a frame: a press of the left button begins, goes on, or is let go.
    void frameWith(bool down, bool changes) {
        // Without a change no event is sent and the button stays as it was; "down" then has no
        // effect.
        if (changes) {
            SDL_Event event{};
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SDL_BUTTON_LEFT;
            input.handleEvent(TK::platform::translateEvent(event));
        }
        // Runs on every call, so each call is one input frame: a press begun by one call is merely
        // held after the next.
        input.update();
    }
    void beginPress() { frameWith(true, true); }
    // The widget takes the capture as the widgets do, through the press rule: the controller reads
    // this frame's input (the press at (0, 0)), then the widget asks for the press.
    bool take(UIWidget* widget, bool exclusive = false) {
        manager->getController()->update();
        return manager->takePress(widget, exclusive);
    }

    TK::InputManager input;
};

// A "states" key with an "onIdle" state on the widget of the id.
std::string idleState(const std::string& id) {
    // The fragment has no comma or closing brace after it. The caller puts it last in a
    // description and closes the table itself, as in idleState("top") + " }\n".
    return "states = { { id = \"onIdle\", propertyChanges = { { target = \"" + id +
           "\", property = \"transparency\", value = 1 } } } }";
}

TEST_F(ManagerTest, CommonKeysAllPresent) {
    UIWidget* w = build(R"(
UI = { id = "w", class = "UIWidget",
  childs = { { id = "child", class = "UIWidget" } },
  position = {12, -3}, modal = 0, hideStateDuration = 0.75, customClientRect = {1, 2, 3, 4},
  enabled = 0, notSelecting = 1, tabOrder = 5, hotkey = 321, defaultChildTabOrder = 6, tabNavigation = 7,
  processMessageReturnValue = 9, hideWidgetOnOutsideClick = 1,
})");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getPosition(), V(12, -3));
    EXPECT_FALSE(w->isModal());
    EXPECT_FLOAT_EQ(w->getHideStateDuration(), 0.75f);
    // customClientRect does two things at once: it sets the rectangle and turns its use on, with
    // no enable key in the description.
    EXPECT_EQ(w->getCustomContentRect(), Rect(1, 2, 3, 4));
    EXPECT_TRUE(w->isCustomContentRectEnabled());
    EXPECT_FALSE(w->isEnabled());
    // The key is the inverse of the property: notSelecting = 1 makes the widget not selectable.
    EXPECT_FALSE(w->isSelectable());
    EXPECT_EQ(w->getTabOrder(), 5);
    // The hotkey keeps its low byte alone: 321 is 0x141, so 0x41, or 65, is left.
    EXPECT_EQ(w->getHotkey(), 321 & 0xFF);
    EXPECT_EQ(w->getDefaultChildTabOrder(), 6);
    EXPECT_EQ(w->getTabNavigation(), 7);
    EXPECT_EQ(w->getProcessMessageReturnValue(), 9);
    EXPECT_TRUE(w->getHideWidgetOnOutsideClick());
    // A tree from build() belongs to the test, which has to delete it; trees from loadUI() or
    // given to addWidget() are left to the manager.
    delete w;
}

TEST_F(ManagerTest, CommonKeysAbsentOrOverridden) {
    UIWidget* plain = build(R"(UI = { id = "w", class = "UIWidget" })");
    EXPECT_EQ(plain->getPosition(), V(0, 0));
    EXPECT_TRUE(plain->isModal());
    EXPECT_FLOAT_EQ(plain->getHideStateDuration(), 0.25f);
    EXPECT_FALSE(plain->isCustomContentRectEnabled());
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_TRUE(plain->isSelectable());
    // Absent tab orders read -1, while an absent hotkey reads 0.
    EXPECT_EQ(plain->getTabOrder(), -1);
    EXPECT_EQ(plain->getDefaultChildTabOrder(), -1);
    EXPECT_EQ(plain->getHotkey(), 0);
    EXPECT_FALSE(plain->getHideWidgetOnOutsideClick());
    delete plain;

    // The content-rectangle keys come later and override the client rectangle.
    UIWidget* over = build(R"(UI = { id = "w", class = "UIWidget",
        customClientRect = {1, 2, 3, 4}, enableCustomContentRect = 0, customContentRect = {5, 6, 7, 8} })");
    EXPECT_EQ(over->getCustomContentRect(), Rect(5, 6, 7, 8));
    // The switch and the rectangle are separate: enableCustomContentRect = 0 undoes what
    // customClientRect turned on, yet {5, 6, 7, 8} is still stored.
    EXPECT_FALSE(over->isCustomContentRectEnabled());
    delete over;
}

// A value of the wrong form costs a warning, not the widget: it is still built, and the key is
// treated as if it were absent.
TEST_F(ManagerTest, WrongValueFormsWarnAndKeepDefaults) {
    struct Row {
        const char* keys;
        const char* key;
    };
    // Each row pairs one bad key with the name the warning must give. "modal = true" counts as bad
    // because the flag is given as a number, and {1} because a position needs two of them.
    const Row rows[] = {
        {"modal = true", "modal"},
        {"position = \"10, 10\"", "position"},
        {"position = {1}", "position"},
        {"hideStateDuration = {}", "hideStateDuration"},
        {"tabOrder = \"five\"", "tabOrder"},
        {"customClientRect = 3", "customClientRect"},
        {"childs = 5", "childs"},
        {"states = \"on\"", "states"},
    };
    for (const Row& row : rows) {
        // Two rows are about "position", so a warning left from the first could satisfy the
        // second.
        lines->clear();
        UIWidget* w = build(std::string("UI = { id = \"w\", class = \"UIWidget\", ") + row.keys + " }");
        ASSERT_NE(w, nullptr) << row.keys;
        EXPECT_TRUE(lines->has("WARNING: ", std::string("'") + row.key + "' of widget 'w'")) << row.keys;
        // The defaults are checked for every row and not just for the row's own key, so a bad
        // value that spills into another property is caught too.
        EXPECT_TRUE(w->isModal()) << row.keys;
        EXPECT_EQ(w->getPosition(), V(0, 0)) << row.keys;
        EXPECT_FLOAT_EQ(w->getHideStateDuration(), 0.25f) << row.keys;
        EXPECT_EQ(w->getTabOrder(), -1) << row.keys;
        EXPECT_FALSE(w->isCustomContentRectEnabled()) << row.keys;
        delete w;
    }
}

TEST_F(ManagerTest, UnknownClassesBuildNothingAndTheRestGoesOn) {
    UIWidget* root = build(R"(UI = { id = "root", class = "UIWidget", childs = {
        { id = "a", class = "UIWidget" }, { id = "odd", class = "UIGadget" }, { id = "b", class = "UIWidget" } } })");
    ASSERT_NE(root, nullptr);
    // This has to be an ASSERT, since the next lines index the list. The unknown class leaves no
    // gap: "b" moves up to index 1.
    ASSERT_EQ(root->getChildren().size(), 2u);
    EXPECT_EQ(root->getChildren()[0]->getName(), "a");
    EXPECT_EQ(root->getChildren()[1]->getName(), "b");
    EXPECT_TRUE(lines->has("ERROR: ", "'UIGadget' of widget 'odd'"));
    delete root;
}

TEST_F(ManagerTest, NestingBeyondTheLimitIsRefused) {
    std::string lua = "UI = ";
    // Five levels too many. With the limit at 64 the text describes n0 to n68; n0 to n63 are
    // built, and n64 is the first one refused and the one named in the error.
    const int depth = TK::UIManager::kMaxNesting + 5;
    for (int i = 0; i < depth; ++i)
        lua += "{ id = \"n" + std::to_string(i) + "\", class = \"UIWidget\", childs = { ";
    // Two braces for each level: one ends "childs", the other the widget's table.
    for (int i = 0; i < depth; ++i)
        lua += "} }";
    UIWidget* root = build(lua);
    ASSERT_NE(root, nullptr);
    int levels = 1;
    // No level has more than one child, so following the first child measures the whole depth. The
    // count starts at 1 for the root.
    for (UIWidget* w = root; !w->getChildren().empty(); w = w->getChildren().front())
        ++levels;
    EXPECT_EQ(levels, TK::UIManager::kMaxNesting);
    EXPECT_TRUE(lines->has("ERROR: ", "nesting deeper than 64 levels at widget 'n64'"));
    delete root;

    // A description that instances itself ends the same way instead of overflowing the stack.
    addDescription("loop_ui", R"(Loop = { id = "loop", class = "UIWidget", instance = "#loop_ui:Loop" })");
    // The first part logged the same words, so they must be gone before the check below can prove
    // anything.
    lines->clear();
    // Here the refusal gives back null, whereas the nested description above kept the levels it
    // had already built.
    EXPECT_EQ(manager->loadUI("loop_ui", "Loop"), nullptr);
    EXPECT_TRUE(lines->has("ERROR: ", "nesting deeper than 64 levels"));
}

TEST_F(ManagerTest, LoadUiRegistersRootsAndOnlyShownOnesAreListed) {
    addDescription("screens_ui", std::string(R"(
Hidden = { id = "hidden", class = "UIWidget" }
Shown = { id = "shown", class = "UIWidget", initialState = "onIdle", )") + idleState("shown") + " }\n");
    UIWidget* hidden = manager->loadUI("screens_ui", "Hidden");
    UIWidget* shown = manager->loadUI("screens_ui", "Shown");
    // The top-level list holds both roots in the order they were loaded, whether they are shown or
    // not; an initial state of "onIdle" is what puts a root on the shown list at load.
    EXPECT_EQ(manager->getTopLevelWidgets(), (Widgets{hidden, shown}));
    EXPECT_EQ(manager->getShownWidgets(), (Widgets{shown}));
    EXPECT_FALSE(hidden->isShown());

    runCommand("show", {"hidden"});
    // Showing appends to the list: "hidden" was loaded first but shown last, so it comes second.
    EXPECT_EQ(manager->getShownWidgets(), (Widgets{shown, hidden}));

    // The same description can be loaded again. With a parent given, the new tree becomes that
    // parent's child.
    UIWidget* child = manager->loadUI("screens_ui", "Hidden", shown);
    EXPECT_EQ(child->getParent(), shown);
    EXPECT_EQ(manager->getTopLevelWidgets().size(), 2u) << "a tree with a parent is not registered";
}

TEST_F(ManagerTest, LoadFailuresStopWithTheirMessages) {
    addDescription("one_ui", R"(
NoId = { class = "UIWidget" }
NoClass = { id = "x" }
EmptyKey = { id = "x", class = "UIWidget", instance = "#:Table" }
EmptyTable = { id = "x", class = "UIWidget", instance = "#one_ui:" }
)");
    // An instance reference is '#', the key of a description, ':' and the name of a table in it.
    // The last two rows each leave one half empty.
    const struct {
        const char* table;
        const char* message;
    } rows[] = {
        {"Missing", "Failed to load UI table Missing from one_ui"},
        {"NoId", "Failed to read UI identity"},
        {"NoClass", "Failed to read UI class name"},
        {"EmptyKey", "Bad url specified in UI"},
        {"EmptyTable", "Bad url specified in UI"},
    };
    // EXPECT_EXIT runs the load in a child process, so an exit with code 255 leaves this process
    // alive for the next row. The message is matched as a pattern against what the child wrote to
    // stderr.
    for (const auto& row : rows)
        EXPECT_EXIT(manager->loadUI("one_ui", row.table), ::testing::ExitedWithCode(255), row.message) << row.table;
    EXPECT_EXIT(manager->loadUI("absent_ui", "T"), ::testing::ExitedWithCode(255), "Failed to load ui script absent_ui");
}

TEST_F(ManagerTest, InstancesTakeTheOuterIdAndKeys) {
    // Each value here differs from the default, so that the checks can tell a value that was kept
    // from one that was reset.
    addDescription("parts_ui", std::string(R"(
Part = { id = "inner", class = "UIWidget", processMessageReturnValue = 5, customClientRect = {0, 0, 9, 9},
         position = {1, 1}, tabOrder = 3, childs = { { id = "knob", class = "UIWidget" } } }
)"));
    addDescription("screen_ui", std::string(R"(
Screen = { id = "screen", class = "UIWidget", childs = {
  { id = "first", class = "UIWidget", instance = "#parts_ui:Part", position = {50, 60} },
  { id = "plain", class = "UIWidget", instance = "parts_ui:Part" },
} }
Top = { id = "top", class = "UIWidget", instance = "#parts_ui:Part", initialState = "onIdle", )") +
                                     idleState("top") + " }\n");
    UIWidget* screen = manager->loadUI("screen_ui", "Screen");
    ASSERT_EQ(screen->getChildren().size(), 2u);
    UIWidget* first = screen->getChildren()[0];
    EXPECT_EQ(first->getName(), "first");
    // The children come from the instanced table: "first" describes none of its own.
    EXPECT_NE(first->findChild("knob"), nullptr);
    // Both tables give a position, and the outer one wins: {50, 60} over {1, 1}.
    EXPECT_EQ(first->getPosition(), V(50, 60));
    EXPECT_EQ(first->getTabOrder(), 3) << "keys the outer table lacks keep the inner values";
    // Not every absent key keeps the inner value. tabOrder stays 3, but processMessageReturnValue
    // goes from 5 back to 0, and the client rectangle {0, 0, 9, 9} becomes an empty one that is
    // turned off.
    EXPECT_EQ(first->getProcessMessageReturnValue(), 0) << "reset by the outer table";
    EXPECT_FALSE(first->isCustomContentRectEnabled());
    EXPECT_EQ(first->getCustomContentRect(), Rect());
    UIWidget* plain = screen->getChildren()[1];
    EXPECT_EQ(plain->findChild("knob"), nullptr) << "a reference without '#' is ignored";

    UIWidget* top = manager->loadUI("screen_ui", "Top");
    EXPECT_EQ(top->getName(), "top");
    // The root is itself an instance here, so Part is built on the way to it; the list must hold
    // the finished tree and no second entry for the inner one.
    EXPECT_EQ(manager->getTopLevelWidgets(), (Widgets{screen, top})) << "registered once";
    // "screen" has no initial state, so it is registered without being shown.
    EXPECT_EQ(manager->getShownWidgets(), (Widgets{top}));
}

TEST_F(ManagerTest, RelatedDescriptionsBecomeTreesOfTheirOwn) {
    addDescription("extra_ui", R"(Extra = { id = "extra", class = "UIWidget" })");
    // One entry in four is usable. The others have an empty filename, no id, or are no table at
    // all; they are passed over without stopping the load.
    addDescription("main_ui", R"(
Main = { id = "main", class = "UIWidget", related = {
  { filename = "extra_ui", id = "Extra" }, { filename = "", id = "Extra" }, { filename = "extra_ui" }, 7,
} })");
    UIWidget* main = manager->loadUI("main_ui", "Main");
    ASSERT_EQ(manager->getTopLevelWidgets().size(), 2u);
    // A related tree is registered ahead of the tree that names it, so "extra" comes first
    // although "Main" was asked for.
    EXPECT_EQ(manager->getTopLevelWidgets()[0]->getName(), "extra");
    EXPECT_EQ(manager->getTopLevelWidgets()[1], main);
    EXPECT_EQ(main->findChild("extra"), nullptr);
}

TEST_F(ManagerTest, FreeingATreeTakesItsShownDescendantsOffTheList) {
    uitest::ProbeWidget* window = uitest::probe(&journal, "window", nullptr, 0, 0, 10, 10);
    uitest::ProbeWidget* button = uitest::probe(&journal, "button", window, 0, 0, 5, 5);
    uitest::ProbeWidget* other = uitest::probe(&journal, "other", nullptr, 0, 0, 10, 10);
    manager->addWidget(window);
    manager->addWidget(other);
    // The button now has an entry of its own in the shown list besides being the window's child.
    // Freeing the window has to remove that entry as well, or the list would keep a dangling
    // pointer.
    button->show();
    EXPECT_EQ(manager->getShownWidgets(), (Widgets{window, other, button}));
    beginPress();
    EXPECT_TRUE(take(button));
    journal.take();

    manager->destroyWidget(window);
    EXPECT_EQ(manager->getShownWidgets(), (Widgets{other}));
    EXPECT_EQ(manager->getTopLevelWidgets(), (Widgets{other}));
    // The capture was held by a descendant of the freed tree, not by its root, and must still be
    // dropped.
    EXPECT_EQ(manager->getCapturedWidget(), nullptr);
    manager->render();  // must not reach the freed button
    EXPECT_EQ(journal.take(), "draw other");
    // Null has to be accepted here.
    manager->destroyWidget(nullptr);
}

TEST_F(ManagerTest, MarkedTreesAreFreedByTheNextUpdate) {
    bool freed = false;
    uitest::ProbeWidget* window = uitest::probe(&journal, "window", nullptr, 0, 0, 10, 10);
    uitest::ProbeWidget* child = uitest::probe(&journal, "child", window, 0, 0, 5, 5);
    // The hook sets a local variable, which tells the test when the window really goes without
    // touching the freed widget.
    window->onDestroy = [&] { freed = true; };
    manager->addWidget(window);
    child->show();
    beginPress();
    ASSERT_TRUE(take(child, true));
    // Marking alone frees nothing: the tree stays on the lists until the next update().
    window->markForDeletion();
    // Moving the window to the end of the list would give child, window; the unchanged order shows
    // that the call had no effect on it.
    window->show();
    EXPECT_EQ(manager->getShownWidgets(), (Widgets{window, child})) << "a marked widget is not moved";
    // One update has to clear everything that points into the tree: the root's entry, the child's
    // own entry in the shown list and the exclusive capture held by the child.
    manager->update();
    EXPECT_TRUE(freed);
    EXPECT_TRUE(manager->getTopLevelWidgets().empty());
    EXPECT_TRUE(manager->getShownWidgets().empty());
    EXPECT_EQ(manager->getCapturedWidget(), nullptr);
}

TEST_F(ManagerTest, ATreeFreedByAnotherTreesUpdateIsNotUpdated) {
    // The trees lie at (500, 500), away from the pointer at (0, 0), so that hover changes do not
    // mix with the update entries in the journal.
    uitest::ProbeWidget* first = uitest::probe(&journal, "first", nullptr, 500, 500, 10, 10);
    uitest::ProbeWidget* second = uitest::probe(&journal, "second", nullptr, 500, 500, 10, 10);
    uitest::ProbeWidget* third = uitest::probe(&journal, "third", nullptr, 500, 500, 10, 10);
    for (UIWidget* w : {first, second, third})
        manager->addWidget(w);
    first->onUpdate = [&](float) {
        journal.add("update first");
        // Frees a tree that the manager has yet to reach in the update it is running.
        manager->destroyWidget(second);
    };
    second->onUpdate = [&](float) { journal.add("update second"); };
    third->onUpdate = [&](float) { journal.add("update third"); };
    journal.take();
    manager->update();
    // The list shrinks during the walk. Once "second" is gone, "third" moves from index 2 to index
    // 1: a plain index walk would skip it, and a walk over an unchecked copy would reach the freed
    // "second".
    EXPECT_EQ(journal.take(), "update first update third");
    EXPECT_EQ(manager->getTopLevelWidgets(), (Widgets{first, third}));
}

// The press rule is the only way to the capture: a capture held is nobody else's to take, exclusive
// or not, until its press ends.
TEST_F(ManagerTest, CaptureRules) {
    // Neither widget is given to the manager: the capture does not depend on being registered or
    // shown.
    UIWidget a("a", nullptr);
    UIWidget b("b", nullptr);
    // The answer is already true before anything is captured, so it says nothing about a holder
    // unless getCapturedWidget() is asked too.
    EXPECT_TRUE(manager->isCaptureExclusive());
    beginPress();
    EXPECT_TRUE(take(&a));
    EXPECT_FALSE(manager->isCaptureExclusive());
    // The press is still the one that has just begun, so it is the capture held by "a" that makes
    // this fail, not the lack of a press.
    EXPECT_FALSE(manager->takePress(&b));
    EXPECT_FALSE(manager->takePress(&b, true)) << "an exclusive capture takes no capture held";
    EXPECT_EQ(manager->getCapturedWidget(), &a);
    EXPECT_FALSE(manager->isCaptureExclusive());
    // Just the holder can release: the call for "b" is refused and leaves the capture with "a",
    // whose own release then succeeds once.
    EXPECT_FALSE(manager->releaseCapture(&b));
    EXPECT_TRUE(manager->releaseCapture(&a));
    EXPECT_FALSE(manager->releaseCapture(&a));
    EXPECT_EQ(manager->getCapturedWidget(), nullptr);

    // The button has to go up before beginPress() can make a new down edge.
    frameWith(false, true);
    EXPECT_FALSE(take(&b, true)) << "no press begins now";
    beginPress();
    EXPECT_TRUE(take(&b, true));
    EXPECT_EQ(manager->getCapturedWidget(), &b);
    EXPECT_TRUE(manager->isCaptureExclusive());
    EXPECT_TRUE(manager->releaseCapture(&b));
    EXPECT_EQ(manager->getCapturedWidget(), nullptr);
}

// A capture is held with a press, taken at that press's own down edge, and ends with it: however
// the press ends, the capture is gone at the next update.
TEST_F(ManagerTest, ACaptureLastsAsLongAsThePressItWasTakenWith) {
    // One set of names serves both columns: what the input did before the capture is asked for,
    // and what it does afterwards.
    enum Input { Nothing, Begin, Held, Release, ReleaseAndPress, ButtonsPutUp, Spend };
    const struct {
        const char* name;
        Input before;  // the press when the capture is asked for: none, one that begins now, one
                       // held from the frame before, that one spent
        bool taken;
        Input then;    // the next frame's input
        bool capturedAfter;
    } cases[] = {
        {"no press", Nothing, false, Nothing, false},
        {"a press held from an earlier frame", Held, false, Nothing, false},
        {"a press spent as it began", Spend, false, Nothing, false},
        {"its press held on", Begin, true, Held, true},
        {"its press let go", Begin, true, Release, false},
        {"let go and pressed again", Begin, true, ReleaseAndPress, false},
        {"the buttons put up (the focus went)", Begin, true, ButtonsPutUp, false},
        {"its press spent", Begin, true, Spend, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::ProbeWidget* widget = uitest::probe(&journal, "w", nullptr, 0, 0, 10, 10);
        manager->addWidget(widget);
        widget->show();
        TK::MouseDeviceBase* mouse = input.getMouseDevice();
        if (c.before != Nothing)
            beginPress();
        // A second frame without an event: the button is still down, but its down edge has passed,
        // so the press can no longer be taken.
        if (c.before == Held)
            frameWith(true, false);
        if (c.before == Spend)
            mouse->claimPress(TK::MouseButton::Left);
        EXPECT_EQ(take(widget), c.taken);
        EXPECT_EQ(manager->getCapturedWidget(), c.taken ? widget : nullptr);
        switch (c.then) {
        case Held: frameWith(true, false); break;
        case Release: frameWith(false, true); break;
        case ReleaseAndPress:
            // Two input frames pass with no manager update between them, so the manager finds the
            // button down before and after. The capture must go all the same, since this is
            // another press.
            frameWith(false, true);
            frameWith(true, true);
            break;
        // The buttons go up through a direct call, with no release event and no further input
        // frame.
        case ButtonsPutUp: mouse->releaseButtons(); break;
        case Spend: mouse->claimPress(TK::MouseButton::Left); break;
        case Begin:  // only ever a state before
        case Nothing: break;
        }
        // A release needs two updates. The first, in the frame of the release, keeps the capture;
        // the second, after a frame with no change, drops it.
        if (c.then == Release) {
            manager->update();
            EXPECT_EQ(manager->getCapturedWidget(), widget) << "the widget still sees its release";
            frameWith(false, false);
        }
        manager->update();
        EXPECT_EQ(manager->getCapturedWidget(), c.capturedAfter ? widget : nullptr);
        manager->destroyWidget(widget);
        // The input manager is shared by the rows. This lets the button go, and the extra update
        // below lets the release edge pass as well, so the next row starts with no press.
        frameWith(false, true);
        input.update();
    }
}

// A widget freed while it holds the capture (not through the manager) leaves none behind, even when
// another widget is made in its place.
TEST_F(ManagerTest, AFreedWidgetLeavesNoCapture) {
    beginPress();
    // On the heap, because it has to be deleted while it holds the capture.
    auto* held = new UIWidget("held", nullptr);
    ASSERT_TRUE(take(held));
    delete held;
    UIWidget other("other", nullptr);
    EXPECT_EQ(manager->getCapturedWidget(), nullptr);
    EXPECT_TRUE(manager->takePress(&other, true)) << "the press is the capture's to give again";
    // The button is still held, so the update must keep the new capture and not drop it along with
    // the old one.
    manager->update();
    EXPECT_EQ(manager->getCapturedWidget(), &other);
}

TEST_F(ManagerTest, ReachabilityAndTopWidget) {
    uitest::ProbeWidget* back = uitest::probe(&journal, "back", nullptr, 0, 0, 10, 10);
    uitest::ProbeWidget* overlay = uitest::probe(&journal, "overlay", nullptr, 0, 0, 10, 10);
    uitest::ProbeWidget* dialog = uitest::probe(&journal, "dialog", nullptr, 0, 0, 10, 10);
    uitest::ProbeWidget* inner = uitest::probe(&journal, "inner", back, 0, 0, 1, 1);
    overlay->setModal(false);
    for (UIWidget* w : {back, overlay, dialog})
        manager->addWidget(w);
    // Drawing order: back, overlay (not modal), dialog (modal).
    EXPECT_TRUE(manager->isReachable(dialog));
    // A modal widget shuts off what is drawn before it, non-modal widgets included.
    EXPECT_FALSE(manager->isReachable(overlay));
    // A child is judged with its tree: "inner" is cut off because "back" lies under the dialog.
    EXPECT_FALSE(manager->isReachable(inner));
    dialog->hideForcibly();
    EXPECT_TRUE(manager->isReachable(overlay));
    EXPECT_TRUE(manager->isReachable(inner)) << "the non-modal overlay lets the input through";
    // The top widget is the last one not hidden, and it need not be modal.
    EXPECT_EQ(manager->getTopWidget(), overlay);
    overlay->hideForcibly();
    back->hideForcibly();
    EXPECT_EQ(manager->getTopWidget(), nullptr);
    // Nothing covers "back" any more, but a hidden widget is not reachable either.
    EXPECT_FALSE(manager->isReachable(back));
}

TEST_F(ManagerTest, RenderDrawsEachShownWidgetOnce) {
    uitest::ProbeWidget* window = uitest::probe(&journal, "window", nullptr, 0, 0, 10, 10);
    uitest::ProbeWidget* button = uitest::probe(&journal, "button", window, 0, 0, 5, 5);
    uitest::ProbeWidget* other = uitest::probe(&journal, "other", nullptr, 0, 0, 10, 10);
    manager->addWidget(window);
    manager->addWidget(other);
    // The button can now be met twice in a frame, as the window's child and through its own entry
    // in the shown list.
    button->show();
    journal.take();
    manager->render();
    // The button is drawn along with its window, so it comes before "other" although its own entry
    // stands after it; that entry must not draw it a second time.
    EXPECT_EQ(journal.take(), "draw window draw button draw other");
    manager->render();
    EXPECT_EQ(journal.take(), "draw window draw button draw other") << "the flags are cleared after each frame";
    window->hideForcibly();  // transparency 0: the window's own drawing goes
    journal.take();
    manager->render();
    // The button is not drawn either, though it had been shown in its own right.
    EXPECT_EQ(journal.take(), "draw other");
}

TEST_F(ManagerTest, HandlersMayFreeTheTreeWhoseSignalRuns) {
    // Destroys the tree that owns the very signal being emitted, which is the hard case for the
    // emitting loop.
    struct FreeTree : TK::IFunction {
        UIWidget* tree;
        std::string* log;
        FreeTree(UIWidget* t, std::string* l) : tree(t), log(l) {}
        void call() override {
            TK::UIManager::getInstance()->destroyWidget(tree);
            *log += "freed ";
        }
    };
    // Connected second, to show that the remaining handlers still run once the first has destroyed
    // the tree.
    struct After : TK::IFunction {
        std::string* log;
        explicit After(std::string* l) : log(l) {}
        void call() override { *log += "after "; }
    };
    std::string log;
    uitest::ProbeWidget* window = uitest::probe(&journal, "window", nullptr, 0, 0, 10, 10);
    uitest::ProbeWidget* button = uitest::probe(&journal, "button", window, 0, 0, 5, 5);
    window->onDestroy = [&] { log += "deleted "; };
    manager->addWidget(window);
    button->clicked.connect(new FreeTree(window, &log));
    button->clicked.connect(new After(&log));
    // Posting just queues the signal; the handlers run in emitPostedSignals().
    manager->postSignal(&button->clicked);
    manager->emitPostedSignals();
    // destroyWidget() returns before the window is deleted: "freed" is written first, then the
    // second handler runs, and the deletion comes last. Deleting at once would free the signal, a
    // member of the button, in the middle of its own emission.
    EXPECT_EQ(log, "freed after deleted ");
    EXPECT_TRUE(manager->getTopLevelWidgets().empty());
}

TEST_F(ManagerTest, HideAllForcibly) {
    uitest::ProbeWidget* a = uitest::probe(&journal, "a", nullptr, 0, 0, 10, 10);
    uitest::ProbeWidget* b = uitest::probe(&journal, "b", nullptr, 0, 0, 10, 10);
    manager->addWidget(a);
    manager->addWidget(b);
    journal.take();
    manager->hideAllForcibly();
    EXPECT_EQ(journal.take(), "a>onHide b>onHide");
    // Hiding does not shorten the shown list; both widgets stay in it, and getTopWidget() passes
    // over them.
    EXPECT_EQ(manager->getShownWidgets(), (Widgets{a, b}));
    EXPECT_EQ(manager->getTopWidget(), nullptr);
}

}  // namespace
