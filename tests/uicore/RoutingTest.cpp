// Input routing driven through the real input manager: scripts of frames of synthetic SDL input,
// each checked against what every widget received (messages "name:kind", key messages
// "name:kind/key", state changes "name>state") in that frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <sstream>
#include <thread>

#include "InputManager.h"
#include "platform/Events.h"
#include "UiTestSupport.h"

namespace {

using uitest::ProbeWidget;

// One step of a script. Its commands all go in before a single update of the input and of the
// manager, so they share one frame.
struct Frame {
    const char* input;   // "move X Y", "press", "release", "rpress", "rrelease", "wheel N", "down KEY",
                         // "up KEY", "show NAME", "hide NAME", separated by ';'
    const char* expect;  // the journal of the frame
};

// Scripts name the keys, while the journal shows the codes the widgets receive: "Return" arrives
// as 13 and "A" as 65.
SDL_Scancode scancodeOf(const std::string& key) {
    if (key == "Return")
        return SDL_SCANCODE_RETURN;
    // SDL numbers the letter scancodes in sequence, so the distance from 'A' is enough: "C" gives
    // SDL_SCANCODE_A + 2.
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key[0] - 'A'));
    // A mistyped key marks the test as failed but lets the script run on.
    ADD_FAILURE() << "unknown key " << key;
    return SDL_SCANCODE_UNKNOWN;
}

class RoutingTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        input.init();
    }

    void button(uint8_t which, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = which;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        // The event carries the pointer position of this moment, so a later move in the same frame
        // does not change where the button was pressed or let go.
        event.button.x = mX;
        event.button.y = mY;
        input.handleEvent(TK::platform::translateEvent(event));
    }
    void apply(const std::string& command) {
        // Reading with >> skips the blank left after a ';', so the " move 105 105" of "press; move
        // 105 105" is read correctly.
        std::istringstream in(command);
        std::string verb;
        in >> verb;
        SDL_Event event{};
        if (verb == "move") {
            in >> mX >> mY;
            event.type = SDL_MOUSEMOTION;
            event.motion.x = mX;
            event.motion.y = mY;
            input.handleEvent(TK::platform::translateEvent(event));
        } else if (verb == "press" || verb == "release") {
            button(SDL_BUTTON_LEFT, verb == "press");
        } else if (verb == "rpress" || verb == "rrelease") {
            button(SDL_BUTTON_RIGHT, verb == "rpress");
        } else if (verb == "wheel") {
            event.type = SDL_MOUSEWHEEL;
            in >> event.wheel.y;
            event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            input.handleEvent(TK::platform::translateEvent(event));
        } else if (verb == "down" || verb == "up") {
            std::string key;
            in >> key;
            event.type = verb == "down" ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.keysym.scancode = scancodeOf(key);
            input.handleEvent(TK::platform::translateEvent(event));
        } else if (verb == "show" || verb == "hide") {
            std::string name;
            in >> name;
            // The command runs at once, before the updates of the frame, so the routing of that
            // same frame already sees the widget shown or hidden.
            runCommand(verb + "Forcibly", {name});
        } else if (!verb.empty()) {
            ADD_FAILURE() << "unknown input " << command;
        }
    }
    // Runs the frames; each frame's journal must match.
    void play(const std::vector<Frame>& frames, const std::string& label = "") {
        // Drops what setting up the widgets wrote, so the first frame is compared with its own
        // entries alone.
        journal.take();
        for (size_t i = 0; i < frames.size(); ++i) {
            std::stringstream commands(frames[i].input);
            std::string command;
            while (std::getline(commands, command, ';'))
                apply(command);
            // The input has to be updated first, since the manager routes what the input manager
            // holds for this frame.
            input.update();
            manager->update();
            EXPECT_EQ(journal.take(), frames[i].expect) << label << " frame " << i << " (" << frames[i].input << ")";
        }
    }
    ProbeWidget* probe(const std::string& name, TK::UIWidget* parent, float x, float y, float w, float h) {
        ProbeWidget* widget = uitest::probe(&journal, name, parent, x, y, w, h);
        // Roots are handed to the manager; a child is reached through its parent.
        if (!parent)
            manager->addWidget(widget);
        return widget;
    }
    // A window with a button at (10, 10) and a label at (100, 100).
    void windowWithButtonAndLabel() {
        ProbeWidget* win = probe("win", nullptr, 0, 0, 200, 200);
        probe("btn", win, 10, 10, 50, 50);
        probe("lbl", win, 100, 100, 20, 20);
    }

    TK::InputManager input;
    int mX = 0;
    int mY = 0;
};

