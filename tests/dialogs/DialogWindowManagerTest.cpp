// The dialog manager's rules (one pending window, replace requests, deletion) and the window's
// states and listeners, on windows built from the bundled exit question.
#include <map>

#include "DialogTestSupport.h"
#include "dialogs/ConfirmWindow.h"

using namespace dialogtest;

namespace {

// A bundled two-button window that counts its updates in a counter that outlives it.
class CountingWindow : public ConfirmWindow {
public:
    explicit CountingWindow(int* updates) : ConfirmWindow("exit_question_window_ui", "ExitQuestionWindow"), mUpdates(updates) {}
    void update(float dt) override {
        ++*mUpdates;
        ConfirmWindow::update(dt);
    }

private:
    int* mUpdates;
};

// Gives each test three windows A, B and C built from the same description, and a small step
// language to drive them. The names map turns a window pointer reported by the manager back into
// its letter. Once a window is freed, its pointer in these maps is only an address, so
// isRegistered has to be asked before the window is read.
class Manager : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        makeWindows();
    }
    void TearDown() override {
        // The windows go first, while the dialog manager that frees them still exists; the base
        // class resets it.
        dropWindows();
        DialogTest::TearDown();
    }
    void makeWindows() {
        for (char name : std::string("ABC")) {
            updates[name] = 0;
            // A std::map keeps its elements in place, so the address of the counter stays good as
            // other letters are added. dropWindows leaves the counters alone, and a window can
            // therefore count during its last update.
            auto* window = new CountingWindow(&updates[name]);
            windows[name] = window;
            names[window] = name;
        }
    }
    // Hands every live window to the manager, which frees it.
    void dropWindows() {
        // Tests set an entry to null after a window is freed, and a step script can leave the
        // pointer of a window the manager has already freed. Both are passed over here, as is a
        // manager that the test has reset.
        for (auto& [name, window] : windows)
            if (window && mDialogs && mDialogs->isRegistered(window))
                window->markForDeletion();
        // Marking only requests the deletion; this update carries it out, and with zero seconds no
        // animation moves on.
        if (mDialogs)
            mDialogs->updateDialogs(0.0f);
        windows.clear();
        names.clear();
    }
    // Runs a script of steps: "sA" ordinary show of A, "rA" replace request, "hA" hide, "dA" mark for
    // deletion, "e" every window ended at once, "f" frames until every window rests, "1" one frame.
    void run(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step == "f") {
                std::vector<DialogWindow*> live;
                for (auto& [name, window] : windows)
                    if (window && mDialogs->isRegistered(window))
                        live.push_back(window);
                settle(live);
                continue;
            }
            if (step == "1") {
                frame();
                continue;
            }
            if (step == "e") {
                mDialogs->endAll();
                continue;
            }
            // The steps of one letter have to be handled above, because they name no window. An
            // unknown letter makes at() throw, and an unknown action fails the test and leaves run
            // early.
            DialogWindow* window = windows.at(step[1]);
            switch (step[0]) {
            case 's': window->show(false); break;
            case 'r': window->show(true); break;
            case 'h': window->hide(); break;
            case 'd':
                window->markForDeletion();
                break;
            default: FAIL() << step;
            }
        }
    }
    std::string visible() const {
        std::string text;
        // The letters come in the order of the manager's visible list, so "AB" also says that A
        // stands before B.
        for (DialogWindow* window : mDialogs->getVisible())
            text += names.at(window);
        return text;
    }
    std::string pending() const { return mDialogs->getPending() ? std::string(1, names.at(mDialogs->getPending())) : "-"; }
    // States of A, B and C (0 shown, 1 hidden, 2 showing, 3 hiding; "x" freed).
    std::string states() const {
        std::string text;
        // The map is sorted by letter, which fixes the order A, B, C. Registration is checked
        // first, so a freed window gives "x" without being read.
        for (auto& [name, window] : windows)
            text += mDialogs->isRegistered(window) ? std::to_string(window->getState()) : "x";
        return text;
    }

    std::map<char, DialogWindow*> windows;
    std::map<DialogWindow*, char> names;
    std::map<char, int> updates;
};

