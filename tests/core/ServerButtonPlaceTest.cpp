// A mouse button event takes the place the X server gave its own press or release, read from the
// window-system message SDL hands over just before it; no other event takes it. The messages and
// the events go through SDL's real queue and the engine's pump (platform::pollEvent), in the order
// SDL's X11 driver makes them: the server's message of a press, then the press made of it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "InputManager.h"
#include "platform/Events.h"
#include "support/ScriptedInput.h"

// Xlib last: its macros (None, Bool, Status...) would clash with the headers above.
#include <SDL_syswm.h>

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

// What SDL queues: the server's message of a button change, or an SDL event of its own.
struct Queued {
    enum Kind { ServerButton, ServerMotion, Button, TouchButton, Window } kind;
    bool down = true;
    int x = 0;
    int y = 0;
};

void push(const Queued& q) {
    SDL_Event event{};
    SDL_SysWMmsg message{};
    switch (q.kind) {
    case Queued::ServerButton:
    case Queued::ServerMotion: {
        SDL_VERSION(&message.version);
        message.subsystem = SDL_SYSWM_X11;
        XEvent& x = message.msg.x11.event;
        std::memset(&x, 0, sizeof x);
        if (q.kind == Queued::ServerButton) {
            x.xbutton.type = q.down ? ButtonPress : ButtonRelease;
            x.xbutton.button = Button1;
            x.xbutton.x = q.x;
            x.xbutton.y = q.y;
        } else {
            x.xmotion.type = MotionNotify;
            x.xmotion.x = q.x;
            x.xmotion.y = q.y;
        }
        event.type = SDL_SYSWMEVENT;
        event.syswm.msg = &message;  // SDL keeps a copy of the message with the event
        break;
    }
    case Queued::Button:
    case Queued::TouchButton:
        event = testsupport::mouseButtonEvent(q.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, q.x, q.y);
        if (q.kind == Queued::TouchButton)
            event.button.which = SDL_TOUCH_MOUSEID;
        break;
    case Queued::Window:
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_ENTER;
        break;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

#endif

}  // namespace

TEST(ServerButtonPlace, EachButtonEventTakesOnlyItsOwnServerPlace) {
#if !defined(SDL_VIDEO_DRIVER_X11)
    GTEST_SKIP() << "SDL was built without its X11 video driver";
#else
    TK::InputManager input;
    input.init();  // starts the queue, with the window-system messages
    using Q = Queued;
    struct Case {
        const char* name;
        std::vector<Queued> queued;
        TK::Point expected;  // where the button event's press or release is
    } cases[] = {
        {"a press at the server's place (SDL's is stale)",
         {{Q::ServerButton, true, 40, 50}, {Q::Button, true, 7, 7}}, {40, 50}},
        {"a release at the server's place", {{Q::ServerButton, false, 41, 51}, {Q::Button, false, 7, 7}}, {41, 51}},
        {"a touch press after a server press SDL made nothing of keeps its own place",
         {{Q::ServerButton, true, 40, 50}, {Q::TouchButton, true, 300, 200}}, {300, 200}},
        {"a touch press right after a server press keeps its own place",
         {{Q::ServerButton, true, 40, 50}, {Q::Window}, {Q::TouchButton, true, 300, 200}}, {300, 200}},
        {"a server press unpaired, then another server message: the next press keeps SDL's place",
         {{Q::ServerButton, true, 40, 50}, {Q::ServerMotion, true, 60, 60}, {Q::Button, true, 9, 9}}, {9, 9}},
        {"a server press unpaired, then another event", {{Q::ServerButton, true, 40, 50}, {Q::Window},
                                                         {Q::Button, true, 9, 9}}, {9, 9}},
        {"each of two presses with its own server place",
         {{Q::ServerButton, true, 40, 50}, {Q::ServerButton, true, 70, 80}, {Q::Button, true, 9, 9}}, {70, 80}},
        {"a server release is no press's place", {{Q::ServerButton, false, 40, 50}, {Q::Button, true, 9, 9}}, {9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Queued& q : c.queued)
            push(q);
        std::vector<TK::platform::Event> buttons;
        TK::platform::Event event;
        while (TK::platform::pollEvent(&event))
            if (event.type == TK::platform::EventType::MouseButton)
                buttons.push_back(event);
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(TK::Point(buttons[0].x, buttons[0].y), c.expected);
    }
#endif
}