TEST_F(RoutingTest, HoverFollowsThePointerAndMouseMessagesReachTheWidgetsUnderIt) {
    windowWithButtonAndLabel();
    // Mouse messages go to the child first and then to its window. Nothing is captured here, so
    // when the held button is moved to the label, the held message 2 and the release 3 go to the
    // label and "btn" hears no more of the press. The wheel gives one message per frame whatever
    // its amount: 7 for 2, 8 for -1, none for 0.
    play({
        {"move 20 20", "btn>onSelect win>onSelect"},
        {"press", "btn:1 win:1"},
        {"", "btn:2 win:2"},
        {"move 105 105", "btn>onIdle lbl>onSelect lbl:2 win:2"},
        {"release", "lbl:3 win:3"},
        {"wheel -1", "lbl:8 win:8"},
        {"wheel 2", "lbl:7 win:7"},
        {"wheel 0", ""},
        {"move 300 300", "win>onIdle lbl>onIdle"},  // the window's "onIdle" reaches its children
    });
}

// A press and a release made before a move of the same frame are routed where they were made; the
// button held goes on at the pointer.
TEST_F(RoutingTest, APressAndAReleaseAreRoutedWhereTheyWereMade) {
    windowWithButtonAndLabel();
    // In the second frame the press goes to "btn" at (20, 20), and the hover moves to "lbl" a
    // frame later. In the fourth, the release pulls the hover back to "btn" for its own message,
    // and the frame after that returns it to (105, 105).
    play({
        {"move 20 20", "btn>onSelect win>onSelect"},
        {"press; move 105 105", "btn:1 win:1"},
        {"", "btn>onIdle lbl>onSelect lbl:2 win:2"},
        {"move 20 20; release; move 105 105", "btn>onSelect btn:3 lbl>onIdle win:3"},
        {"", "btn>onIdle lbl>onSelect"},
    });
    // Neither the moves nor the release change the press position, though the pointer is now at
    // (105, 105).
    EXPECT_EQ(manager->getController()->getPressPosition(), TK::Vector2<float>(20, 20));
}

TEST_F(RoutingTest, PressPositionFollowsBothButtons) {
    probe("win", nullptr, 0, 0, 200, 200);
    TK::UIController* controller = manager->getController();
    // The right press is routed on its own, for the widget it lands on to own it.
    play({{"move 30 40; rpress", "win>onSelect win:9"}});
    EXPECT_EQ(controller->getPressPosition(), TK::Vector2<float>(30, 40));
    EXPECT_FALSE(controller->isLeftButtonDown());
    // Letting the right button go sends no message. The left press then replaces the position that
    // the right one had set.
    play({{"rrelease; move 50 60", ""}, {"press", "win:1"}});
    EXPECT_EQ(controller->getPressPosition(), TK::Vector2<float>(50, 60));
    EXPECT_EQ(controller->getPointerPosition(), TK::Vector2<float>(50, 60));
    EXPECT_TRUE(controller->isLeftButtonDown());
}

