/*
 * Drives the main window's message handling and checks what it does to the application, the window
 * and the notifications. Input comes in two ways: SDL events pass through translateEvent() and
 * dispatchEvent(), while messages that need exact arguments go straight to mainWindowProc().
 * Effects are read from the recording host, the notification recorder, the counting application
 * and globals such as gActivityMask and gFullscreen. Those globals outlive a test, so the fixture
 * sets them before each one and puts them back after it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "platform/WindowSystem.h"
#include "NotificationDispatcher.h"
#include "platform/Events.h"
#include "MainLoop.h"
#include "MainWindow.h"
#include "support/NotificationRecorder.h"
#include "support/RenderDevice.h"

using namespace TK::shell;
using TK::platform::translateEvent;

namespace {

using Recorder = testsupport::NotificationRecorder;

// Zeroes the whole event first, so fields that a test does not set have a known value. For a size
// change, data1 is the width and data2 the height.
SDL_Event windowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

class WindowProc : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        app = std::make_unique<CountingApplication>();
        gApplication = app.get();
        // A real render device on a hidden window: mode changes reset it. Window operations
        // themselves go to the recording host.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        // SDL applies GL attributes only to windows and contexts made after they are set, so the
        // three above come first.
        window = testsupport::createHiddenWindow("window procedure test", 64, 64);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        app->getWindowInfo()->window = TK::platform::toNativeWindow(window);
        app->getWindowInfo()->clientWidth = 64;
        app->getWindowInfo()->clientHeight = 64;
        app->initDevices();
        setWindowHost(&host);
        gFullscreen = 0;
        gActivityMask = kActivityAll;
        // Equal to the host's desktop, so that an activation in a test does not also apply the
        // window and raise host.windoweds. The first-activation test undoes this with (0, 0).
        gLastDesktopSize = host.metrics.desktop;
        clearQuitPosted();
        TK::EngineNotificationDispatcher::getInstance()->addListener(&recorder);
    }
    void TearDown() override {
        TK::EngineNotificationDispatcher::getInstance()->removeListener(&recorder);
        // The application lets go of its devices while the window they were made on still exists.
        app->release();
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The host, the application and the recorder are members of the fixture and end with it,
        // so no global may keep pointing at them.
        setWindowHost(nullptr);
        setDestroyCallback(nullptr);
        gApplication = nullptr;
        gFullscreen = 0;
        gActivityMask = kActivityAll;
        clearQuitPosted();
    }

    RecordingHost host;
    Recorder recorder;
    SDL_Window* window = nullptr;
    std::unique_ptr<CountingApplication> app;
};

}  // namespace

// The steps show one bit for each message: 8 for NcActivate, 4 for ActivateApp, 2 for Activate.
// From 14, losing NcActivate leaves 6 and the application stays active; losing Activate then
// leaves 4 and deactivates it. Coming back needs the full 14.
TEST_F(WindowProc, ActivityMaskActivatesOnlyWithAllThreeBits) {
    struct Step {
        WindowMessage message;
        uintptr_t on;
        uint32_t mask;
        bool active;
    } steps[] = {
        // Focus lost, in the order the windowing system reports it.
        {WindowMessage::NcActivate, 0, 6, true},
        {WindowMessage::Activate, 0, 4, false},
        {WindowMessage::ActivateApp, 0, 0, false},
        // Focus back: only the last of the three bits activates.
        {WindowMessage::ActivateApp, 1, 4, false},
        {WindowMessage::NcActivate, 1, 12, false},
        {WindowMessage::Activate, 1, 14, true},
        // Losing the application activation alone deactivates and also clears the window bit.
        {WindowMessage::ActivateApp, 0, 8, false},
        {WindowMessage::ActivateApp, 1, 12, false},
        {WindowMessage::Activate, 1, 14, true},
        // Losing the window activation alone deactivates.
        {WindowMessage::Activate, 0, 12, false},
        {WindowMessage::NcActivate, 1, 12, false},
        {WindowMessage::Activate, 1, 14, true},
    };
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(index++);
        // Each step starts from the mask that the one before it left, so the order of the table
        // matters.
        mainWindowProc(s.message, s.on, 0);
        EXPECT_EQ(gActivityMask, s.mask);
        EXPECT_EQ(app->isActive(), s.active);
    }
    // One code for each change of state, not for each message: 3 on deactivation, 2 on activation.
    // The twelve steps change the state six times.
    EXPECT_EQ(recorder.codes, std::vector<int>({3, 2, 3, 2, 3, 2}));
    EXPECT_EQ(host.minimizes, 0);  // windowed: deactivation does not minimise
}

TEST_F(WindowProc, FocusEventsFromSdlDriveTheMask) {
    // A single SDL focus event takes the mask from all bits to none, and the gain below brings
    // them all back, with one notification each way.
    dispatchEvent(translateEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_EQ(gActivityMask, 0u);
    EXPECT_FALSE(app->isActive());
    dispatchEvent(translateEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_EQ(gActivityMask, kActivityAll);
    EXPECT_TRUE(app->isActive());
    EXPECT_EQ(recorder.codes, std::vector<int>({3, 2}));
}

TEST_F(WindowProc, FullScreenMinimisesOnDeactivation) {
    gFullscreen = 1;
    dispatchEvent(translateEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_FALSE(app->isActive());
    EXPECT_EQ(host.minimizes, 1);
    EXPECT_TRUE(host.minimized);
    // The screen saver request is swallowed in full screen only.
    mainWindowProc(WindowMessage::SysCommand, kSysScreenSave, 0);
    EXPECT_EQ(host.restores, 0);
}

TEST_F(WindowProc, FirstActivationAppliesTheWindowOnceForTheDesktop) {
    // Differs from the host's desktop, so the next activation sees a new desktop size and applies
    // the window.
    gLastDesktopSize = TK::Point(0, 0);
    mainWindowProc(WindowMessage::Activate, 1, 0);
    EXPECT_EQ(gLastDesktopSize, TK::Point(1920, 1080));
    EXPECT_EQ(host.windoweds, 1);
    // Design 1280 x 720 fits the 1920 x 1040 work area: centred.
    EXPECT_EQ(host.lastClient, TK::Point(1280, 720));
    // Across, (1920 - 1280) / 2 = 320.
    EXPECT_EQ(host.lastPosition, TK::Point(320, 149));
    EXPECT_EQ(host.lastMax, TK::Point(1288, 751));
    EXPECT_EQ(host.lastMin, TK::Point(640, 480));
    EXPECT_EQ(app->getWindowInfo()->clientWidth, 1280);
    EXPECT_EQ(app->getWindowInfo()->clientHeight, 720);
    // The desktop size is remembered by now, so a repeated activation leaves the count at 1.
    mainWindowProc(WindowMessage::Activate, 1, 0);
    EXPECT_EQ(host.windoweds, 1);

    // A new desktop size applies the window again.
    host.metrics.desktop = TK::Point(2560, 1440);
    mainWindowProc(WindowMessage::ActivateApp, 1, 0);
    EXPECT_EQ(host.windoweds, 2);
}

TEST_F(WindowProc, FullScreenModeTakesTheDesktop) {
    gFullscreen = 1;
    // gFullscreen chooses the mode that resetWindow() applies: the whole desktop, 1920 x 1080,
    // with the screen saver held off, or the 1280 x 720 window with it allowed again.
    resetWindow(true, true);
    EXPECT_EQ(host.fullscreens, 1);
    EXPECT_EQ(host.lastClient, TK::Point(1920, 1080));
    EXPECT_EQ(app->getWindowInfo()->clientWidth, 1920);
    EXPECT_FALSE(host.screenSaverAllowed);
    gFullscreen = 0;
    resetWindow(true, true);
    EXPECT_TRUE(host.screenSaverAllowed);
    EXPECT_EQ(host.lastClient, TK::Point(1280, 720));
}

TEST_F(WindowProc, SizeMessagesFollowTheDrawingArea) {
    dispatchEvent(translateEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 600)));
    EXPECT_EQ(app->getWindowInfo()->clientWidth, 1000);
    EXPECT_EQ(app->getWindowInfo()->clientHeight, 600);
    // A minimised window reports no size: nothing changes.
    dispatchEvent(translateEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED)));
    EXPECT_EQ(app->getWindowInfo()->clientWidth, 1000);

    // Maximising is undone at once: the computed size at the current position.
    host.currentPosition = TK::Point(77, 88);
    // The size is packed as in a Windows size message, width in the low 16 bits and height in the
    // high 16: 1900 x 1000. The client size ends at 1280 x 720, so these numbers are not taken
    // over.
    mainWindowProc(WindowMessage::Size, kSizeMaximized, 1900 | (1000 << 16));
    EXPECT_GE(host.restores, 1);
    EXPECT_EQ(host.windoweds, 1);
    EXPECT_EQ(host.lastPosition, TK::Point(77, 88));
    EXPECT_EQ(host.lastClient, TK::Point(1280, 720));
    EXPECT_EQ(app->getWindowInfo()->clientWidth, 1280);

    // Not while the application is not running.
    app->setRunning(false);
    mainWindowProc(WindowMessage::Size, kSizeMaximized, 1900 | (1000 << 16));
    // Still 1 from the first maximising: the same message had no effect.
    EXPECT_EQ(host.windoweds, 1);
    app->setRunning(true);
}

TEST_F(WindowProc, GameCursorHidesTheSystemCursorOverTheClientArea) {
    mainWindowProc(WindowMessage::SetCursor, 0, kHitClient);
    EXPECT_TRUE(host.cursorShown);
    app->getWindowInfo()->gameCursor = 1;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    dispatchEvent(translateEvent(motion));
    EXPECT_FALSE(host.cursorShown);
    dispatchEvent(translateEvent(windowEvent(SDL_WINDOWEVENT_LEAVE)));
    EXPECT_TRUE(host.cursorShown);
    // gameCursor is still 1, so the message below would hide the cursor if the application were
    // active.
    app->deactivate();
    mainWindowProc(WindowMessage::SetCursor, 0, kHitClient);
    EXPECT_TRUE(host.cursorShown);
}

TEST_F(WindowProc, SuspendQueryRefusedWhenTheUserCanBeAsked) {
    // Only the last argument differs between the two calls: 1 says that the user can be asked and
    // the query is refused, 0 lets the suspend go on.
    EXPECT_EQ(mainWindowProc(WindowMessage::PowerBroadcast, 0, 1), kDenySuspend);
    EXPECT_EQ(mainWindowProc(WindowMessage::PowerBroadcast, 0, 0), 1);
}

TEST_F(WindowProc, PaintRendersAndCloseSavesOnce) {
    dispatchEvent(translateEvent(windowEvent(SDL_WINDOWEVENT_EXPOSED)));
    EXPECT_EQ(app->calls, std::vector<std::string>({"onRender"}));
    // Without the focus the frame loop draws nothing, but an uncovered window is drawn again.
    dispatchEvent(translateEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    ASSERT_FALSE(app->isActive());
    app->calls.clear();
    // The frame loop's way of drawing, which does nothing while inactive; the exposed event below
    // reaches onRender all the same.
    app->render();
    EXPECT_TRUE(app->calls.empty());
    dispatchEvent(translateEvent(windowEvent(SDL_WINDOWEVENT_EXPOSED)));
    EXPECT_EQ(app->calls, std::vector<std::string>({"onRender"}));

    // Static so that the callback can count without a capture; set to 0 apart from its definition
    // because a static keeps its value when the test is repeated.
    static int saves;
    saves = 0;
    setDestroyCallback([] { ++saves; });
    dispatchEvent(translateEvent(windowEvent(SDL_WINDOWEVENT_CLOSE)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL can send a quit event after the close of the last window, so both arrive here and the
    // callback must still run once.
    dispatchEvent(translateEvent(quit));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(isQuitPosted());
}

TEST_F(WindowProc, LoopRunsFramesAndFollowsTheFullScreenOption) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << SDL_GetError();
    static int passes;
    passes = 0;
    // The option turns on at the second pass; the fourth pass closes the window.
    auto option = []() -> bool {
        // The loop asks the option once a pass, which makes it a pass counter: false on pass 1,
        // true from pass 2 on, and on pass 4 it also sends Destroy, which ends the loop.
        ++passes;
        if (passes == 4)
            mainWindowProc(WindowMessage::Destroy, 0, 0);
        return passes >= 2;
    };
    EXPECT_EQ(runMainLoop(option, nullptr), 0);
    EXPECT_FALSE(app->isRunning());
    EXPECT_EQ(gFullscreen, 1);
    // Passes 2 to 4 all report true, yet the mode is applied once, when the option first differs
    // from gFullscreen.
    EXPECT_EQ(host.fullscreens, 1);
    // Every pass was idle (no events): four frames, the closing pass included.
    int updates = 0;
    for (const std::string& call : app->calls)
        updates += call == "onUpdate";
    EXPECT_EQ(updates, 4);
    app->setRunning(true);
    // SDL counts the starts of each subsystem, so this matches the start at the top of the test
    // and leaves the fixture's video subsystem to TearDown().
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}