// Plays each script on fresh windows and compares four readings of the manager. With "sA", "f",
// "rB", "1", A has come to rest as shown, then the request for B makes it hide: A reads 3 and is
// still visible, B reads 1 and is pending, C reads 1, which gives "A", "B" and "311".
TEST_F(Manager, ReplaceAndPendingRules) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        const char* visible;
        const char* pending;
        const char* states;  // A, B, C
        bool busy;
    };
    const Case cases[] = {
        {"two ordinary shows are both visible", {"sA", "sB", "f"}, "AB", "-", "001", true},
        {"a replace request hides the shown window first", {"sA", "f", "rB", "1"}, "A", "B", "311", true},
        {"the requested window shows once the shown one has hidden", {"sA", "f", "rB", "f"}, "B", "-", "101", true},
        {"a replace request with nothing visible shows at once", {"rB", "f"}, "B", "-", "101", true},
        {"of two replace requests only the second shows", {"sA", "f", "rB", "rC", "f"}, "C", "-", "110", true},
        {"a window still showing ignores the hide: the request waits", {"sA", "rB", "f"}, "A", "B", "011", true},
        {"the waiting request shows once that window is hidden", {"sA", "rB", "f", "hA", "f"}, "B", "-", "101", true},
        {"an ordinary show drops the pending window", {"sA", "f", "rB", "sC", "f"}, "C", "-", "110", true},
        {"an ordinary show of a shown window changes nothing", {"sA", "f", "sA", "1"}, "A", "-", "011", true},
        {"hide of a showing window does nothing", {"sA", "hA", "f"}, "A", "-", "011", true},
        {"hide of a hidden window does nothing", {"hA", "f"}, "", "-", "111", false},
        {"a shown window hides and leaves the visible list", {"sA", "f", "hA", "f"}, "", "-", "111", false},
        {"a hiding window shown again keeps its place", {"sA", "sB", "f", "hA", "1", "sA", "f"}, "AB", "-", "001", true},
        {"a visible window marked for deletion goes at the next update", {"sA", "f", "dA", "1"}, "", "-", "x11", false},
        {"a pending window marked for deletion stops counting", {"sA", "f", "rB", "dB", "1"}, "A", "-", "3x1", true},
        {"after the deleted pending window the hide still ends", {"sA", "f", "rB", "dB", "f"}, "", "-", "1x1", false},
        {"ending all ends a shown window", {"sA", "f", "e", "f"}, "", "-", "111", false},
        {"ending all ends a window still showing", {"sA", "1", "e", "f"}, "", "-", "111", false},
        {"ending all ends a hiding window and drops the pending one", {"sA", "f", "rB", "1", "e", "f"}, "", "-", "111", false},
        {"an ended window shows again", {"sA", "sB", "f", "e", "sB", "f"}, "B", "-", "101", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has already made a set of windows, and each case leaves its own behind. Without
        // this they would stay registered, and one still visible or pending would show up in the
        // next case's readings.
        dropWindows();
        makeWindows();
        run(c.steps);
        EXPECT_EQ(visible(), c.visible);
        EXPECT_EQ(pending(), c.pending);
        EXPECT_EQ(states(), c.states);
        // In these cases the manager is busy exactly when its visible list is not empty: a window
        // that is still hiding counts, as in "3x1".
        EXPECT_EQ(mDialogs->isBusy(), c.busy);
    }
}

TEST_F(Manager, TopmostIsTheLastShownWindow) {
    run({"sA", "sB", "f"});
    EXPECT_FALSE(windows['A']->isTopmost());
    EXPECT_TRUE(windows['B']->isTopmost());
    // With B gone from the visible list, A is the last one in it and becomes topmost again without
    // being shown anew.
    run({"hB", "f"});
    EXPECT_TRUE(windows['A']->isTopmost());
}