TEST_F(RoutingTest, OneMessagePerFrameWithTheLowestKeyAndTheButtonFirst) {
    ProbeWidget* win = probe("win", nullptr, 0, 0, 200, 200);
    probe("btn", win, 10, 10, 50, 50);
    // Return (13) goes ahead of A (65), so A's press is not reported and A is first heard of as
    // held, 5/65. B goes down in the frame the button takes, so it too starts with 5/66, and A's
    // release is lost in the same way. Keys reach the window before its child, the reverse of
    // mouse messages.
    play({
        {"move 300 300", ""},
        {"down A; down Return", "win:4/13 btn:4/13"},  // keys reach every reachable widget
        {"", "win:5/13 btn:5/13"},
        {"up Return", "win:6/13 btn:6/13"},
        {"", "win:5/65 btn:5/65"},
        {"press; down B", ""},  // the button wins: message 1, not delivered out here
        {"up A", ""},           // held button: message 2
        {"release", ""},
        {"", "win:5/66 btn:5/66"},
        {"up B", "win:6/66 btn:6/66"},
        {"", ""},
    });
}

TEST_F(RoutingTest, ClippedOutWidgetsGetNoKeys) {
    ProbeWidget* win = probe("win", nullptr, 0, 0, 200, 200);
    ProbeWidget* inside = probe("inside", win, 0, 0, 10, 10);
    ProbeWidget* outside = probe("outside", win, 150, 150, 10, 10);
    // Both children get the same clip rectangle, so their positions alone decide: (0, 0) is inside
    // it and (150, 150) is outside.
    inside->setClipRect(TK::Rect(0, 0, 100, 100));
    outside->setClipRect(TK::Rect(0, 0, 100, 100));
    play({{"move 300 300; down A", "win:4/65 inside:4/65"}});
}

TEST_F(RoutingTest, AModalWindowShownLaterTakesTheInput) {
    ProbeWidget* back = probe("back", nullptr, 0, 0, 200, 200);
    probe("backBtn", back, 10, 10, 50, 50);
    ProbeWidget* dialog = probe("dialog", nullptr, 100, 100, 50, 50);
    // Hidden at first, so that "back" can take the hover before the dialog cuts it off.
    dialog->hideForcibly();
    // Showing the dialog takes the hover from "back" although the pointer has not moved. At (20,
    // 20) the mouse then reaches nobody, while the keys go to the dialog without the pointer being
    // over it.
    play({
        {"move 20 20", "backBtn>onSelect back>onSelect"},
        {"show dialog", "dialog>onIdle back>onIdle backBtn>onIdle"},
        {"press", ""},
        {"release", ""},
        {"down A", "dialog:4/65"},
        {"up A", "dialog:6/65"},
        {"move 120 120; press", "dialog>onSelect dialog:1"},
    });
}

TEST_F(RoutingTest, CaptureKeepsTheMouseMessages) {
    struct Case {
        bool exclusive;
        std::vector<Frame> frames;
    };
    // The two scripts differ in the item's state. Under an exclusive capture it stays selected
    // with the pointer at (150, 150), and goes idle once the release and the key messages are
    // over; under a shared one it goes idle as soon as the pointer leaves. In the exclusive script
    // the release wins the frame over "down A", so the key is first seen as held.
    const Case cases[] = {
        {true,
         {
             {"move 15 15; press", "item>onSelect item:1 area>onSelect area:1"},
             {"move 150 150", "area:2"},  // outside, still the area's; its children see nothing
             {"down A; release", "area:3"},
             {"", "area:5/65 item:5/65"},  // key messages leave the hover states alone
             {"up A", "area:6/65 item:6/65"},
             {"", "area>onIdle item>onIdle"},
         }},
        {false,
         {
             {"move 15 15; press", "item>onSelect item:1 area>onSelect area:1"},
             {"move 150 150", "item>onIdle area:2"},  // the children are routed as usual
             {"release", "area:3"},
             {"", "area>onIdle"},
         }},
    };
    for (const Case& c : cases) {
        // A new manager for each case, so that widgets of the case before cannot receive anything;
        // the input manager is kept.
        manager = std::make_unique<TK::UIManager>();
        ProbeWidget* area = probe("area", nullptr, 0, 0, 100, 100);
        probe("item", area, 10, 10, 20, 20);
        area->onMessage = [this, area, exclusive = c.exclusive](int32_t message) {
            if (message == TK::UIMessage::LeftPressed) {
                // The capture is asked for while the press message is being routed, which is when
                // the press is new enough to be taken.
                manager->takePress(area, exclusive);
            } else if (message == TK::UIMessage::LeftReleased) {
                manager->releaseCapture(area);
            }
        };
        play(c.frames, c.exclusive ? "exclusive" : "shared");
    }
}

