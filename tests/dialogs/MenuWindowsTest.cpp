// The volume bars, the in-game and map menus, the options and the held reset question on the
// bundled content and the real device: bars dragged frame by frame with the real pointer, the
// volumes reaching the profile and the sound groups, kept or put back, saved and read again.
#include "Application.h"
#include "GameEntry.h"
#include "ShopDialogTest.h"
#include "WindowInfo.h"
#include "animationeditor/markers/Marker.h"
#include "dialogs/AuthorsWindow.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/IngameMenuWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "dialogs/OptionsWindow.h"
#include "dialogs/ResetQuestionWindow.h"
#include "dialogs/ScrollBar.h"
#include "tutorial/TutorialList.h"
#include "ui/UICheckBox.h"

using namespace dialogtest;

namespace {

// Adds the bars' geometry to the pointer helpers of ShopDialogTest. A bar is taken as a horizontal
// track 300 pixels long that begins at its root's world position, so a value of 0.8 puts the thumb
// at x 240. The tests hold sound group 0 against the effects volume and groups 1 and 2 against the
// music volume.
class MenuWindows : public ShopDialogTest {
protected:
    // The screen point at share of the bar's track (0 first end, 1 last end), on its axis line.
    static std::pair<int, int> barPoint(ScrollBar& bar, float share) {
        // The cast to int drops a fraction of a pixel, less than 1/300 of the track, which is why
        // values set with the pointer are compared within 0.01 and not exactly.
        const TK::Vector2<float> origin = bar.getRoot()->getWorldPosition();
        return {int(origin.x + 300.0f * share), int(origin.y)};
    }
    // Drags the bar from its first end to share, frame by frame, and lets go.
    void dragBar(ScrollBar& bar, float share) {
        // The press itself sets the bar to 0, then the pointer passes the half-way point to the
        // target. For a bar beginning at x = 100 and a share of 0.25 it visits 100, 137 and 175,
        // and drag() lets go at 175.
        const auto [x, y] = barPoint(bar, 0.0f);
        const auto [tx, ty] = barPoint(bar, share);
        drag(x, y, {{(x + tx) / 2, y}, {tx, ty}});
    }
    float groupVolume(int group) { return sound->getGroupVolume(group); }
    static float thumbX(ScrollBar& bar) { return bar.getThumb()->getPosition().x; }
};

// ---- the bar

TEST(ScrollBarValue, IsTheShareOfTheTrackClampedToZeroAndOne) {
    struct Case {
        float p, first, last, value;
    };
    // The value is how far p lies past first, over the track's length: 60 on 20..220 gives 40 /
    // 200 = 0.2. A track of no length gives 0 even with p beyond it, and so does a NaN pointer. A
    // length of 1e-30 is still a length, so its huge quotient is cut to 1.
    const Case cases[] = {
        {150, 0, 300, 0.5f},  {0, 0, 300, 0.0f},    {300, 0, 300, 1.0f},     {-40, 0, 300, 0.0f},
        {420, 0, 300, 1.0f},  {60, 20, 220, 0.2f},  {450, 300, 0, 0.5f},     {10, 5, 5, 0.0f},
        {5, 5, 5, 0.0f},      {-1e30f, 0, 1, 0.0f}, {std::nanf(""), 0, 300, 0.0f}, {1, 0, 1e-30f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ScrollBar::valueAt(c.p, c.first, c.last), c.value) << c.p << " on " << c.first << ".." << c.last;
}

// Builds the smallest bar by hand, without any content file, so the expected places follow from
// the key frames set here: the thumb's x runs from 0 to 200 while the value runs from 0 to 1.
TEST(ScrollBarNodes, ABarWithoutThumbTakesThumbOneAndShowsTheValueOnItsThumbs) {
    AE::ISceneNode root;
    root.setName("bar");
    // Two equal keys: the root stands still over the same 24 frames in which the thumb travels.
    for (uint32_t frame : {0u, 24u})
        root.setKeyFrame(0, 0, 0, 0, 1, 1, TK::Color(255, 255, 255, 255), {}, {}, frame);
    auto* thumb = new AE::ISceneNode();
    thumb->setName("#thumb1");
    root.addChild(thumb, true);
    thumb->setKeyFrame(0, 0, 0, 0, 1, 1, TK::Color(255, 255, 255, 255), {}, {}, 0);
    thumb->setKeyFrame(200, 0, 0, 0, 1, 1, TK::Color(255, 255, 255, 255), {}, {}, 24);
    // The segment puts the thumb under the "#thumbs" marker for frames 0 to 24, the span over
    // which the value is spread: 0.25 falls on frame 6, where x is 50.
    auto* marker = new AE::Marker("#thumbs");
    marker->addSegment(thumb, 0, 24, false, false);
    root.addMarker(marker);
    root.stop(true);

    // The root holds nothing but the thumb, so there is no track to measure: the bar must fall
    // back to a horizontal one of length 1.
    ScrollBar bar(&root);
    EXPECT_EQ(bar.getThumb(), thumb);
    EXPECT_FALSE(bar.isVertical());
    EXPECT_FLOAT_EQ(bar.getLength(), 1.0f);
    // The last two values lie outside 0..1 and must leave the thumb at the nearer end, 200 for 1.7
    // and 0 for -2.
    const std::pair<float, float> cases[] = {{0.25f, 50.0f}, {1.0f, 200.0f}, {0.0f, 0.0f}, {1.7f, 200.0f}, {-2.0f, 0.0f}};
    for (const auto& [value, x] : cases) {
        bar.setValue(value);
        EXPECT_NEAR(thumb->getPosition().x, x, 0.01f) << value;
    }
    // A bar on nothing never moves and never fails.
    ScrollBar none(nullptr);
    none.setActive(true);
    none.setValue(0.5f);
    none.update(0.1f);
    EXPECT_FLOAT_EQ(none.getValue(), 0.5f);
}

// ---- the menus

TEST_F(MenuWindows, EveryMenuBuildsWithItsBarsAndButtons) {
    struct Case {
        const char* what;
        // A factory and not a ready window, so that a menu is built inside the loop, after the log
        // was cleared and the one before it was deleted.
        std::function<DialogWindow*()> make;
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        {"in-game", [] { return new IngameMenuWindow(); }, {"btnAccept", "btnClose", "btnMap", "btnHelp"}},
        {"map", [] { return new MapMenuWindow(); }, {"btnAccept", "btnClose", "btnMainMenu", "btnHelp", "btnAuthors"}},
        {"options", [] { return new OptionsWindow(); },
         {"btnReset", "btnAccept", "btnClose", "btnAuthors", "checkFullScreen", "checkGameCursor"}},
        {"reset", [] { return new ResetQuestionWindow(); }, {"btnReject"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the window is made, so an "ERROR:" line counted below comes from building
        // this menu.
        lines->clear();
        DialogWindow* window = c.make();
        EXPECT_EQ(lines->count("ERROR:"), 0) << (lines->lines().empty() ? "" : lines->lines().front());
        for (const char* button : c.buttons)
            EXPECT_NE(window->getWidget()->findChild(button), nullptr) << button;
        // Wrapped in std::string because comparing two const char* would compare addresses, not
        // text. The reset question is left out as it is not expected to have volume bars.
        if (c.what != std::string("reset")) {
            for (const char* bar : {"#soundBar", "#musicBar"}) {
                // A second bar laid over the menu's own node, just to see that the content gives
                // it a thumb and a track. The ASSERT ends the test at the first bar without a
                // thumb.
                ScrollBar probe(window->getScene()->findNode(bar));
                ASSERT_NE(probe.getThumb(), nullptr) << bar;
                EXPECT_GT(probe.getLength(), 0.0f) << bar;
            }
        }
        // Marking does not delete at once; the frame that follows does. Without it the next menu
        // would be built beside this one and the list checked at the end would not be empty.
        window->markForDeletion();
        frame();
    }
    EXPECT_TRUE(mDialogs->getWindows().empty()) << "the menus' own windows go with them";
}

TEST_F(MenuWindows, DraggingABarFrameByFrameSetsTheVolumeAndTheSoundGroups) {
    auto* menu = new MapMenuWindow();
    // Set after the menu was built but before it opens: the thumbs can stand at 240 (0.8 of 300)
    // and 180 (0.6 of 300) only if the bars read the profile at opening.
    profile->setSoundVolume(0.8f);
    profile->setMusicVolume(0.6f);
    menu->open();
    settle({menu});
    ScrollBar& soundBar = menu->getBars().getSoundBar();
    EXPECT_NEAR(thumbX(soundBar), 240.0f, 0.5f) << "the bar shows the volume at opening";
    EXPECT_NEAR(thumbX(menu->getBars().getMusicBar()), 180.0f, 0.5f);

    const auto [x0, y] = barPoint(soundBar, 0.0f);
    // A press on the track takes effect without any drag: 150 of 300 pixels sets 0.5 in the same
    // frame.
    press(x0 + 150, y);
    EXPECT_NEAR(profile->getEffectsVolume(), 0.5f, 0.01f);
    // Offsets in pixels from the first end, taken while the button stays down. -15 and 315 run
    // past the ends and must hold the value at 0 and 1, and the step to 30 shows that the bar
    // picks the pointer up again afterwards: 30 / 300 = 0.1.
    const struct {
        int dx;
        float value;
    } way[] = {{75, 0.25f}, {-15, 0.0f}, {300, 1.0f}, {315, 1.0f}, {30, 0.1f}};
    for (const auto& step : way) {
        SCOPED_TRACE(step.dx);
        moveTo(x0 + step.dx, y);
        EXPECT_NEAR(profile->getEffectsVolume(), step.value, 0.01f);
        EXPECT_NEAR(groupVolume(0), step.value, 0.01f);
        EXPECT_NEAR(thumbX(soundBar), 300.0f * step.value, 0.5f);
    }
    release(x0 + 30, y);
    // Moving without the button, or pressing beside the bar, changes nothing.
    moveTo(x0 + 200, y);
    press(x0 + 200, y + 30);
    release(x0 + 200, y + 30);
    EXPECT_NEAR(profile->getEffectsVolume(), 0.1f, 0.01f);
    EXPECT_NEAR(profile->getMusicVolume(), 0.6f, 0.001f) << "the other bar did not move";
    // Both music groups must still have the volume set before opening, although group 0 has
    // followed every step of the drag.
    EXPECT_NEAR(groupVolume(1), 0.6f, 0.001f);
    EXPECT_NEAR(groupVolume(2), 0.6f, 0.001f);
    menu->markForDeletion();
}

// One menu is opened three times and both bars are dragged to the same places each time, so the
// button alone decides what remains. A listener's journal gives the result the window hid with.
TEST_F(MenuWindows, CloseRestoresTheVolumesAndAcceptKeepsAndSavesThem) {
    profile->setSoundVolume(0.8f);
    profile->setMusicVolume(0.7f);
    auto* menu = new MapMenuWindow();
    RecordingListener map(&journal, "map");
    menu->addListener(&map);
    struct Case {
        const char* button;
        int result;
        float sound, music;  // after the button
    };
    // The order matters: each round starts from the volumes the round before left. The two buttons
    // that put 0.8 and 0.7 back come first; btnAccept changes them for good and has to be last, as
    // its values are then looked for in the save file.
    const Case cases[] = {
        {"btnClose", 1, 0.8f, 0.7f},
        {"btnMainMenu", 0, 0.8f, 0.7f},
        {"btnAccept", 1, 0.25f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        menu->open();
        settle({menu});
        dragBar(menu->getBars().getSoundBar(), 0.25f);
        dragBar(menu->getBars().getMusicBar(), 0.5f);
        // The volumes are already live before a button is pressed, so what follows tests a real
        // restoring and not a change that was merely never applied.
        EXPECT_NEAR(profile->getEffectsVolume(), 0.25f, 0.01f);
        EXPECT_NEAR(groupVolume(1), 0.5f, 0.01f);
        click(menu, c.button);
        settle({menu});
        EXPECT_EQ(journal.back(), "map hidden window result " + std::to_string(c.result));
        EXPECT_NEAR(profile->getEffectsVolume(), c.sound, 0.01f);
        EXPECT_NEAR(profile->getMusicVolume(), c.music, 0.01f);
        EXPECT_NEAR(groupVolume(0), c.sound, 0.01f);
        EXPECT_NEAR(groupVolume(1), c.music, 0.01f);
        EXPECT_NEAR(groupVolume(2), c.music, 0.01f);
    }
    // The accepted volumes were saved with the profile.
    const float sound = profile->getEffectsVolume(), music = profile->getMusicVolume();
    // Clears the profile in memory, so that the volumes read after loadProfile() come from the
    // file and not from what the drag left behind.
    profile->reset();
    ASSERT_TRUE(properties->loadProfile(profile->getId()));
    EXPECT_FLOAT_EQ(properties->getProfile()->getEffectsVolume(), sound);
    EXPECT_FLOAT_EQ(properties->getProfile()->getMusicVolume(), music);
    // The listener lives on this function's stack while the menu is deleted in a later frame, so
    // it has to be taken off first or the menu would keep a dangling pointer.
    menu->removeListener(&map);
    menu->markForDeletion();
}

TEST_F(MenuWindows, TheMapMenuOpensHelpAndAuthorsAboveItself) {
    auto* menu = new MapMenuWindow();
    menu->open();
    settle({menu});
    click(menu, "btnHelp");
    settle({menu->getHelpWindow()});
    EXPECT_EQ(menu->getHelpWindow()->getState(), DialogWindow::SHOWN);
    EXPECT_TRUE(menu->getHelpWindow()->isTopmost());
    // Help is closed and has come to rest before the next button is clicked, so the click on
    // "Authors" reaches the menu and not the window above it.
    click(menu->getHelpWindow(), "btnClose");
    settle({menu->getHelpWindow()});
    click(menu, "btnAuthors");
    settle({menu->getAuthorsWindow()});
    EXPECT_EQ(menu->getAuthorsWindow()->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(menu->getState(), DialogWindow::SHOWN);
    menu->markForDeletion();
    frame();
    EXPECT_TRUE(mDialogs->getWindows().empty());
}

// The map menu's row of buttons stands on one line: read back from the frame, the face of
// "Main menu" begins on the same pixel row as those of "Help" and "Authors", when the menu opens
// and after "Help" and "Authors" have opened their windows above it (each pressed, then covered).
TEST_F(MenuWindows, TheMapMenusRowOfButtonsIsDrawnOnOneLine) {
    auto* menu = new MapMenuWindow();
    menu->open();
    settle({menu});
    // The first row, going down a column of the face's left part (clear of the caption), whose
    // colour leaves the panel's above it.
    const auto drawnTop = [&](const testsupport::Image& image, const std::string& name) {
        TK::UIWidget* button = menu->getWidget()->findChild(name);
        EXPECT_NE(button, nullptr) << name;
        if (!button)
            return -1;
        // The widget's offset is taken off, so the scan of all three buttons starts from their
        // unshifted places.
        const TK::Vector2<float> at = button->getAbsolutePosition() - button->getOffset();
        const int x = int(at.x) + 12;
        const int above = int(at.y) - 16;
        const uint8_t* panel = image.at(x, above);
        // Goes through 40 rows, from 16 above the button's place to 23 below it. The first row is
        // the panel sample itself and differs from it by 0.
        for (int y = above; y < int(at.y) + 24; ++y) {
            const uint8_t* p = image.at(x, y);
            // Sums the differences of red, green and blue; alpha is ignored. Differences of 25, 20
            // and 15 make 60 and still count as panel, one more is the face. The bytes are
            // promoted to int, so a darker pixel does not wrap round.
            if (std::abs(p[0] - panel[0]) + std::abs(p[1] - panel[1]) + std::abs(p[2] - panel[2]) > 60)
                return y;
        }
        return -1;
    };
    const auto expectOneLine = [&](const std::string& when) {
        SCOPED_TRACE(when);
        frames(20);  // the faces have faded in
        const testsupport::Image image = drawFrame();
        const int help = drawnTop(image, "btnHelp");
        // Without this check three buttons that were not drawn would all give -1 and pass as being
        // on one line. In a lambda the ASSERT leaves just the lambda, not the test.
        ASSERT_GT(help, 0) << "no face drawn under \"Help\"";
        EXPECT_EQ(drawnTop(image, "btnAuthors"), help);
        EXPECT_EQ(drawnTop(image, "btnMainMenu"), help);
        // Keeps the frame as a picture when something has failed, since the row numbers alone
        // hardly show what was drawn.
        if (HasFailure())
            testsupport::writePng(image, testsupport::currentTestName());
    };
    expectOneLine("opened");
    // The element type is spelled out because the two windows are of different classes and the
    // list needs their common base.
    for (DialogWindow* above : std::initializer_list<DialogWindow*>{menu->getHelpWindow(), menu->getAuthorsWindow()}) {
        click(menu, above == menu->getHelpWindow() ? "btnHelp" : "btnAuthors");
        settle({above});
        ASSERT_EQ(above->getState(), DialogWindow::SHOWN);
        click(above, "btnClose");
        settle({above});
    }
    expectOneLine("after Help and Authors");
    menu->markForDeletion();
}

TEST_F(MenuWindows, TheInGameMenuLeavesTheLevelOnlyWhenTheQuestionIsAccepted) {
    auto* menu = new IngameMenuWindow();
    RecordingListener mode(&journal, "mode");
    menu->addListener(&mode);
    // A leftover result that open() has to replace with 1, so a menu opened again does not report
    // an old answer.
    menu->setResult(5);
    menu->open();
    EXPECT_EQ(menu->getResult(), 1);
    settle({menu});
    // Rejected: the menu stays open with result 1.
    click(menu, "btnMap");
    ConfirmWindow* question = menu->getConfirmWindow();
    settle({question});
    EXPECT_TRUE(question->isTopmost());
    click(question, "btnReject");
    settle({question});
    EXPECT_EQ(menu->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(menu->getResult(), 1);
    // Accepted: the menu closes with result 0.
    click(menu, "btnMap");
    settle({question});
    click(question, "btnAccept");
    // Accepting closes two windows, the question and then the menu, so both must come to rest
    // before the journal is read.
    settle({question, menu});
    // Compares the whole journal, not just its end: the rejected round must have added nothing for
    // the menu's listener.
    EXPECT_EQ(journal, (std::vector<std::string>{"mode shown window", "mode hidden window result 0"}));
    menu->removeListener(&mode);
    menu->markForDeletion();
}

TEST_F(MenuWindows, ABarTakesThePointerOnlyWhileItsMenuIsTopmost) {
    profile->setSoundVolume(0.8f);
    auto* menu = new IngameMenuWindow();
    menu->open();
    settle({menu});
    click(menu, "btnMap");
    settle({menu->getConfirmWindow()});
    // The question covers the middle of the screen; the bar's place is still hit through it.
    dragBar(menu->getBars().getSoundBar(), 0.3f);
    // Exact, unlike the values set by dragging: the blocked drag must not have touched the volume
    // at all.
    EXPECT_FLOAT_EQ(profile->getEffectsVolume(), 0.8f);
    click(menu->getConfirmWindow(), "btnReject");
    settle({menu->getConfirmWindow()});
    dragBar(menu->getBars().getSoundBar(), 0.3f);
    EXPECT_NEAR(profile->getEffectsVolume(), 0.3f, 0.01f);
    // Close puts the volume back.
    click(menu, "btnClose");
    settle({menu});
    EXPECT_FLOAT_EQ(profile->getEffectsVolume(), 0.8f);
    EXPECT_EQ(menu->getResult(), 1);
    menu->markForDeletion();
}

// ---- options and the reset

TEST_F(MenuWindows, TheOptionsShowTheStoredSettingsAndAcceptStoresAndSavesThem) {
    auto* options = new OptionsWindow();
    // The constructor sets the instance pointer; the end of the test checks that deleting the
    // window clears it again.
    EXPECT_EQ(OptionsWindow::instancePointer(), options);
    auto* full = dynamic_cast<TK::UICheckBox*>(options->getWidget()->findChild("checkFullScreen"));
    auto* cursor = dynamic_cast<TK::UICheckBox*>(options->getWidget()->findChild("checkGameCursor"));
    ASSERT_NE(full, nullptr);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(textOf(options, "#facebook_btn_text"), "FACEBOOK_BTN_TEXT_CONNECT");
    EXPECT_FALSE(options->getScene()->findNode("facebook_btn")->isEnabled());
    // Made before the setting changes, so the later check shows that the hook reads the option as
    // it is at the time of the call.
    const TK::shell::ProgramHooks hooks = makeProgramHooks();

    // The two settings are given opposite values, so check boxes tied to the wrong setting would
    // show.
    profile->setFullScreen(0);
    profile->setGameCursor(1);
    options->open(true, false);
    EXPECT_FALSE(full->isChecked());
    EXPECT_TRUE(cursor->isChecked());
    settle({options});
    // Left unsaved by close: the next opening shows the stored settings again.
    click(options, "checkFullScreen");
    EXPECT_TRUE(full->isChecked());
    click(options, "btnClose");
    settle({options});
    EXPECT_EQ(profile->isFullScreen(), 0);
    options->open(false, true);
    EXPECT_FALSE(full->isChecked());
    settle({options});
    // Accepted: stored, the main loop's full-screen option follows, the cursor changes, saved.
    click(options, "checkFullScreen");
    click(options, "checkGameCursor");
    click(options, "btnAccept");
    settle({options});
    EXPECT_EQ(profile->isFullScreen(), 1);
    EXPECT_EQ(profile->isGameCursor(), 0);
    EXPECT_TRUE(hooks.isFullScreen());
    // The application and its window info may be absent in a test run; the cursor is then checked
    // through the profile alone.
    if (gApplication && gApplication->getWindowInfo()) {
        EXPECT_EQ(gApplication->getWindowInfo()->gameCursor, 0);
    }
    profile->reset();
    ASSERT_TRUE(properties->loadProfile(profile->getId()));
    EXPECT_EQ(properties->getProfile()->isFullScreen(), 1);
    EXPECT_EQ(properties->getProfile()->isGameCursor(), 0);
    delete options;
    frame();
    EXPECT_EQ(OptionsWindow::instancePointer(), nullptr);
}

TEST_F(MenuWindows, TheOptionsVolumesArePutBackByCloseAndKeptByAccept) {
    auto* options = new OptionsWindow();
    // Each round pairs the button with whether the dragged volume stays. The volumes are set anew
    // inside the loop, so neither round depends on what the other left.
    for (const auto& [button, kept] : {std::pair<const char*, bool>{"btnClose", false}, {"btnAccept", true}}) {
        SCOPED_TRACE(button);
        profile->setSoundVolume(0.6f);
        profile->setMusicVolume(0.4f);
        options->open(true, false);
        settle({options});
        // Only the music bar is dragged; the effects volume must come out as exactly 0.6 whichever
        // button closes the window.
        dragBar(options->getBars().getMusicBar(), 0.9f);
        EXPECT_NEAR(groupVolume(2), 0.9f, 0.01f);
        click(options, button);
        settle({options});
        EXPECT_NEAR(profile->getMusicVolume(), kept ? 0.9f : 0.4f, 0.01f);
        EXPECT_NEAR(groupVolume(1), kept ? 0.9f : 0.4f, 0.01f);
        EXPECT_FLOAT_EQ(profile->getEffectsVolume(), 0.6f);
    }
    delete options;
}

// Starts its tests with the reset question already shown and at rest, and a point inside the
// accept button worked out. The tests drive the hold through press(), release() and sNow, and read
// the outcome from the journal.
class ResetQuestion : public MenuWindows {
protected:
    void SetUp() override {
        MenuWindows::SetUp();
        question = new ResetQuestionWindow();
        question->addListener(&owner);
        question->show(false);
        settle({question});
        AE::ISceneNode* accept = question->getScene()->findNode("btnAccept");
        // The node's world position is its origin, so the point is moved 90 right and 25 down to
        // land inside the button.
        acceptX = int(accept->getWorldPosition().x) + 90;
        acceptY = int(accept->getWorldPosition().y) + 25;
    }
    // The listener is a member of this fixture and comes off before the window goes. The base
    // TearDown must run last: its frame deletes the marked window while the profile and the store
    // still exist.
    void TearDown() override {
        question->removeListener(&owner);
        question->markForDeletion();
        MenuWindows::TearDown();
    }
    bool timerShown() { return question->getScene()->findNode("#timer")->isEnabled(); }

    RecordingListener owner{&journal, "options"};
    ResetQuestionWindow* question = nullptr;
    int acceptX = 0, acceptY = 0;
};

TEST_F(ResetQuestion, HoldingTheAcceptButtonThreeWholeSecondsConfirms) {
    EXPECT_EQ(question->getResult(), 1);
    EXPECT_FALSE(timerShown());
    press(acceptX, acceptY);
    EXPECT_TRUE(question->isHolding());
    EXPECT_TRUE(timerShown());
    EXPECT_EQ(textOf(question, "#timer"), "3");
    // The timer shows 3 less the whole seconds held. The advances 0, 1, 1, 0, 1 give 3, 2, 1, 1,
    // 0, and a frame without a new second leaves the text alone. At 0 the question starts to hide
    // with the button still down.
    const struct {
        int64_t advance;
        const char* timer;
        int state;
    } steps[] = {
        {0, "3", DialogWindow::SHOWN}, {1, "2", DialogWindow::SHOWN}, {1, "1", DialogWindow::SHOWN},
        {0, "1", DialogWindow::SHOWN}, {1, "0", DialogWindow::HIDING},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.timer);
        // The hold is measured on the calendar clock and not in frames, so the clock is moved
        // first and the frame drawn by moveTo() then sees the new time.
        sNow += step.advance;
        // The pointer may leave the button while it is held.
        moveTo(acceptX + 300, acceptY + 100);
        EXPECT_EQ(textOf(question, "#timer"), step.timer);
        EXPECT_EQ(question->getState(), step.state);
    }
    release(acceptX + 300, acceptY + 100);
    settle({question});
    EXPECT_EQ(journal.back(), "options hidden window result 0");
}

TEST_F(ResetQuestion, LettingGoEarlyOrPressingBesideTheButtonConfirmsNothing) {
    press(acceptX, acceptY);
    sNow += 2;
    frame();
    EXPECT_EQ(textOf(question, "#timer"), "1");
    release(acceptX, acceptY);
    EXPECT_FALSE(question->isHolding());
    EXPECT_FALSE(timerShown());
    // With the two seconds held before, seven have now passed, well over the three needed; a hold
    // that went on counting after the release would confirm here.
    sNow += 5;
    frames(2);
    EXPECT_EQ(question->getState(), DialogWindow::SHOWN);
    EXPECT_EQ(question->getResult(), 1);
    // Beside the button: nothing starts.
    press(acceptX + 400, acceptY);
    // Longer than a full hold, so a press beside the button that had started one would already
    // have closed the question.
    sNow += 4;
    frame();
    EXPECT_FALSE(question->isHolding());
    EXPECT_EQ(question->getState(), DialogWindow::SHOWN);
    release(acceptX + 400, acceptY);
    click(question, "btnReject");
    settle({question});
    EXPECT_EQ(journal.back(), "options hidden window result 1");
}

// The player holds "Hold to reset" where it lies over the options' "Reset progress" button, for
// three seconds with the pointer at rest, and lets go there once the question has closed: the
// release is no click of the button below (the press was the question's), so the question does
// not open again, and the progress is reset.
TEST_F(MenuWindows, TheReleaseOfAConfirmedResetDoesNotOpenTheQuestionAgain) {
    auto* options = new OptionsWindow();
    // Not deleted here: ShopDialogTest::TearDown() calls TutorialList::destroyInstance().
    auto* tutorial = new TutorialList();
    (void)tutorial;
    // Gives the profile some progress, so the zeros checked at the end prove that the reset took
    // place.
    profile->changeBoosterCount(0, true);
    profile->setDailyRewardCount(3);
    options->open(true, false);
    settle({options});
    click(options, "btnReset");
    ResetQuestionWindow* question = options->getResetQuestion();
    RecordingListener watcher(&journal, "watcher");
    question->addListener(&watcher);
    settle({question});
    ASSERT_EQ(question->getState(), DialogWindow::SHOWN);

    // A point of the accept button inside the options' reset button.
    AE::ISceneNode* accept = question->getScene()->findNode("btnAccept");
    TK::UIWidget* reset = options->getWidget()->findChild("btnReset");
    ASSERT_TRUE(accept && reset);
    int x = -1, y = -1;
    const TK::Vector2<float> origin = reset->getAbsolutePosition();
    const TK::Rect& area = reset->getCustomContentRect();
    // Searches the reset button's area in steps of 2 pixels, 2 pixels in from its edges, for a
    // point that both buttons claim. x stays -1 until one is found, and the x < 0 in both
    // conditions then ends both loops.
    for (int py = int(origin.y + area.top) + 2; py < int(origin.y + area.bottom) - 2 && x < 0; py += 2)
        for (int px = int(origin.x + area.left) + 2; px < int(origin.x + area.right) - 2 && x < 0; px += 2)
            if (accept->hitTest(px, py, true) && reset->hitTest(TK::Vector2<float>(float(px), float(py)))) {
                x = px;
                y = py;
            }
    ASSERT_GE(x, 0) << "the accept button no longer lies over the reset button";

    // Remembers where the journal stood, so that the comparison at the end covers just what
    // happened from the press on.
    const size_t before = journal.size();
    press(x, y);
    ASSERT_TRUE(question->isHolding());
    // Sixty frames for each second of the clock, so the question is drawn over and over during the
    // hold, as in play, and not once per second.
    for (int second = 0; second < 3; ++second) {
        sNow += 1;
        frames(60);
    }
    settle({question});
    ASSERT_EQ(question->getState(), DialogWindow::HIDDEN);
    frames(10);  // still held, over the reset button
    release(x, y);
    frames(10);
    settle({question, options});
    EXPECT_EQ(question->getState(), DialogWindow::HIDDEN);
    EXPECT_EQ(options->getState(), DialogWindow::SHOWN);
    // Exactly one entry is allowed: a question opened again by the release would have added
    // another to the journal.
    EXPECT_EQ(std::vector<std::string>(journal.begin() + long(before), journal.end()),
              std::vector<std::string>{"watcher hidden window result 0"});
    EXPECT_EQ(profile->getBoosterCount(0), 0);
    EXPECT_EQ(profile->getDailyRewardCount(), 0u);
    question->removeListener(&watcher);
    click(options, "btnClose");
    settle({options});
    delete options;
}

TEST_F(MenuWindows, AConfirmedResetClearsTheProgressRestartsTheTutorialAndSaves) {
    auto* options = new OptionsWindow();
    auto* tutorial = new TutorialList();
    (void)tutorial;
    profile->addStars(12, uint64_t(sNow));  // bought stars: kept
    profile->changePassiveBonus(1, true, false);
    profile->changeBoosterCount(0, true);
    profile->setDailyRewardCount(3);
    profile->setSilver(777);
    // The rejected round comes first because it must find the progress untouched; the confirmed
    // round then wipes that same progress.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        options->open(true, false);
        settle({options});
        click(options, "btnReset");
        ResetQuestionWindow* question = options->getResetQuestion();
        settle({question});
        if (confirm) {
            AE::ISceneNode* accept = question->getScene()->findNode("btnAccept");
            press(int(accept->getWorldPosition().x) + 20, int(accept->getWorldPosition().y) + 20);
            // The clock jumps the three seconds at once, and the single frame after it is enough
            // to confirm.
            sNow += 3;
            frame();
            release(0, 0);
        } else {
            click(question, "btnReject");
        }
        settle({question});
        EXPECT_EQ(profile->isPassiveBonusActive(1) != 0, !confirm);
        EXPECT_EQ(profile->getBoosterCount(0), confirm ? 0 : 1);
        EXPECT_EQ(profile->getDailyRewardCount(), confirm ? 0u : 3u);
        EXPECT_EQ(profile->getSilver(), 777) << "the balances stay";
        EXPECT_EQ(profile->getTotalStars(), 12);
        click(options, "btnClose");
        settle({options});
    }
    // The reset reached the file.
    profile->reset();
    // Read back from the file, the boosters and the bonus must be gone while the silver and the
    // stars are still there.
    ASSERT_TRUE(properties->loadProfile(profile->getId()));
    EXPECT_EQ(properties->getProfile()->getBoosterCount(0), 0);
    EXPECT_FALSE(properties->getProfile()->isPassiveBonusActive(1));
    EXPECT_EQ(properties->getProfile()->getSilver(), 777);
    EXPECT_EQ(properties->getProfile()->getTotalStars(), 12);
    delete options;
}

}  // namespace
