// The one rule of the widgets that take a press of the left button (button, check box, list view,
// text edit): a widget owns a press only when the press landed on it, and acts on the release only
// while it holds that press and no modal window covers it. Driven by scripted mouse input.
#include "WidgetLua.h"
#include "WidgetsTestSupport.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UIListView.h"

using namespace widgetstest;

namespace {

enum class Kind { Button, CheckBox, ListView, TextEdit };
// How the press goes: the widget's own, released over it; its own, covered by a modal window
// before the release; one that a window above took, held over the widget once that window went;
// one something ahead of the UI spent at its press, or later while the widget held it; its own,
// cut short by the focus going with the button down.
enum class Way {
    Own,
    CoveredBeforeTheRelease,
    TakenByAWindowAbove,
    SpentAtThePress,
    SpentWhileHeld,
    TheFocusWent
};

class PressRule : public WidgetTest {
protected:
    // The widget "it" over (110, 110), in a tree of its own.
    TK::UIWidget* build(Kind kind) {
        std::string lua;
        switch (kind) {
        case Kind::Button:
            lua = "{ id = \"it\", class = \"UIButton\", position = {100, 100}, customClientRect = {0, 0, 40, 20}, ";
            break;
        case Kind::CheckBox:
            lua = "{ id = \"it\", class = \"UICheckBox\", position = {100, 100}, customClientRect = {0, 0, 20, 20}, ";
            break;
        case Kind::ListView:
            lua = "{ id = \"it\", class = \"UIListView\", position = {100, 100}, size = {40, 20}, lineHeight = 20, "
                  "childs = { { id = \"childScrollArea\", class = \"UIScrollArea\", " +
                  states("childScrollArea") + ", childs = { { id = \"line0\", class = \"UIWidget\", "
                  "customClientRect = {0, 0, 40, 20}, " + states("line0") + " } } } }, ";
            break;
        case Kind::TextEdit:
            // Three 10 x 20 glyphs centred on (110, 110).
            addBlockFont();
            lua = "{ id = \"it\", class = \"UITextEdit\", position = {110, 110}, font = \"block_fnt\", "
                  "color = {255, 255, 255, 255}, maxLength = 3, ";
            break;
        }
        load(root(lua + states("it") + " }"));
        TK::UIWidget* widget = ui().getTopLevelWidgets()[0]->findChild("it");
        if (auto* button = dynamic_cast<TK::UIButton*>(widget))
            button->connect("clicked", new Call([this] { ++clicks; }));
        frame();
        return widget;
    }
    // What the release did: a click, a toggle, a line selected. A text edit does nothing with it.
    bool acted(Kind kind, TK::UIWidget* widget) const {
        switch (kind) {
        case Kind::Button: return clicks > 0;
        case Kind::CheckBox: return static_cast<TK::UICheckBox*>(widget)->isChecked();
        case Kind::ListView: return static_cast<TK::UIListView*>(widget)->getSelectedIndex() >= 0;
        case Kind::TextEdit: return false;
        }
        return false;
    }
    // Plays the press; true when the widget held the capture while the button was down.
    bool play(Way way, TK::UIWidget* widget) {
        bool held = false;
        if (way == Way::TakenByAWindowAbove) {
            holdAPressAWindowAboveTook();
            held = ui().getCapturedWidget() == widget;
        } else {
            move(110, 110);
            frame();
            press();
            if (way == Way::SpentAtThePress)
                frameSpendingThePress();
            frames(2);
            held = ui().getCapturedWidget() == widget;
            if (way == Way::CoveredBeforeTheRelease) {
                EXPECT_NE(loadWindow("dialog", true), nullptr);
                frames(2);
            }
            if (way == Way::SpentWhileHeld) {
                frameSpendingThePress();
                frames(2);
            }
            if (way == Way::TheFocusWent) {
                windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                frames(2);
                windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            }
        }
        release();
        frames(2);
        return held;
    }
    void clearTrees() {
        while (!ui().getTopLevelWidgets().empty())
            ui().destroyWidget(ui().getTopLevelWidgets()[0]);
        move(5, 5);
        frames(2);
    }

    int clicks = 0;
};

TEST_F(PressRule, EveryWidgetActsOnlyOnAReachablePressOfItsOwn) {
    const struct {
        Kind kind;
        const char* name;
    } kinds[] = {
        {Kind::Button, "button"},
        {Kind::CheckBox, "check box"},
        {Kind::ListView, "list view"},
        {Kind::TextEdit, "text edit"},
    };
    const struct {
        Way way;
        const char* name;
        bool holds;  // the widget holds the press while the button is down
        bool acts;   // the release acts (a text edit never acts on one)
    } ways[] = {
        {Way::Own, "its own press", true, true},
        {Way::CoveredBeforeTheRelease, "covered before the release", true, false},
        {Way::TakenByAWindowAbove, "a press a window above took", false, false},
        {Way::SpentAtThePress, "spent before the widget saw it", false, false},
        {Way::SpentWhileHeld, "spent while the widget held it", true, false},
        {Way::TheFocusWent, "cut short by the focus going", true, false},
    };
    for (const auto& kind : kinds)
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(kind.name) + ", " + way.name);
            clicks = 0;
            TK::UIWidget* widget = build(kind.kind);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(play(way.way, widget), way.holds);
            EXPECT_EQ(acted(kind.kind, widget), way.acts && kind.kind != Kind::TextEdit);
            EXPECT_EQ(ui().getCapturedWidget(), nullptr) << "the release lets go of the press";
            if (way.way >= Way::SpentAtThePress && kind.kind != Kind::TextEdit) {
                // Whatever became of that press, the next one is the widget's own.
                play(Way::Own, widget);
                EXPECT_TRUE(acted(kind.kind, widget)) << "the next press acts";
            }
            clearTrees();
        }
}

}  // namespace
