#include <gtest/gtest.h>

#include <SDL.h>

#include "InputManager.h"
#include "PressHold.h"
#include "platform/Events.h"
#include "platform/VirtualKeys.h"
#include "support/LogCapture.h"
#include "support/ScriptedInput.h"

namespace {

SDL_Event keyEvent(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return event;
}

SDL_Event buttonEvent(uint8_t button, bool down, int x, int y) {
    return testsupport::mouseButtonEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, x, y, button);
}

SDL_Event motionEvent(int x, int y, int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return event;
}

SDL_Event wheelEvent(int y) { return testsupport::mouseWheelEvent(y); }

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override { input.init(); }
    void TearDown() override { TK::InputManager::setWindowToScreen(nullptr); }

    void send(const SDL_Event& event) { input.handleEvent(TK::platform::translateEvent(event)); }
    void frame() { input.update(); }
    TK::KeyboardDeviceBase& keys() { return *input.getKeyboardDevice(); }
    TK::MouseDeviceBase& mouse() { return *input.getMouseDevice(); }

    TK::InputManager input;
};

}  // namespace

TEST(VirtualKeys, TableCoversTheKeysTheGameUses) {
    struct Case {
        SDL_Scancode scancode;
        uint8_t code;
    } cases[] = {
        {SDL_SCANCODE_A, 65},       {SDL_SCANCODE_P, 80},        {SDL_SCANCODE_R, 82},
        {SDL_SCANCODE_Z, 90},       {SDL_SCANCODE_0, 48},        {SDL_SCANCODE_1, 49},
        {SDL_SCANCODE_9, 57},       {SDL_SCANCODE_F1, 112},      {SDL_SCANCODE_F3, 114},
        {SDL_SCANCODE_F10, 121},    {SDL_SCANCODE_F11, 122},     {SDL_SCANCODE_F12, 123},
        {SDL_SCANCODE_LEFT, 37},    {SDL_SCANCODE_UP, 38},       {SDL_SCANCODE_RIGHT, 39},
        {SDL_SCANCODE_DOWN, 40},    {SDL_SCANCODE_ESCAPE, 27},   {SDL_SCANCODE_RETURN, 13},
        {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_SPACE, 32},   {SDL_SCANCODE_BACKSPACE, 8},
        {SDL_SCANCODE_TAB, 9},      {SDL_SCANCODE_DELETE, 46},   {SDL_SCANCODE_KP_0, 96},
        {SDL_SCANCODE_KP_9, 105},   {SDL_SCANCODE_LSHIFT, 160},  {SDL_SCANCODE_RCTRL, 163},
        {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_GRAVE, 192}, {SDL_SCANCODE_APOSTROPHE, 222},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TK::scancodeToVirtualKey(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(TK::virtualKeyToScancode(13), SDL_SCANCODE_RETURN) << "the main key comes first";
    EXPECT_EQ(TK::virtualKeyToScancode(TK::VK::Shift), SDL_SCANCODE_UNKNOWN);
    for (int letter = 0; letter < 26; ++letter)
        EXPECT_EQ(TK::virtualKeyToScancode(static_cast<uint8_t>(65 + letter)), SDL_SCANCODE_A + letter);
}

TEST_F(InputManagerTest, HeldKeyGivesOnePressedAndOneReleasedEdge) {
    EXPECT_EQ(keys().getPressedKey(), 0);
    EXPECT_EQ(keys().getReleasedKey(), 0);
    EXPECT_EQ(keys().getDownKey(), 0);

    send(keyEvent(SDL_SCANCODE_R, true));
    frame();
    EXPECT_EQ(keys().getPressedKey(), 'R');
    EXPECT_EQ(keys().getDownKey(), 'R');
    EXPECT_TRUE(keys().isKeyPressed('R'));
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(keys().getPressedKey(), 0) << "only the first frame is a press";
        EXPECT_EQ(keys().getDownKey(), 'R');
        EXPECT_FALSE(keys().isKeyReleased('R'));
    }
    send(keyEvent(SDL_SCANCODE_R, false));
    frame();
    EXPECT_EQ(keys().getReleasedKey(), 'R');
    EXPECT_TRUE(keys().isKeyReleased('R'));
    EXPECT_EQ(keys().getDownKey(), 0);
    frame();
    EXPECT_EQ(keys().getReleasedKey(), 0) << "the release is an edge of one frame";
}

TEST_F(InputManagerTest, CodeOfTwoKeyPositionsStaysDownWhileEitherIsHeld) {
    // Return and the keypad's Enter both give code 13.
    send(keyEvent(SDL_SCANCODE_RETURN, true));
    send(keyEvent(SDL_SCANCODE_KP_ENTER, true));
    frame();
    EXPECT_TRUE(keys().isKeyPressed(TK::VK::Return));
    send(keyEvent(SDL_SCANCODE_RETURN, false));
    frame();
    EXPECT_TRUE(keys().isKeyDown(TK::VK::Return)) << "the keypad's Enter is still held";
    EXPECT_FALSE(keys().isKeyReleased(TK::VK::Return));
    send(keyEvent(SDL_SCANCODE_KP_ENTER, false));
    frame();
    EXPECT_TRUE(keys().isKeyReleased(TK::VK::Return));
    EXPECT_EQ(keys().getDownKey(), 0);
}

TEST_F(InputManagerTest, TwoKeysInOneFrameGiveTheLowerCode) {
    send(keyEvent(SDL_SCANCODE_F10, true));
    send(keyEvent(SDL_SCANCODE_ESCAPE, true));
    send(keyEvent(SDL_SCANCODE_P, true));
    frame();
    EXPECT_EQ(keys().getPressedKey(), 27);
    EXPECT_EQ(keys().getDownKey(), 27);
    send(keyEvent(SDL_SCANCODE_P, false));
    send(keyEvent(SDL_SCANCODE_F10, false));
    frame();
    EXPECT_EQ(keys().getReleasedKey(), 'P');
    EXPECT_TRUE(keys().isKeyReleased(121));
}

TEST_F(InputManagerTest, TapBetweenTwoFramesIsStillSeen) {
    send(keyEvent(SDL_SCANCODE_SPACE, true));
    send(keyEvent(SDL_SCANCODE_SPACE, false));
    frame();
    EXPECT_EQ(keys().getPressedKey(), 32);
    frame();
    EXPECT_EQ(keys().getReleasedKey(), 32);

    send(buttonEvent(SDL_BUTTON_LEFT, true, 10, 10));
    send(buttonEvent(SDL_BUTTON_LEFT, false, 10, 10));
    frame();
    EXPECT_TRUE(mouse().isLeftButtonPressed());
    frame();
    EXPECT_TRUE(mouse().isLeftButtonReleased());
}

TEST_F(InputManagerTest, ModifiersSetTheirGenericCodeAndMouseButtonsAreNoKeys) {
    send(keyEvent(SDL_SCANCODE_RSHIFT, true));
    send(buttonEvent(SDL_BUTTON_LEFT, true, 5, 5));
    send(buttonEvent(SDL_BUTTON_RIGHT, true, 5, 5));
    frame();
    EXPECT_TRUE(keys().isKeyDown(TK::VK::Shift));
    EXPECT_TRUE(keys().isKeyDown(TK::VK::RShift));
    EXPECT_FALSE(keys().isKeyDown(TK::VK::LShift));
    EXPECT_FALSE(keys().isKeyDown(1));
    EXPECT_FALSE(keys().isKeyDown(2));
    EXPECT_EQ(keys().getDownKey(), TK::VK::Shift) << "holding the left button never gives code 1";
    keys().clear();
    EXPECT_EQ(keys().getDownKey(), 0);
}

TEST_F(InputManagerTest, MouseButtonsEdgesAndPressPosition) {
    send(motionEvent(100, 50, 0, 0));
    frame();
    EXPECT_EQ(mouse().getPosition(), TK::Point(100, 50));
    EXPECT_FALSE(mouse().isLeftButtonDown());

    send(buttonEvent(SDL_BUTTON_LEFT, true, 120, 60));
    frame();
    EXPECT_TRUE(mouse().isLeftButtonPressed());
    EXPECT_TRUE(mouse().isLeftButtonDown());
    EXPECT_TRUE(TK::isMouseLeftPressed());
    EXPECT_EQ(mouse().getPressPosition(), TK::Point(120, 60));

    send(motionEvent(300, 200, 180, 140));
    frame();
    EXPECT_FALSE(mouse().isLeftButtonPressed());
    EXPECT_TRUE(TK::isMouseLeftDown());
    EXPECT_EQ(TK::getMousePosition(), TK::Point(300, 200));
    EXPECT_EQ(mouse().getPressPosition(), TK::Point(120, 60)) << "the press position stays while the cursor moves";

    send(buttonEvent(SDL_BUTTON_LEFT, false, 300, 200));
    send(buttonEvent(SDL_BUTTON_RIGHT, true, 310, 210));
    frame();
    EXPECT_TRUE(TK::isMouseLeftReleased());
    EXPECT_TRUE(TK::isMouseRightPressed());
    EXPECT_EQ(mouse().getPressPosition(), TK::Point(310, 210));
    send(buttonEvent(SDL_BUTTON_RIGHT, false, 310, 210));
    frame();
    EXPECT_TRUE(TK::isMouseRightReleased());
    EXPECT_FALSE(mouse().isRightButtonDown());
}

// Every change of a button that arrived between two frames is seen in a frame of its own, with
// the press's own place and number: a release and a new press, or a whole double click, made
// faster than the frames come are never one press.
TEST_F(InputManagerTest, EachButtonChangeBetweenFramesIsSeenInAFrameOfItsOwn) {
    struct Frame {
        bool pressed, released, down;
        bool newPress;       // the press number differs from the frame before's
        TK::Point position;  // where the pointer is in the frame
    };
    struct Event {
        bool down;
        int x;
    };
    const struct {
        const char* name;
        bool heldBefore;
        std::vector<Event> between;  // left-button changes (at y 10) after a move to x 1
        std::vector<Frame> frames;
    } cases[] = {
        {"a tap", false, {{true, 20}, {false, 20}},
         {{true, false, true, true, {20, 10}}, {false, true, false, false, {20, 10}},
          {false, false, false, false, {20, 10}}}},
        {"let go and pressed again while held", true, {{false, 20}, {true, 30}},
         {{false, true, false, false, {20, 10}}, {true, false, true, true, {30, 10}},
          {false, false, true, false, {30, 10}}}},
        {"a double click", false, {{true, 20}, {false, 20}, {true, 40}, {false, 40}},
         {{true, false, true, true, {20, 10}}, {false, true, false, false, {20, 10}},
          {true, false, true, true, {40, 10}}, {false, true, false, false, {40, 10}},
          {false, false, false, false, {40, 10}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.heldBefore) {
            send(buttonEvent(SDL_BUTTON_LEFT, true, 1, 10));
            frame();
        }
        send(motionEvent(1, 10, 0, 0));
        for (const Event& e : c.between)
            send(buttonEvent(SDL_BUTTON_LEFT, e.down, e.x, 10));
        uint32_t press = mouse().getPress(TK::MouseButton::Left);
        int index = 0;
        for (const Frame& f : c.frames) {
            SCOPED_TRACE("frame " + std::to_string(index++));
            frame();
            EXPECT_EQ(mouse().isLeftButtonPressed(), f.pressed);
            EXPECT_EQ(mouse().isLeftButtonReleased(), f.released);
            EXPECT_EQ(mouse().isLeftButtonDown(), f.down);
            const uint32_t now = mouse().getPress(TK::MouseButton::Left);
            if (now != 0) {
                EXPECT_EQ(now != press, f.newPress);
                press = now;
            }
            EXPECT_EQ(mouse().getClientPosition(), f.position);
            if (f.pressed) {
                EXPECT_EQ(mouse().getPressPosition(), f.position) << "a press is where it was made";
            }
        }
        send(buttonEvent(SDL_BUTTON_LEFT, false, 1, 10));
        frame();
        frame();
    }
}

// The presses and releases waiting when the buttons are put up (the focus went) are not seen; the
// pointer's moves still are.
TEST_F(InputManagerTest, ButtonsPutUpDropTheChangesStillWaiting) {
    send(buttonEvent(SDL_BUTTON_LEFT, true, 5, 5));
    frame();
    send(buttonEvent(SDL_BUTTON_LEFT, false, 6, 5));
    send(buttonEvent(SDL_BUTTON_LEFT, true, 7, 5));
    send(motionEvent(50, 60, 0, 0));
    mouse().releaseButtons();
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_FALSE(mouse().isLeftButtonDown());
        EXPECT_FALSE(mouse().isLeftButtonPressed());
        EXPECT_FALSE(mouse().isLeftButtonReleased());
        EXPECT_EQ(mouse().getPress(TK::MouseButton::Left), 0u);
    }
    EXPECT_EQ(mouse().getClientPosition(), TK::Point(50, 60));
    send(buttonEvent(SDL_BUTTON_LEFT, true, 50, 60));
    frame();
    EXPECT_TRUE(mouse().isLeftButtonPressed()) << "the next press is a press";
}

// A press and a release are where their own events were made, whatever moves came after them
// before the frame; the pointer is where the last move left it. A button that did not change in the
// frame is at the pointer.
TEST_F(InputManagerTest, APressAndAReleaseAreWhereTheirEventsWereMade) {
    struct Frame {
        TK::Point left, right;  // the buttons' edge places in the frame
        TK::Point pointer;
    };
    const struct {
        const char* name;
        std::vector<SDL_Event> between;  // the events before the frames
        std::vector<Frame> frames;
    } cases[] = {
        {"pressed at A and moved to B",
         {buttonEvent(SDL_BUTTON_LEFT, true, 10, 20), motionEvent(300, 200, 290, 180)},
         {{{10, 20}, {300, 200}, {300, 200}}, {{300, 200}, {300, 200}, {300, 200}}}},
        {"let go at A and moved to B, after a press elsewhere",
         {buttonEvent(SDL_BUTTON_LEFT, true, 5, 5), motionEvent(40, 50, 35, 45),
          buttonEvent(SDL_BUTTON_LEFT, false, 40, 50), motionEvent(90, 80, 50, 30)},
         {{{5, 5}, {40, 50}, {40, 50}}, {{40, 50}, {90, 80}, {90, 80}}, {{90, 80}, {90, 80}, {90, 80}}}},
        {"the right button pressed at A while the left one is let go at B",
         {buttonEvent(SDL_BUTTON_LEFT, true, 1, 1), buttonEvent(SDL_BUTTON_RIGHT, true, 7, 8),
          buttonEvent(SDL_BUTTON_LEFT, false, 30, 40), motionEvent(60, 70, 0, 0)},
         {{{1, 1}, {7, 8}, {7, 8}}, {{30, 40}, {60, 70}, {60, 70}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SDL_Event& event : c.between)
            send(event);
        int index = 0;
        for (const Frame& f : c.frames) {
            SCOPED_TRACE("frame " + std::to_string(index++));
            frame();
            EXPECT_EQ(mouse().getEdgePosition(TK::MouseButton::Left), f.left);
            EXPECT_EQ(mouse().getEdgePosition(TK::MouseButton::Right), f.right);
            EXPECT_EQ(mouse().getPosition(), f.pointer);
        }
        send(buttonEvent(SDL_BUTTON_LEFT, false, 0, 0));
        send(buttonEvent(SDL_BUTTON_RIGHT, false, 0, 0));
        frame();
        frame();
    }
}

// A flood of moves between two frames (a 1000 Hz mouse over a long frame) loses no button change:
// a click made before it is still a press and a release, each in a frame of its own at its own
// place; the moves add up and the pointer ends where the last one taken left it.
TEST_F(InputManagerTest, AFloodOfMovesLosesNoButtonChange) {
    send(motionEvent(100, 100, 0, 0));
    frame();
    send(buttonEvent(SDL_BUTTON_LEFT, true, 100, 100));
    send(buttonEvent(SDL_BUTTON_LEFT, false, 100, 100));
    for (int i = 1; i <= 300; ++i)
        send(motionEvent(100 + i, 100, 1, 0));
    send(buttonEvent(SDL_BUTTON_RIGHT, true, 400, 100));
    for (int i = 1; i <= 300; ++i)
        send(motionEvent(400, 100 + i, 0, 1));
    send(buttonEvent(SDL_BUTTON_RIGHT, false, 400, 400));

    // The left press; its release waits for the next frame with all after it.
    frame();
    EXPECT_TRUE(mouse().isLeftButtonPressed());
    EXPECT_EQ(mouse().getEdgePosition(TK::MouseButton::Left), TK::Point(100, 100));
    EXPECT_EQ(mouse().getPosition(), TK::Point(100, 100));
    // The left release, the moves, the right press, the moves; the right release waits.
    frame();
    EXPECT_TRUE(mouse().isLeftButtonReleased());
    EXPECT_EQ(mouse().getEdgePosition(TK::MouseButton::Left), TK::Point(100, 100));
    EXPECT_TRUE(mouse().isRightButtonPressed());
    EXPECT_EQ(mouse().getEdgePosition(TK::MouseButton::Right), TK::Point(400, 100));
    EXPECT_EQ(mouse().getPosition(), TK::Point(400, 400));
    frame();
    EXPECT_TRUE(mouse().isRightButtonReleased());
    EXPECT_EQ(mouse().getEdgePosition(TK::MouseButton::Right), TK::Point(400, 400));
    frame();
    EXPECT_FALSE(mouse().isLeftButtonDown() || mouse().isLeftButtonReleased());
    EXPECT_FALSE(mouse().isRightButtonDown() || mouse().isRightButtonReleased());

    // The relative movement of the flood, as a pointer held by the program reads it.
    mouse().setExclusive(true);
    const TK::Point before = mouse().getClientPosition();
    for (int i = 0; i < 1000; ++i)
        send(motionEvent(0, 0, 1, -1));
    frame();
    EXPECT_EQ(mouse().getClientPosition(), TK::Point(before.x + 1000, before.y - 1000));
    mouse().setExclusive(false);
}

// A click stream faster than the frames take it (an auto-clicker, a burst after a stall) keeps the
// queue bounded: a press that finds the queue full makes room by dropping the oldest click whole,
// so the newest clicks are seen, each press with its own release, and the button ends as the last
// event left it. The log says so once for the flood, and again for a flood after the queue emptied.
TEST_F(InputManagerTest, AClickStreamPastTheBoundKeepsTheNewestClicksAndSaysSoOnce) {
    testsupport::LogScope log;
    struct Case {
        const char* name;
        uint8_t button;
        int clicks;
        bool moves;  // a move between each press and release, and after each click
    } cases[] = {
        {"left clicks with moves", SDL_BUTTON_LEFT, 1000, true},
        {"right clicks with moves", SDL_BUTTON_RIGHT, 1000, true},
        // The 65th press comes with exactly 128 events waiting: the first click goes.
        {"65 left clicks", SDL_BUTTON_LEFT, 65, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int flood = 0; flood < 2; ++flood) {
            SCOPED_TRACE("flood " + std::to_string(flood));
            log.lines->clear();
            const TK::MouseButton which = c.button == SDL_BUTTON_LEFT ? TK::MouseButton::Left : TK::MouseButton::Right;
            for (int i = 0; i < c.clicks; ++i) {
                send(buttonEvent(c.button, true, i, 7));
                if (c.moves)
                    send(motionEvent(i, 8, 0, 1));
                send(buttonEvent(c.button, false, i, 8));
                if (c.moves)
                    send(motionEvent(i + 1, 7, 1, -1));
            }
            // The player's own last press, left down.
            send(buttonEvent(c.button, true, 5000, 5));
            EXPECT_EQ(log.lines->count("the oldest clicks are dropped"), 1);
            std::vector<int> pressedAt;
            int releases = 0;
            for (int frames = 0; frames < 2 * c.clicks + 2; ++frames) {
                frame();
                if (mouse().isPressed(which))
                    pressedAt.push_back(mouse().getEdgePosition(which).x);
                releases += mouse().isReleased(which) ? 1 : 0;
            }
            ASSERT_FALSE(pressedAt.empty());
            EXPECT_LE(pressedAt.size(), 65u) << "the queue holds no more than its bound";
            EXPECT_EQ(pressedAt.back(), 5000) << "the newest press is kept";
            EXPECT_EQ(int(pressedAt.size()), releases + 1) << "every press kept but the last has its release";
            for (size_t i = 1; i + 1 < pressedAt.size(); ++i)
                EXPECT_EQ(pressedAt[i], pressedAt[i - 1] + 1) << "the clicks kept are the newest, in order";
            EXPECT_EQ(pressedAt[pressedAt.size() - 2], c.clicks - 1);
            EXPECT_TRUE(mouse().isDown(which)) << "the last press is held";
            send(buttonEvent(c.button, false, 5000, 5));
            frame();
            EXPECT_TRUE(mouse().isReleased(which));
            EXPECT_EQ(mouse().getEdgePosition(which), TK::Point(5000, 5));
            frame();
        }
    }
}

// A press held while a flood of the other button's clicks comes is the oldest click waiting: it goes
// for room, and its release, which comes after, finds the button up and changes nothing.
TEST_F(InputManagerTest, AHeldPressDroppedForRoomTakesItsLaterReleaseWithIt) {
    testsupport::LogScope log;
    send(buttonEvent(SDL_BUTTON_LEFT, true, 1, 1));
    for (int i = 0; i < 100; ++i) {
        send(buttonEvent(SDL_BUTTON_RIGHT, true, 10, 10));
        send(buttonEvent(SDL_BUTTON_RIGHT, false, 10, 10));
    }
    send(buttonEvent(SDL_BUTTON_LEFT, false, 2, 2));
    int rightPresses = 0;
    for (int i = 0; i < 250; ++i) {
        frame();
        EXPECT_FALSE(mouse().isLeftButtonDown() || mouse().isLeftButtonReleased()) << "frame " << i;
        rightPresses += mouse().isRightButtonPressed() ? 1 : 0;
    }
    EXPECT_GT(rightPresses, 60) << "the newest of the other button's clicks are seen";
    EXPECT_EQ(mouse().getPosition(), TK::Point(2, 2)) << "the dropped release still places the pointer";
}

// A change of what takes the input drops the clicks still waiting whole: each press with its release, the
// release of one still to come too, and says once how many went. A release waiting whose press was
// seen is kept, so that the button goes up, but that press is spent: neither the holder that took
// it nor one of the new screen acts on it. The pointer's moves are kept, and a double click made
// after the change is seen whole.
TEST_F(InputManagerTest, AScreenChangeDropsTheWaitingClicksWhole) {
    testsupport::LogScope log;
    const auto lands = [](const TK::Point&) { return true; };
    TK::PressHold before, after, afterRight(TK::MouseButton::Right);
    send(buttonEvent(SDL_BUTTON_LEFT, true, 5, 5));
    frame();
    ASSERT_EQ(before.update(lands, true), TK::PressStep::Began);
    send(buttonEvent(SDL_BUTTON_LEFT, false, 6, 5));
    send(buttonEvent(SDL_BUTTON_LEFT, true, 10, 10));
    send(buttonEvent(SDL_BUTTON_LEFT, false, 10, 10));
    send(buttonEvent(SDL_BUTTON_RIGHT, true, 20, 20));
    send(motionEvent(30, 30, 25, 25));
    send(buttonEvent(SDL_BUTTON_LEFT, true, 40, 40));
    input.inputTakerChanged("the next screen");
    EXPECT_EQ(log.lines->count("dropped the clicks made before the next screen: 3"), 1);
    EXPECT_EQ(after.update(lands, true), TK::PressStep::None) << "the press seen is the former screen's";
    send(buttonEvent(SDL_BUTTON_RIGHT, false, 20, 20));
    send(buttonEvent(SDL_BUTTON_LEFT, false, 40, 40));
    input.inputTakerChanged("the one after");
    EXPECT_EQ(log.lines->count("made before"), 1) << "nothing more to drop, nothing said";

    frame();
    EXPECT_TRUE(mouse().isLeftButtonReleased()) << "the release of the press seen";
    EXPECT_EQ(mouse().getEdgePosition(TK::MouseButton::Left), TK::Point(6, 5));
    EXPECT_EQ(mouse().getPosition(), TK::Point(40, 40));
    EXPECT_EQ(before.update(lands, true), TK::PressStep::Ended);
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_FALSE(mouse().isLeftButtonDown() || mouse().isLeftButtonReleased());
        EXPECT_FALSE(mouse().isRightButtonDown() || mouse().isRightButtonReleased());
        EXPECT_EQ(afterRight.update(lands, true), TK::PressStep::None);
    }

    // A double click on the new screen, between two frames.
    for (bool down : {true, false, true, false})
        send(buttonEvent(SDL_BUTTON_LEFT, down, 50, 50));
    std::vector<TK::PressStep> steps;
    for (int i = 0; i < 5; ++i) {
        frame();
        steps.push_back(after.update(lands, true));
    }
    const std::vector<TK::PressStep> expected = {TK::PressStep::Began, TK::PressStep::Released, TK::PressStep::Began,
                                                 TK::PressStep::Released, TK::PressStep::None};
    EXPECT_EQ(steps, expected);
}

// After the window moved under the pointer, the pointer is where the system says; a press and a
// release still waiting keep the places they were made at.
TEST_F(InputManagerTest, APointerPlacedAfreshKeepsTheWaitingPressesPlaces) {
    send(buttonEvent(SDL_BUTTON_LEFT, true, 10, 10));
    send(buttonEvent(SDL_BUTTON_LEFT, false, 12, 10));
    mouse().placePointer(TK::Point(500, 300));
    frame();
    EXPECT_TRUE(mouse().isLeftButtonPressed());
    EXPECT_EQ(mouse().getEdgePosition(TK::MouseButton::Left), TK::Point(10, 10));
    EXPECT_EQ(mouse().getPosition(), TK::Point(500, 300));
    frame();
    EXPECT_TRUE(mouse().isLeftButtonReleased());
    EXPECT_EQ(mouse().getEdgePosition(TK::MouseButton::Left), TK::Point(12, 10));
    EXPECT_EQ(mouse().getPosition(), TK::Point(500, 300));
    send(motionEvent(40, 30, 0, 0));
    frame();
    EXPECT_EQ(mouse().getPosition(), TK::Point(40, 30)) << "a move after the placing moves the pointer";
}

// A holder's press, frame by frame: taken only at its own down edge where it lands, acted on only
// at its own release while the holder is reached; cut short by the buttons put up without a
// release (the focus went), by a window over the holder, or by something else spending the press.
TEST_F(InputManagerTest, AHoldFollowsOnlyItsOwnPressToItsOwnRelease) {
    using Step = TK::PressStep;
    enum Input { None, Down, Up, DownUp, UpDown, CutShort, Spend, DownSpent };
    struct Frame {
        Input input;
        bool lands, reachable;
        Step expected;
    };
    const struct {
        const char* name;
        std::vector<Frame> frames;
    } cases[] = {
        {"pressed and let go on the holder",
         {{Down, true, true, Step::Began}, {None, true, true, Step::Held}, {Up, true, true, Step::Released},
          {None, true, true, Step::None}}},
        {"a tap between two frames", {{DownUp, true, true, Step::Began}, {None, true, true, Step::Released}}},
        {"let go and pressed again between two frames",
         {{Down, true, true, Step::Began}, {UpDown, true, true, Step::Released}, {None, true, true, Step::Began},
          {Up, true, true, Step::Released}}},
        {"pressed elsewhere and slid onto the holder",
         {{Down, false, true, Step::None}, {None, true, true, Step::None}, {Up, true, true, Step::None}}},
        {"the focus went with the button down, and the next press",
         {{Down, true, true, Step::Began}, {CutShort, true, true, Step::Ended}, {None, true, true, Step::None},
          {Down, true, true, Step::Began}, {Up, true, true, Step::Released}}},
        {"cut short and pressed again before the holder looked",
         {{Down, true, true, Step::Began}, {CutShort, true, true, Step::Ended}, {Down, true, true, Step::Began}}},
        {"a window came over the holder",
         {{Down, true, true, Step::Began}, {None, true, false, Step::Ended}, {None, true, true, Step::None},
          {Up, true, true, Step::None}}},
        {"let go while a window covers the holder",
         {{Down, true, true, Step::Began}, {Up, true, false, Step::Ended}}},
        {"pressed while covered", {{Down, true, false, Step::None}, {Up, true, true, Step::None}}},
        {"spent by something else after the holder took it",
         {{Down, true, true, Step::Began}, {Spend, true, true, Step::Ended}, {Up, true, true, Step::None}}},
        {"spent before the holder looked", {{DownSpent, true, true, Step::None}, {Up, true, true, Step::None}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TK::PressHold hold;
        int index = 0;
        for (const Frame& f : c.frames) {
            SCOPED_TRACE("frame " + std::to_string(index++));
            if (f.input == Down || f.input == DownUp || f.input == DownSpent)
                send(buttonEvent(SDL_BUTTON_LEFT, true, 10, 10));
            if (f.input == Up || f.input == DownUp || f.input == UpDown)
                send(buttonEvent(SDL_BUTTON_LEFT, false, 10, 10));
            if (f.input == UpDown)
                send(buttonEvent(SDL_BUTTON_LEFT, true, 10, 10));
            if (f.input == CutShort)
                mouse().releaseButtons();
            frame();
            if (f.input == Spend || f.input == DownSpent)
                mouse().claimPress(TK::MouseButton::Left);
            EXPECT_EQ(int(hold.update([&f](const TK::Point&) { return f.lands; }, f.reachable)), int(f.expected));
        }
        send(buttonEvent(SDL_BUTTON_LEFT, false, 10, 10));
        frame();
        frame();
    }
}

// The press rule gives the place a holder tests: a press where it was made though the pointer moved
// on before the frame, through the screen fit; a release where it was let go; the pointer while the
// press goes on. The landing test is asked only when a press begins, at the press's place.
TEST_F(InputManagerTest, ThePressRuleGivesThePlaceOfEachPressAndRelease) {
    TK::InputManager::setWindowToScreen([](const TK::Point& p) { return TK::Point(p.x / 2, p.y / 2); });
    for (const TK::MouseButton which : {TK::MouseButton::Left, TK::MouseButton::Right}) {
        SCOPED_TRACE(which == TK::MouseButton::Left ? "left" : "right");
        const uint8_t button = which == TK::MouseButton::Left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
        TK::PressHold hold(which);
        std::vector<TK::Point> asked;
        const auto landsAt = [&asked](const TK::Point& at) {
            asked.push_back(at);
            return at == TK::Point(50, 60);
        };
        send(motionEvent(100, 120, 0, 0));
        frame();
        EXPECT_EQ(hold.update(landsAt, true), TK::PressStep::None);
        EXPECT_TRUE(asked.empty()) << "no press began";
        // Pressed at (100, 120), moved on before the frame.
        send(buttonEvent(button, true, 100, 120));
        send(motionEvent(300, 320, 200, 200));
        frame();
        EXPECT_EQ(hold.place(), TK::Point(50, 60));
        EXPECT_EQ(hold.update(landsAt, true), TK::PressStep::Began);
        EXPECT_EQ(asked, std::vector<TK::Point>{TK::Point(50, 60)});
        send(motionEvent(200, 220, -100, -100));
        frame();
        EXPECT_EQ(hold.update(landsAt, true), TK::PressStep::Held);
        EXPECT_EQ(hold.place(), TK::Point(100, 110)) << "a press going on follows the pointer";
        // Let go at (200, 220), moved on before the frame.
        send(buttonEvent(button, false, 200, 220));
        send(motionEvent(600, 620, 400, 400));
        frame();
        EXPECT_EQ(hold.update(landsAt, true), TK::PressStep::Released);
        EXPECT_EQ(hold.placeF(), TK::Vector2<float>(100.0f, 110.0f));
        EXPECT_EQ(asked.size(), 1u);
        frame();
    }
}

TEST_F(InputManagerTest, WheelCountsOneFrame) {
    send(wheelEvent(1));
    send(wheelEvent(2));
    frame();
    EXPECT_EQ(mouse().getWheel(), 360);
    frame();
    EXPECT_EQ(mouse().getWheel(), 0);
    send(wheelEvent(-1));
    frame();
    EXPECT_EQ(mouse().getWheel(), -120);
}

TEST_F(InputManagerTest, PositionGoesThroughTheScreenFit) {
    send(motionEvent(200, 100, 0, 0));
    frame();
    TK::InputManager::setWindowToScreen([](const TK::Point& p) { return TK::Point(p.x / 2 - 10, p.y / 2); });
    EXPECT_EQ(mouse().getPosition(), TK::Point(90, 50));
    TK::Vector2<float> asFloat = mouse().getPositionF();
    EXPECT_EQ(asFloat.x, 90.0f);
    EXPECT_EQ(asFloat.y, 50.0f);
    EXPECT_EQ(mouse().getClientPosition(), TK::Point(200, 100));
    TK::InputManager::setWindowToScreen(nullptr);
    EXPECT_EQ(TK::getMousePosition(), TK::Point(200, 100));
}

TEST_F(InputManagerTest, EventsPushedThroughSdlArriveLikeThePumpDeliversThem) {
    SDL_Event down = keyEvent(SDL_SCANCODE_F3, true);
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        input.handleEvent(TK::platform::translateEvent(event));
    frame();
    EXPECT_EQ(keys().getPressedKey(), 114);
}

TEST_F(InputManagerTest, KeyToUnicodeFollowsShift) {
    EXPECT_EQ(input.keyToUnicode('A'), u'a');
    EXPECT_EQ(input.keyToUnicode('7'), u'7');
    EXPECT_EQ(input.keyToUnicode(TK::VK::Space), u' ');
    EXPECT_EQ(input.keyToUnicode(TK::VK::Numpad0 + 4), u'4');
    EXPECT_EQ(input.keyToUnicode(TK::VK::Return), u'\r');
    EXPECT_EQ(input.keyToUnicode(TK::VK::F1), 0);
    EXPECT_EQ(input.keyToUnicode(0), 0);
    send(keyEvent(SDL_SCANCODE_LSHIFT, true));
    frame();
    EXPECT_EQ(input.keyToUnicode('A'), u'A');
    EXPECT_EQ(input.keyToUnicode('1'), u'!');
    EXPECT_EQ(input.keyToUnicode(TK::VK::OemMinus), u'_');
}
