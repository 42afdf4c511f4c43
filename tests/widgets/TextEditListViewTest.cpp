// Text edits typed into with real key events (SDL scancodes through the input manager's
// virtual-key layer), and list views selected with the mouse.
#include "Sprite.h"
#include "WidgetLua.h"
#include "WidgetsTestSupport.h"
#include "ui/Signal.h"
#include "ui/UILabel.h"
#include "ui/UIListView.h"
#include "ui/UIScrollArea.h"
#include "ui/UITextEdit.h"

using namespace widgetstest;

namespace {

// Each build gives a root with one edit in a font of uniform 10 x 20 glyphs, so positions and
// sizes in the tests can be worked out by hand.
class TextEdits : public WidgetTest {
protected:
    // Finds the edit in the first top-level widget, so it counts on no earlier tree still standing
    // there. The result is null if the id or the class does not match. One frame runs before the
    // edit is handed back, so the tests start from an updated field.
    TK::UITextEdit* build(bool filter, int maxLength = 3) {
        addBlockFont();
        load(root("{ id = \"edit\", class = \"UITextEdit\", position = {100, 100}, font = \"block_fnt\", "
                  "color = {255, 255, 255, 255}, maxLength = " + std::to_string(maxLength) +
                  ", filterSpecialCharacters = " + (filter ? "1" : "0") + ", " + states("edit") + " }"));
        auto* edit = dynamic_cast<TK::UITextEdit*>(ui().getTopLevelWidgets()[0]->findChild("edit"));
        frame();
        return edit;
    }
    void type(const std::vector<const char*>& keys) {
        for (const char* name : keys) {
            key(name);
            // A key goes down at one frame and up at the next. Two frames therefore finish each
            // key before the next one, and "Left", "Left" counts as two presses.
            frames(2);
        }
    }
    // Cuts each UTF-16 unit to one char, which keeps the text intact only for ASCII, all that
    // these tests type.
    static std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
};

TEST_F(TextEdits, KeySequencesEditTheCaption) {
    struct Case {
        const char* name;
        bool filter;
        std::vector<const char*> keys;
        const char* text;
        uint32_t caret;
    };
    // The limit is 3 here, so "D" is dropped in the first case. In the second, "A", "B" leave the
    // caret at 2, two "Left" bring it to 0, and "C" goes in there: "cab" with the caret at 1.
    const Case cases[] = {
        {"letters up to the limit", false, {"A", "B", "C", "D"}, "abc", 3},
        {"insertion at the caret", false, {"A", "B", "Left", "Left", "C"}, "cab", 1},
        {"backspace at the start", false, {"A", "Left", "Backspace"}, "a", 0},
        {"backspace before the caret", false, {"A", "B", "Backspace"}, "a", 1},
        {"delete at the end", false, {"A", "Delete"}, "a", 1},
        {"delete at the caret", false, {"A", "B", "Left", "Left", "Delete"}, "b", 0},
        {"left stops at 0, right at the end", false, {"Left", "A", "Right", "Right"}, "a", 1},
        {"space and keypad 0 type nothing, keypad 1 does", false, {"Space", "Keypad 0", "Keypad 1"}, "1", 1},
        {"period refused by the filter", true, {"."}, "", 0},
        {"period typed without the filter", false, {"."}, ".", 1},
        {"a key without a character types nothing", false, {"F1", "F5"}, "", 0},
        {"digits pass the filter", true, {"7", "X"}, "7x", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TK::UITextEdit* edit = build(c.filter);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(edit->getCaption(), nullptr);
        type(c.keys);
        EXPECT_EQ(narrow(edit->getCaption()->getText()), c.text);
        EXPECT_EQ(edit->getCaretPos(), c.caret);
        // Clears the way for the next case, whose build looks at top-level widget 0 again.
        ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    }
}

TEST_F(TextEdits, TypingAfterTheTextWasShortenedFromOutsideAppends) {
    TK::UITextEdit* edit = build(false);
    type({"A", "B", "C"});
    // The caret stood at 3 after "abc", but the new text has length 1. The next letter must land
    // at 1, giving "zd" and caret 2, not at the old place.
    edit->getCaption()->setText(std::u16string(u"z"));
    type({"D"});
    EXPECT_EQ(narrow(edit->getCaption()->getText()), "zd");
    EXPECT_EQ(edit->getCaretPos(), 2u);
}

TEST_F(TextEdits, ReturnPostsTextEnteredOncePerPressAfterRouting) {
    TK::UITextEdit* edit = build(false);
    std::vector<std::string> seen;
    // The caption is read when the signal arrives, so each entry holds the text as it was at that
    // moment.
    edit->connect("textEntered", new Call([&] { seen.push_back(narrow(edit->getCaption()->getText())); }));
    type({"A", "Return"});
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
    // Idle frames after the press show that one Return does not post again later.
    frames(5);
    EXPECT_EQ(seen.size(), 1u);
    // Return leaves the text in the field, so "B" is added to "a" and the second entry is "ab".
    type({"B", "Return"});
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab"}));
}

TEST_F(TextEdits, TheFieldSizesItselfAroundItsCaption) {
    TK::UITextEdit* edit = build(false, 8);
    // Eight 10-pixel glyphs by the 20-pixel glyph height, centred on the place given.
    EXPECT_FLOAT_EQ(edit->getPosition().x, 100.0f - 40.0f);
    EXPECT_FLOAT_EQ(edit->getPosition().y, 100.0f - 10.0f);
    // The caption stays at the given place; only the field's corner moves, by half its size.
    EXPECT_FLOAT_EQ(edit->getCaption()->getAbsolutePosition().x, 100.0f);
    EXPECT_FLOAT_EQ(edit->getCaption()->getAbsolutePosition().y, 100.0f);
    // The caret blinks: hidden for half a second, shown for the next half.
    const float start = edit->getCaretTimer();
    // 15 frames of 1/60 s make 0.25 s, yet the timer gains 0.5: it runs at two units a second, so
    // a half-second phase is one unit.
    frames(15);
    EXPECT_NEAR(edit->getCaretTimer() - start, 0.5f, 1e-3f);
}

// The list's corner is at (40, 40) and its three 32-pixel lines fill its height of 96 exactly.
// Line i covers y from 40 + 32 * i up to 72 + 32 * i on the screen.
class ListViews : public WidgetTest {
protected:
    // With selection false the list names no selection sprite, which is the case the last test
    // needs; the lines are the same either way.
    TK::UIListView* build(bool selection) {
        addAtlas();
        addFile("test_sprites", "/sprites/test_sprites.lua",
                "sel = { Image0 = \"test_atlas\", SrcRect0 = {0, 0, 32, 16}, Size = {60, 20} }\n");
        std::string lines;
        for (int i = 0; i < 3; ++i)
            lines += "{ id = \"line" + std::to_string(i) + "\", class = \"UISprite\", position = {0, " +
                     std::to_string(i * 32) + "}, size = {100, 32}, " + states("line" + std::to_string(i)) + " },";
        load(root(std::string("{ id = \"list\", class = \"UIListView\", position = {40, 40}, size = {100, 96}, "
                              "lineHeight = 32, ") +
                  (selection ? "selectionImagename = \"test_sprites\", selectionTablename = \"sel\", " : "") +
                  states("list") + ", childs = { { id = \"childScrollArea\", class = \"UIScrollArea\", " +
                  states("childScrollArea") + ", childs = { " + lines + " } } } }"));
        auto* list = dynamic_cast<TK::UIListView*>(ui().getTopLevelWidgets()[0]->findChild("list"));
        frame();
        return list;
    }
    // The move gets a frame of its own so that the pointer is already over the target when the
    // button goes down. The release is followed by a frame because scripted input takes effect
    // only then.
    void clickAt(int x, int y) {
        move(x, y);
        frame();
        press();
        frames(2);
        release();
        frame();
    }
};

TEST_F(ListViews, AReleaseOverALineSelectsItAndPlacesTheSelection) {
    TK::UIListView* list = build(true);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getScrollArea(), nullptr);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    clickAt(60, 40 + 2 * 32 + 10);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    // The release must also give up the mouse capture, or later clicks would still go to the old
    // widget.
    EXPECT_EQ(ui().getCapturedWidget(), nullptr);
    frame();
    ASSERT_NE(list->getSelectionSprite(), nullptr);
    // Centred in the 100-wide view and in the 32-high line.
    EXPECT_FLOAT_EQ(list->getSelectionSprite()->getPosition().x, 40.0f + 50.0f - 30.0f);
    EXPECT_FLOAT_EQ(list->getSelectionSprite()->getPosition().y, 40.0f + 64.0f + 16.0f - 10.0f);
    clickAt(60, 45);
    EXPECT_EQ(list->getSelectedIndex(), 0);
    // A selection beyond the lines comes back to the last one.
    list->setSelectedIndex(7);
    // Index 7 is checked after an update: with three lines, the last valid index is 2.
    frame();
    EXPECT_EQ(list->getSelectedIndex(), 2);
    // Outside every line the selection stays.
    clickAt(300, 200);
    EXPECT_EQ(list->getSelectedIndex(), 2);
}

TEST_F(ListViews, WithoutASelectionSpriteTheIndexIsLeftAlone) {
    TK::UIListView* list = build(false);
    // The same 7 that goes back to 2 with a selection sprite must survive the updates here.
    list->setSelectedIndex(7);
    frames(2);
    EXPECT_EQ(list->getSelectedIndex(), 7);
    EXPECT_EQ(list->getScrollArea()->getViewSize().y, 96.0f);
}

}  // namespace