TEST_F(Manager, AWindowMarkedWhileVisibleGetsOneMoreUpdateAndIsFreed) {
    run({"sA", "f"});
    // The count depends on how many frames the show took, so the checks below compare with this
    // value and not with a fixed number.
    const int before = updates['A'];
    EXPECT_GT(before, 0) << "visible windows are updated every frame";
    EXPECT_EQ(updates['B'], 0) << "hidden windows are not";
    run({"dA"});
    EXPECT_TRUE(mDialogs->isRegistered(windows['A'])) << "dropped only by the next update";
    frame();
    // The frame that drops the window updates it once more before freeing it. The three frames
    // after that must leave the counter where it is.
    EXPECT_EQ(updates['A'], before + 1);
    EXPECT_FALSE(mDialogs->isRegistered(windows['A']));
    frames(3);  // its widget tree goes with it; nothing refers to it any more
    EXPECT_EQ(updates['A'], before + 1);
    windows['A'] = nullptr;
}

// A window whose tree the UI freed behind its back leaves alone a tree made later in the same
// place: it neither hides it nor hands it to the UI to be freed. (Its scene has no show and hide
// markers, so that a window taking the new tree for its own would not touch freed markers first.)
TEST_F(Manager, AWindowWhoseTreeWentLeavesATreeMadeInItsPlaceAlone) {
    ConfirmWindow* window = nullptr;
    {
        // The borrowed scene is needed only while the window is built. When the scope ends, the
        // key leads to its own file again.
        BorrowedFile plainScene("exit_question_window_scene_xml", "social_list_xml");
        window = new ConfirmWindow("exit_question_window_ui", "ExitQuestionWindow");
    }
    ASSERT_NE(window->getScene(), nullptr);
    ASSERT_EQ(window->getScene()->getMarker("hide"), nullptr);
    // If the place was taken, the new tree has the very address the window remembers. Comparing
    // addresses can't tell the two apart, so the window must have learned in some other way that
    // its tree went.
    TK::UIWidget* other = freeTreeAndTakeItsPlace(window->getWidget());
    window->markForDeletion();
    frames(2);
    // The skip comes after the window was marked and the frames have run, so the window is dealt
    // with in both outcomes.
    if (!other)
        GTEST_SKIP() << "no new tree took the freed place";
    EXPECT_TRUE(leftAloneThenFreed(other));
}

TEST_F(Manager, ListenersAreToldInOrderAndReadTheResult) {
    // Both listeners live on the stack and are destroyed before TearDown frees the windows, which
    // relies on a destroyed listener leaving the lists it is in.
    RecordingListener first(&journal, "first"), second(&journal, "second");
    DialogWindow* a = windows['A'];
    a->addListener(&first);
    a->addListener(&second);
    a->addListener(&first);  // no duplicates
    a->show(false);
    EXPECT_TRUE(journal.empty()) << "told only when the show marker has ended";
    settle({a});
    a->setResult(2);
    a->hide();
    settle({a});
    // One entry per listener and event, in the order of registration: the second addListener of
    // "first" neither adds a call nor moves it behind "second".
    EXPECT_EQ(journal, (std::vector<std::string>{"first shown window", "second shown window",
                                                 "first hidden window result 2", "second hidden window result 2"}));
    a->removeListener(&first);
    journal.clear();
    run({"sA", "f", "hA", "f"});
    EXPECT_EQ(journal, (std::vector<std::string>{"second shown window", "second hidden window result 2"}))
        << "the result stays from the last time";
}

// Windows ended together (their screen is built anew) tell no listener: nothing acts on an answer
// they were not given.
TEST_F(Manager, EndedWindowsTellNoListener) {
    RecordingListener listener(&journal, "listener");
    for (char name : std::string("AB"))
        windows[name]->addListener(&listener);
    run({"sA", "f"});
    journal.clear();
    // A is ended while shown and B while still showing, so both ways out are covered. Neither a
    // shown notice for B nor a hidden one for either may appear.
    run({"sB", "e", "f"});
    EXPECT_TRUE(journal.empty()) << ::testing::PrintToString(journal);
    EXPECT_EQ(states(), "111");
}