TEST_F(RoutingTest, OutsideClickHidesOnlyOnAPressOutsideAReachableModalWidget) {
    struct Case {
        const char* name;
        bool modal;
        std::vector<Frame> frames;
    };
    // The popup covers 50 to 100 both ways, so (10, 10) is outside and (60, 60) inside. A move,
    // the wheel or a key leaves it shown, and so does a release outside; it is the press that
    // hides it. In the last frame of the first case the press also displaces the key's release
    // message.
    const Case cases[] = {
        {"press outside",
         true,
         {{"move 10 10", ""}, {"wheel 1", ""}, {"down A", "popup:4/65"}, {"up A; press", "popup>onHide"}}},
        {"press inside, release outside",
         true,
         {{"move 60 60; press", "popup>onSelect popup:1"}, {"move 10 10", "popup>onIdle"}, {"release", ""}}},
        {"not modal", false, {{"move 10 10; press", ""}, {"release", ""}}},
    };
    for (const Case& c : cases) {
        manager = std::make_unique<TK::UIManager>();
        ProbeWidget* popup = probe("popup", nullptr, 50, 50, 50, 50);
        popup->setHideWidgetOnOutsideClick(true);
        popup->setModal(c.modal);
        play(c.frames, c.name);
        // The first case ends with the button down. The input manager outlives the case, so the
        // button must be up, and a frame run, before the next script presses again.
        apply("release");
        input.update();
    }
}

TEST_F(RoutingTest, PostedSignalsRunAfterRoutingWithoutTheLock) {
    ProbeWidget* win = probe("win", nullptr, 0, 0, 200, 200);
    ProbeWidget* btn = probe("btn", win, 10, 10, 50, 50);
    probe("after", win, 100, 100, 10, 10);
    // The signal is posted from inside the routing, before the window has received its own message
    // for this release.
    btn->onMessage = [this, btn](int32_t message) {
        if (message == TK::UIMessage::LeftReleased)
            manager->postSignal(&btn->clicked);
    };
    struct Handler : TK::IFunction {
        uitest::Journal* journal;
        TK::Mutex* lock;
        Handler(uitest::Journal* j, TK::Mutex* l) : journal(j), lock(l) {}
        void call() override {
            bool lockedElsewhere = true;
            // The lock is tried from another thread, because a mutex that its holder may take
            // again would look free to the emitting thread itself.
            std::thread probeThread([&] {
                lockedElsewhere = lock->tryLock();  // true when it failed
                if (!lockedElsewhere)
                    lock->unlock();
            });
            // The thread writes lockedElsewhere by reference, so it must have ended before the
            // value is read.
            probeThread.join();
            journal->add(lockedElsewhere ? "handler(locked)" : "handler");
        }
    };
    btn->clicked.connect(new Handler(&journal, manager->getLock()));
    // The same signal gets a command bound by name besides the handler connected directly, and
    // both have to run.
    manager->bindEvent(btn, "clicked", "hide: win");
    // The signal is posted at "btn:3", yet "win:3" still comes before "handler": the handlers wait
    // until the routing is done. The bound command runs after the connected handler, and hiding
    // the window reaches both of its children.
    play({
        {"move 20 20; press", "btn>onSelect btn:1 win>onSelect win:1"},
        {"release", "btn:3 win:3 handler win>onHide btn>onHide after>onHide"},
    });
}

}  // namespace
