// The widget base: tree, geometry, hit test, clipping, drawing traversal, states and showing.
#include <gtest/gtest.h>

#include <optional>

#include "UiTestSupport.h"
#include "ui/UIComponent.h"

namespace {

using TK::Rect;
using TK::UIWidget;
using TK::Vector2;
using V = TK::Vector2<float>;

// Checks the behaviour of the widget base class on small trees, mostly built by hand. Many tests
// are tables: each row gets a fresh widget, the row's settings are applied, and one or more
// queries are compared with the expected columns. Children are created with new and handed to a
// parent, which the tests then leave to dispose of them; what a widget refuses stays with the
// test. Drawing order is read from the fixture's journal, and the tests of shown widgets go
// through the fixture's manager.
class WidgetTest : public uitest::UiTest {};

// ---- tree --------------------------------------------------------------------------------------------

TEST_F(WidgetTest, InsertChildTable) {
    struct Row {
        int index;
        int result;
        const char* order;  // names of the children afterwards
    };
    // An index past the end appends, as 7 does in a list of two, while a negative index is refused
    // with result 1 and leaves the list alone.
    const Row rows[] = {
        {0, 0, "new a b"}, {1, 0, "a new b"}, {2, 0, "a b new"}, {7, 0, "a b new"}, {-1, 1, "a b"},
    };
    for (const Row& row : rows) {
        UIWidget parent("p", nullptr);
        UIWidget other("other", nullptr);
        parent.addChild(new UIWidget("a", nullptr));
        parent.addChild(new UIWidget("b", nullptr));
        // The child starts with another parent so that the check below can tell the cases apart:
        // an accepted child is given the new parent, a refused one keeps the old.
        auto* child = new UIWidget("new", &other);
        EXPECT_EQ(parent.insertChild(child, row.index), row.result) << row.index;
        std::string order;
        for (UIWidget* c : parent.getChildren())
            order += (order.empty() ? "" : " ") + c->getName();
        EXPECT_EQ(order, row.order) << row.index;
        EXPECT_EQ(child->getParent(), row.result == 0 ? &parent : &other) << row.index;
        // A refused child was not taken over by the parent, so it must be deleted here.
        if (row.result != 0)
            delete child;
    }
}

// Both calls return 0 when the child was taken and 1 when it was not. Inserting a present child at
// another index is refused too, so insertChild() cannot be used to reorder children.
TEST_F(WidgetTest, AddingOrInsertingAPresentChildChangesNothing) {
    UIWidget parent("p", nullptr);
    auto* a = new UIWidget("a", nullptr);
    EXPECT_EQ(parent.addChild(a), 0);
    EXPECT_EQ(parent.addChild(a), 1);
    EXPECT_EQ(parent.insertChild(a, 0), 1);
    EXPECT_EQ(parent.getChildren().size(), 1u);
    UIWidget empty("e", nullptr);
    auto* b = new UIWidget("b", nullptr);
    EXPECT_EQ(empty.insertChild(b, 3), 0);  // an empty list appends
    EXPECT_EQ(empty.getChildren().front(), b);
}

TEST_F(WidgetTest, FindChildIsPreOrderAndStartsWithTheWidgetItself) {
    UIWidget root("x", nullptr);
    auto* a = new UIWidget("a", nullptr);
    auto* deep = new UIWidget("twin", nullptr);
    auto* b = new UIWidget("twin", nullptr);
    // This child shares the root's name. The search tests the widget it is called on first, so
    // looking up "x" gives the root and not this child.
    auto* self = new UIWidget("x", nullptr);
    root.addChild(a);
    a->addChild(deep);
    root.addChild(b);
    root.addChild(self);
    EXPECT_EQ(root.findChild("x"), &root);
    EXPECT_EQ(root.findChild("twin"), deep);  // depth first: a's child before root's second child
    EXPECT_EQ(root.findChild("none"), nullptr);
    EXPECT_TRUE(root.isAncestorOf(deep));
    // A widget does not count as its own ancestor, so code that wants "this widget or one below
    // it" has to compare for equality as well.
    EXPECT_FALSE(root.isAncestorOf(&root));
    EXPECT_FALSE(a->isAncestorOf(b));
}

// ---- geometry ----------------------------------------------------------------------------------------

TEST_F(WidgetTest, ExtentTable) {
    struct Child {
        V position, size;
        std::optional<V> grandchildPosition = {};
        std::optional<V> grandchildSize = {};
    };
    struct Row {
        const char* name;
        V position, offset, size;
        std::vector<Child> children;
        V extent;
    };
    // Offsets add up through the levels: the grandchild ends at 0 + 30 + 4 = 34 down, while the
    // child sets the width with 10 + 10 = 20. Children reaching left or above do not enlarge the
    // extent, since it grows only to the right and down.
    const Row rows[] = {
        {"own size only", {10, 20}, {0, 0}, {30, 40}, {}, {30, 40}},
        {"child beyond", {10, 20}, {5, 5}, {30, 40}, {{{25, 0}, {20, 10}}}, {45, 40}},
        {"child inside", {0, 0}, {0, 0}, {100, 100}, {{{10, 10}, {5, 5}}}, {100, 100}},
        {"grandchild further", {0, 0}, {0, 0}, {10, 10}, {{{10, 0}, {10, 10}, V(0, 30), V(4, 4)}}, {20, 34}},
        {"child left and above", {50, 50}, {0, 0}, {10, 10}, {{{-20, -20}, {5, 5}}}, {10, 10}},
        {"no size, child only", {0, 0}, {0, 0}, {0, 0}, {{{3, 4}, {10, 10}}}, {13, 14}},
    };
    for (const Row& row : rows) {
        UIWidget w("w", nullptr);
        w.setPosition(row.position);
        w.setOffset(row.offset);
        w.setSize(row.size);
        for (const Child& c : row.children) {
            auto* child = new UIWidget("c", nullptr);
            w.addChild(child);
            child->setPosition(c.position);
            child->setSize(c.size);
            if (c.grandchildPosition) {
                auto* g = new UIWidget("g", nullptr);
                child->addChild(g);
                g->setPosition(*c.grandchildPosition);
                g->setSize(*c.grandchildSize);
            }
        }
        EXPECT_EQ(w.getExtent(), row.extent) << row.name;
    }
}

TEST_F(WidgetTest, AbsolutePositionAddsParentPositionAndOffset) {
    UIWidget root("r", nullptr);
    auto* child = new UIWidget("c", nullptr);
    root.addChild(child);
    root.setPosition(V(100, 50));
    root.setOffset(V(-10, 5));
    child->setPosition(V(1, 2));
    child->setOffset(V(3, 4));
    // The child's position and offset are added to the parent's: 100 - 10 + 1 + 3 = 94 across and
    // 50 + 5 + 2 + 4 = 61 down.
    EXPECT_EQ(child->getAbsolutePosition(), V(94, 61));
}

// Puts the widget at (100, 100) with size 50 x 20 and gives it a child at (100, 200) of 10 x 10.
UIWidget* placeWithChild(UIWidget& w) {
    auto* child = new UIWidget("c", nullptr);
    w.addChild(child);
    w.setPosition(V(100, 100));
    w.setSize(V(50, 20));
    // Relative to the parent, and below its 20 pixel height, so a point over the child lies
    // outside the widget's own area.
    child->setPosition(V(0, 100));
    child->setSize(V(10, 10));
    return child;
}

// Edges count as inside on both ends: x = 150 still hits a widget that spans 100 to 150, and
// 150.01 misses. A custom rectangle is relative to the widget, so (-10, -10, 0, 0) covers 90 to
// 100 on both axes. It replaces both the own size and the children's areas. The clip rectangle is
// in absolute coordinates and must contain the point too.
TEST_F(WidgetTest, HitTestTable) {
    struct Row {
        const char* name;
        Rect customRect;  // used when enabled
        bool customEnabled;
        std::optional<Rect> clip;
        bool notSelecting;
        V point;
        bool hit;
    };
    // The widget and its child where placeWithChild puts them.
    const Row rows[] = {
        {"inside", {}, false, {}, false, {120, 110}, true},
        {"top-left corner", {}, false, {}, false, {100, 100}, true},
        {"bottom-right edge", {}, false, {}, false, {150, 120}, true},
        {"just right of the edge", {}, false, {}, false, {150.01f, 110}, false},
        {"over the child", {}, false, {}, false, {105, 205}, true},
        {"nowhere", {}, false, {}, false, {50, 50}, false},
        {"custom rect", {-10, -10, 0, 0}, true, {}, false, {95, 95}, true},
        {"custom rect ignores own size", {-10, -10, 0, 0}, true, {}, false, {120, 110}, false},
        {"custom rect ignores children", {-10, -10, 0, 0}, true, {}, false, {105, 205}, false},
        {"not selecting", {}, false, {}, true, {120, 110}, false},
        {"not selecting covers children", {}, false, {}, true, {105, 205}, false},
        {"clip covers point", {}, false, Rect(0, 0, 130, 300), false, {120, 110}, true},
        {"point outside clip", {}, false, Rect(0, 0, 110, 300), false, {120, 110}, false},
        {"clip beside widget, child clipped too", {}, false, Rect(0, 0, 90, 90), false, {105, 205}, false},
        {"clip touches edge", {}, false, Rect(150, 120, 200, 200), false, {150, 120}, true},
    };
    for (const Row& row : rows) {
        UIWidget w("w", nullptr);
        // The child is attached before the clip is set below, because setting a clip passes it on
        // to the descendants and the clipped child row depends on that.
        placeWithChild(w);
        w.setCustomContentRect(row.customRect);
        w.setCustomContentRectEnabled(row.customEnabled);
        w.setSelectable(!row.notSelecting);
        if (row.clip)
            w.setClipRect(*row.clip);
        EXPECT_EQ(w.hitTest(row.point), row.hit) << row.name;
    }
}

// An invisible widget takes no pointer, over its own area or its children's; an invisible child no
// longer widens its parent's area; made visible again, it takes the pointer again.
TEST_F(WidgetTest, AnInvisibleWidgetTakesNoPointer) {
    struct Row {
        const char* name;
        bool child;  // the child is made invisible, else the widget
        V point;
    };
    // The widget and its child where placeWithChild puts them.
    const V own(120, 110), overChild(105, 205);
    const Row rows[] = {
        {"invisible", false, own},
        {"invisible, over its child", false, overChild},
        {"invisible child", true, overChild},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UIWidget w("w", nullptr);
        UIWidget* child = placeWithChild(w);
        UIWidget& target = row.child ? *child : w;
        // Shows that the point hits at first, so that the misses below can only come from the
        // visibility change.
        ASSERT_TRUE(w.hitTest(row.point));
        target.setVisible(false);
        EXPECT_FALSE(w.hitTest(row.point));
        EXPECT_FALSE(target.hitTest(row.point));
        // When the child is hidden the widget must still be hit over its own area; when the widget
        // itself is hidden, its own area must miss as well.
        EXPECT_EQ(w.hitTest(own), row.child) << "the widget's own area";
        target.setVisible(true);
        EXPECT_TRUE(w.hitTest(row.point)) << "visible again";
    }
}

// Counts the notifications about a new clip rectangle, to show that descendants are told and do
// not merely hold the new value.
class ClipCounter : public UIWidget {
public:
    using UIWidget::UIWidget;
    void clipRectChanged() override { ++changes; }
    int changes = 0;
};

TEST_F(WidgetTest, ClipRectReachesEveryDescendant) {
    ClipCounter root("r", nullptr);
    auto* child = new ClipCounter("c", nullptr);
    auto* grandchild = new ClipCounter("g", nullptr);
    root.addChild(child);
    child->addChild(grandchild);
    const Rect clip(1, 2, 3, 4);
    root.setClipRect(clip);
    for (ClipCounter* w : {&root, child, grandchild}) {
        EXPECT_TRUE(w->isClipping());
        EXPECT_EQ(w->getClipRect(), clip);
        // Exactly one notification for one call on the root; a count of 2 would mean that a widget
        // was reached twice.
        EXPECT_EQ(w->changes, 1);
    }
}

// The test uses the whole extent and not the widget's own size, so a parent stays drawable while
// only its child is in view. Touching counts as overlap: a clip starting at 50 meets the box that
// ends at 50, but one starting at 51 is beyond it, and one ending at 9 stops short of the top at
// 10.
TEST_F(WidgetTest, ClippedOutTable) {
    struct Row {
        const char* name;
        std::optional<Rect> clip;
        bool clippedOut;
    };
    // Widget at (10, 10), size 20 x 20, child reaching (10, 40) .. (50, 50): extent box 10..50.
    const Row rows[] = {
        {"no clipping", {}, false},
        {"clip over the widget", Rect(0, 0, 15, 15), false},
        {"clip over the child only", Rect(45, 45, 60, 60), false},
        {"clip touching the corner", Rect(50, 50, 60, 60), false},
        {"clip beyond the extent", Rect(51, 0, 80, 80), true},
        {"clip above", Rect(0, 0, 100, 9), true},
    };
    for (const Row& row : rows) {
        UIWidget w("w", nullptr);
        auto* child = new UIWidget("c", nullptr);
        w.addChild(child);
        w.setPosition(V(10, 10));
        w.setSize(V(20, 20));
        child->setPosition(V(0, 30));
        child->setSize(V(40, 10));
        if (row.clip)
            w.setClipRect(*row.clip);
        EXPECT_EQ(w.isClippedOut(), row.clippedOut) << row.name;
    }
}

// ---- drawing -----------------------------------------------------------------------------------------

TEST_F(WidgetTest, DrawSkipsInvisibleSubtreesAndTransparentWidgetsOnly) {
    uitest::ProbeWidget root("root", nullptr, &journal);
    auto* a = new uitest::ProbeWidget("a", nullptr, &journal);
    auto* b = new uitest::ProbeWidget("b", nullptr, &journal);
    auto* a1 = new uitest::ProbeWidget("a1", nullptr, &journal);
    root.addChild(a);
    root.addChild(b);
    a->addChild(a1);

    root.draw(false);
    EXPECT_EQ(journal.take(), "draw root draw a draw a1 draw b");
    root.draw(false);
    EXPECT_EQ(journal.take(), "") << "drawn once until the flags are reset";
    EXPECT_TRUE(a1->isDrawnThisFrame());

    // Resetting at the root must clear the flags of the descendants too, or "a1" would be missing
    // from the next draw.
    root.resetDrawn();
    EXPECT_FALSE(a1->isDrawnThisFrame());
    a->setTransparency(0.0f);
    b->setVisible(false);
    auto* b1 = new uitest::ProbeWidget("b1", nullptr, &journal);
    b->addChild(b1);
    root.draw(true);
    EXPECT_EQ(journal.take(), "draw root draw a1");
    EXPECT_FALSE(b1->isDrawnThisFrame());
}

// The component sits on the root, so it is asked about the root's direct children and not about
// "a1". The question comes before the child draws, which is where a frame around the child's whole
// subtree has to be set up.
TEST_F(WidgetTest, ComponentsAreAskedForTheFrameOfEachChildBeforeItIsDrawn) {
    struct Recorder : TK::UIComponent {
        uitest::Journal* log;
        explicit Recorder(uitest::Journal* l) : log(l) {}
        bool frameOfChild(UIWidget* child, TK::DrawFrame&) override {
            log->add("frame " + child->getName());
            // Declines the frame, so the children are drawn as they would be without the
            // component.
            return false;
        }
    };
    uitest::ProbeWidget root("root", nullptr, &journal);
    auto* a = new uitest::ProbeWidget("a", nullptr, &journal);
    auto* b = new uitest::ProbeWidget("b", nullptr, &journal);
    root.addChild(a);
    root.addChild(b);
    a->addChild(new uitest::ProbeWidget("a1", nullptr, &journal));
    root.addComponent(new Recorder(&journal));
    root.draw(false);
    EXPECT_EQ(journal.take(), "draw root frame a draw a draw a1 frame b draw b");
    // A child that is not drawn is still asked for: what it draws below it would be framed.
    root.resetDrawn();
    b->setVisible(false);
    root.draw(false);
    EXPECT_EQ(journal.take(), "draw root frame a draw a draw a1 frame b");
}

// ---- states ------------------------------------------------------------------------------------------

TEST_F(WidgetTest, StateEntryMatrix) {
    struct Row {
        bool enabled;
        const char* name;
        bool forcibly;
        const char* current;       // the widget's state afterwards
        bool shown, selected;
        const char* childCurrent;  // the child's state afterwards
    };
    // Both start in "onPress", shown and selected.
    const Row rows[] = {
        {true, "onIdle", false, "onIdle", true, false, "onIdle"},
        {true, "onIdle", true, "onIdle", true, false, "onIdle"},
        {true, "onSelect", false, "onSelect", true, true, "onPress"},
        {true, "onHide", false, "onHide", false, false, "onHide"},
        {true, "onHide", true, "onHide", false, false, "onHide"},
        {true, "onDisable", false, "onDisable", true, false, "onPress"},
        {true, "custom", false, "custom", true, false, "onPress"},
        {true, "missing", false, "onPress", true, false, "onPress"},
        {false, "onIdle", false, "onDisable", true, false, "onPress"},
        {false, "onIdle", true, "onDisable", true, false, "onPress"},
        {false, "onSelect", false, "onPress", true, true, "onPress"},
        {false, "onHide", false, "onHide", false, false, "onHide"},
        {false, "missing", false, "onPress", true, false, "onPress"},
    };
    for (const Row& row : rows) {
        UIWidget w("w", nullptr);
        auto* child = new UIWidget("c", nullptr);
        w.addChild(child);
        // The states are alike, with transparency 1 even for "onHide", so the shown column depends
        // on which state was entered and not on how transparent the widget is.
        for (UIWidget* x : {&w, child})
            for (const char* name : {"onIdle", "onSelect", "onHide", "onDisable", "onPress", "custom"})
                x->addState(name, uitest::transparencyState(x, name, 1.0f, 0.0f));
        // Disabling comes before "onPress" is forced, so that any state it brings about is
        // replaced and the rows share one starting point.
        if (!row.enabled)
            w.disable();
        for (UIWidget* x : {&w, child}) {
            x->setStateForcibly("onPress");
            // Set after the state is entered, because entering a state other than "onSelect"
            // clears the selection.
            x->setSelected(true);
        }
        ASSERT_TRUE(w.isShown());
        if (row.forcibly)
            w.setStateForcibly(row.name);
        else
            w.setState(row.name);
        const std::string label = std::string(row.enabled ? "enabled " : "disabled ") + row.name +
                                  (row.forcibly ? " forcibly" : "");
        EXPECT_EQ(w.getCurrentStateName(), row.current) << label;
        EXPECT_EQ(w.isShown(), row.shown) << label;
        EXPECT_EQ(w.isSelected(), row.selected) << label;
        EXPECT_EQ(child->getCurrentStateName(), row.childCurrent) << label;
    }
}

// The request travels down even where a widget has no "onHide" of its own. Such a widget keeps its
// state and still counts as shown, so after hiding a tree its root may report shown while a child
// reports hidden.
TEST_F(WidgetTest, HideWithoutHideStateKeepsStateButReachesChildren) {
    UIWidget w("w", nullptr);
    auto* child = new UIWidget("c", nullptr);
    w.addChild(child);
    w.addState("onIdle", uitest::transparencyState(&w, "onIdle", 1.0f, 0.0f));
    child->addState("onHide", uitest::transparencyState(child, "onHide", 0.0f, 0.0f));
    // Added last so that the child begins in "onIdle"; ending with "onHide" would have it hidden
    // before the test asks for it.
    child->addState("onIdle", uitest::transparencyState(child, "onIdle", 1.0f, 0.0f));
    EXPECT_EQ(w.getCurrentStateName(), "onIdle");
    w.setState("onHide");
    EXPECT_EQ(w.getCurrentStateName(), "onIdle");
    EXPECT_TRUE(w.isShown());
    EXPECT_EQ(child->getCurrentStateName(), "onHide");
    EXPECT_FALSE(child->isShown());
}

// The last state added to an enabled widget wins, which is why the order of addState() calls
// matters: adding "onHide" last leaves the widget hidden. A disabled widget stores its states but
// enters none, so its state name stays empty and it remains shown.
TEST_F(WidgetTest, AddedStatesBecomeCurrentOnlyOnEnabledWidgets) {
    UIWidget enabled("e", nullptr);
    EXPECT_EQ(enabled.getCurrentStateName(), "");
    enabled.addState("onIdle", uitest::transparencyState(&enabled, "onIdle", 1.0f, 0.0f));
    enabled.addState("onHide", uitest::transparencyState(&enabled, "onHide", 0.0f, 0.0f));
    EXPECT_EQ(enabled.getCurrentStateName(), "onHide");
    EXPECT_FALSE(enabled.isShown());
    EXPECT_EQ(enabled.getTransparency(), 0.0f) << "an added state is finished at once";

    UIWidget disabled("d", nullptr);
    disabled.disable();
    disabled.addState("onIdle", uitest::transparencyState(&disabled, "onIdle", 1.0f, 0.0f));
    disabled.addState("onHide", uitest::transparencyState(&disabled, "onHide", 0.0f, 0.0f));
    EXPECT_EQ(disabled.getCurrentStateName(), "");
    EXPECT_TRUE(disabled.isShown());

    TK::UIState* second = uitest::transparencyState(&enabled, "onIdle", 0.5f, 0.0f);
    EXPECT_FALSE(enabled.addState("onIdle", second)) << "a taken name keeps the first state";
    EXPECT_NE(enabled.findState("onIdle"), second);
    // addState() returned false and did not take the state over, so the caller still owns it.
    delete second;
}

// The widget's duration reaches the generated state of the child as well. A widget that already
// has its own "onHide" stops the walk there, so its children get no default state.
TEST_F(WidgetTest, DefaultHideStateFollowsTheDurationAndSparesDescribedOnes) {
    UIWidget w("w", nullptr);
    auto* child = new UIWidget("c", nullptr);
    w.addChild(child);
    // Has to come before addDefaultHideState(), which builds the changes with the duration known
    // at that moment.
    w.setHideStateDuration(0.5f);
    w.addDefaultHideState();
    ASSERT_NE(child->findState("onHide"), nullptr);
    EXPECT_FLOAT_EQ(child->getHideStateDuration(), 0.5f);
    auto* change = w.findState("onHide")->getPropertyChanges().front();
    EXPECT_FLOAT_EQ(change->getDuration(), 0.5f);

    UIWidget described("d", nullptr);
    auto* plain = new UIWidget("p", nullptr);
    described.addChild(plain);
    described.addState("onHide", uitest::transparencyState(&described, "onHide", 0.3f, 1.0f));
    described.addDefaultHideState();
    EXPECT_EQ(plain->findState("onHide"), nullptr) << "children are not visited";
    // 0.25 is the duration a widget has when none was set, so the described parent's 1 s did not
    // pass to it.
    EXPECT_FLOAT_EQ(plain->getHideStateDuration(), 0.25f);
}

TEST_F(WidgetTest, EnablingTellsComponentsOnlyOnChange) {
    struct Recorder : TK::UIComponent {
        std::string* log;
        explicit Recorder(std::string* l) : log(l) {}
        void widgetEnabled() override { *log += "enabled "; }
        void widgetDisabled() override { *log += "disabled "; }
        void widgetStateChanged(TK::UIState* s) override { *log += s->getName() + " "; }
    };
    // Declared before the widget so that it is destroyed after it; the component held by the
    // widget writes through a pointer to this string.
    std::string log;
    UIWidget w("w", nullptr);
    w.addState("onIdle", uitest::transparencyState(&w, "onIdle", 1.0f, 0.0f));
    w.addState("onDisable", uitest::transparencyState(&w, "onDisable", 0.5f, 0.0f));
    // Adding "onDisable" last made it current, so "onIdle" is forced to give the disabling below a
    // real state change to report. The component is attached afterwards and the log starts empty.
    w.setStateForcibly("onIdle");
    w.addComponent(new Recorder(&log));
    w.setEnabled(true);
    EXPECT_EQ(log, "");
    w.setEnabled(false);
    // The state change is reported before the disabling, so a component hears widgetDisabled()
    // when the widget is already in its new state. Enabling keeps the same order.
    EXPECT_EQ(log, "onDisable disabled ");
    EXPECT_FALSE(w.isEnabled());
    // A repeated call must add nothing to the log; the comparison below would show a second
    // "disabled" if it did.
    w.setEnabled(false);
    w.setEnabled(true);
    EXPECT_EQ(log, "onDisable disabled onIdle enabled ");
}

// Showing moves an already listed widget to the end of the list, which turns a, b into b, a
// without a duplicate entry. It does not enable the widget, so "onDisable" is entered in place of
// "onIdle".
TEST_F(WidgetTest, ShowOnDisabledWidgetEntersDisableAndMovesToTheEnd) {
    uitest::ProbeWidget* a = uitest::probe(&journal, "a", nullptr, 0, 0, 10, 10);
    uitest::ProbeWidget* b = uitest::probe(&journal, "b", nullptr, 0, 0, 10, 10);
    manager->addWidget(a);
    manager->addWidget(b);
    ASSERT_EQ(manager->getShownWidgets(), (std::vector<UIWidget*>{a, b}));
    a->disable();
    a->show();
    EXPECT_EQ(a->getCurrentStateName(), "onDisable");
    EXPECT_EQ(manager->getShownWidgets(), (std::vector<UIWidget*>{b, a}));
    a->hide();
    EXPECT_EQ(manager->getShownWidgets(), (std::vector<UIWidget*>{b, a})) << "hiding keeps the widget listed";
    // "a" is last in the list but hidden, so the top widget is "b". The list alone does not tell
    // which widget is on top.
    EXPECT_EQ(manager->getTopWidget(), b);
}

// connect() takes ownership of the function even when the slot does not exist, so callers must not
// use or delete the pointer afterwards. A plain UIWidget has no "clicked" slot, and the
// destructor's flag shows that the function was deleted and not leaked.
TEST_F(WidgetTest, ConnectingToAMissingSlotDeletesTheFunction) {
    struct Tracked : TK::IFunction {
        bool* deleted;
        explicit Tracked(bool* d) : deleted(d) {}
        ~Tracked() override { *deleted = true; }
        void call() override {}
    };
    bool deleted = false;
    UIWidget w("w", nullptr);
    w.connect("clicked", new Tracked(&deleted));
    EXPECT_TRUE(deleted);
}

}  // namespace