TEST_F(Manager, ListenerListChangesDuringANotification) {
    DialogWindow* a = windows['A'];
    RecordingListener late(&journal, "late");
    auto* doomed = new RecordingListener(&journal, "doomed");
    RecordingListener first(&journal, "first");
    first.onShown = [&](DialogWindow* w) {
        w->addListener(&late);  // added during the call: not told this time
        delete doomed;          // destroyed during the call: leaves the list, never told
        doomed = nullptr;
    };
    a->addListener(&first);
    // It is registered right after "first", so it would be the next one told at the moment "first"
    // deletes it. A notification that walked a list saved beforehand would call a destroyed
    // listener.
    a->addListener(doomed);
    run({"sA", "f", "hA", "f"});
    EXPECT_EQ(journal, (std::vector<std::string>{"first shown window", "first hidden window result 0",
                                                 "late hidden window result 0"}));
}

TEST_F(Manager, AListenerDestroyedWhileItsWindowShows) {
    DialogWindow* a = windows['A'];
    auto* listener = new RecordingListener(&journal);
    a->addListener(listener);
    a->show(false);
    // Two frames bring the window into its show animation but not to its end, so the listener goes
    // while a notice is still due.
    frames(2);
    ASSERT_EQ(a->getState(), DialogWindow::SHOWING);
    delete listener;
    // The pointer serves only as an address to look for, since the listener itself is already
    // destroyed.
    EXPECT_FALSE(a->hasListener(listener));
    settle({a});
    a->hide();
    settle({a});
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(a->getState(), DialogWindow::HIDDEN);
}

TEST_F(Manager, AWindowFreedByAListenerTellsNoOneElse) {
    DialogWindow* a = windows['A'];
    RecordingListener owner(&journal, "owner"), other(&journal, "other");
    // RecordingListener writes its journal line, which reads the window's result, before it calls
    // onHidden; the window can therefore be deleted here. settle survives this because it asks
    // isRegistered before it reads a state.
    owner.onHidden = [&](DialogWindow* w) { delete w; };
    a->addListener(&owner);
    a->addListener(&other);
    run({"sA", "f", "hA", "f"});
    windows['A'] = nullptr;
    EXPECT_EQ(journal, (std::vector<std::string>{"owner shown window", "other shown window",
                                                 "owner hidden window result 0"}));
    EXPECT_EQ(visible(), "");
    EXPECT_FALSE(mDialogs->isBusy());
}

TEST_F(Manager, ButtonsTakeClicksOnlyWhileShown) {
    DialogWindow* a = windows['A'];
    TK::UIWidget* accept = a->getWidget()->findChild("btnAccept");
    // The accept button sets the result to 0, which is also what an untouched window reports.
    // Starting from 5 makes it visible whether a click got through.
    a->setResult(5);
    a->show(false);
    frame();
    EXPECT_FALSE(accept->isEnabled());
    // One frame has run and click runs four more, so the show animation has to last longer than
    // that for this to meet a window that is still showing.
    click(a, "btnAccept");  // still showing
    EXPECT_EQ(a->getResult(), 5);
    settle({a});
    EXPECT_TRUE(accept->isEnabled());
    click(a, "btnAccept");
    EXPECT_EQ(a->getResult(), 0);
    EXPECT_EQ(a->getState(), DialogWindow::HIDING);
    EXPECT_FALSE(accept->isEnabled());
    settle({a});
    EXPECT_FALSE(a->getWidget()->isShown());
}

TEST_F(Manager, WindowsLeftWhenTheManagerGoesHearNothingFromIt) {
    // B is marked but no update follows, so it is still alive when the manager goes, and the
    // manager has to free it itself.
    run({"sA", "sB", "f", "dB"});
    DialogWindow* a = windows['A'];
    mDialogs.reset();  // frees B, forgets A
    windows['B'] = nullptr;
    a->hide();
    // Without a manager, settle skips the registration check and reads the state directly, which
    // is fine for A because the test still holds it.
    settle({a});
    EXPECT_EQ(a->getState(), DialogWindow::HIDDEN);
    // No manager is left to free A and C, so the test deletes them, before TearDown closes the UI
    // their trees belong to. The null entries make dropWindows pass over them.
    delete a;
    windows['A'] = nullptr;
    delete windows['C'];
    windows['C'] = nullptr;
}

}  // namespace
