// The game-state manager: registration, switching at once and at the next frame, switches asked
// for during a switch, the mode and tutorial hooks, orientation, the design size and visible
// origin, and "setState" run from a Lua description.
#include <gtest/gtest.h>

#include "GameStatesSupport.h"
#include "InputManager.h"
#include "platform/Events.h"
#include "support/ScriptedInput.h"
#include "ui/Signal.h"
#include "ui/UIButton.h"

using namespace gamestates;

namespace {

// The state registered first becomes current without being loaded, so its load still lies ahead:
// the first switch to it, even to its own name, is what initialises it.
TEST_F(GameStatesTest, FirstRegisteredStateIsCurrentUnloadedAndADuplicateNameIsRefused) {
    GameStateManager& manager = managerWith({"Logo", "Menu"});
    EXPECT_EQ(currentName(), "Logo");
    EXPECT_FALSE(manager.getCurrentState()->isInitialised());
    manager.update(0.02f);
    manager.render();
    EXPECT_TRUE(events.take().empty()) << "an unloaded state is neither updated nor drawn";

    // A local object will do only because the manager refuses it. A state the manager accepts is
    // deleted together with the manager, which must not happen to an object on the stack.
    FakeState duplicate("Menu", &events);
    manager.addState(&duplicate);
    // Null must be ignored without taking a slot: the count below stays at 2 after both refused
    // calls.
    manager.addState(nullptr);
    EXPECT_EQ(manager.findState("Menu"), state("Menu"));
    EXPECT_NE(manager.findState("Menu"), &duplicate);
    EXPECT_EQ(manager.getStateCount(), 2u);
}

TEST_F(GameStatesTest, SwitchesOutsideAnUpdateHappenAtOnce) {
    GameStateManager& manager = managerWith({"Logo", "Menu", "Map"});
    struct Step {
        const char* name;
        Lines expected;
        const char* current;
    };
    // The steps share one manager, so each expected list depends on the steps before it. The first
    // "Logo" finds the state current but unloaded and gives a load with no deactivation; the third
    // finds it loaded earlier and gives an activation instead.
    const Step steps[] = {
        {"Logo", {"load Logo"}, "Logo"},
        {"Menu", {"deactivate Logo", "load Menu"}, "Menu"},
        {"Logo", {"deactivate Menu", "activate Logo"}, "Logo"},
        {"Logo", {"activate Logo"}, "Logo"},  // re-selecting: no deactivate, no load
        {"Nowhere", {}, "Logo"},
        {"", {}, "Logo"},
        {"Map", {"deactivate Logo", "load Map"}, "Map"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        manager.setState(step.name);
        // Taking the lines also empties the record, so each step sees only its own events. An
        // unknown or empty name must leave both the record and the current state untouched.
        EXPECT_EQ(events.take(), step.expected);
        EXPECT_EQ(currentName(), step.current);
    }
    EXPECT_EQ(lines->count("no state \"Nowhere\""), 1) << "a plain log line, not a warning";
    EXPECT_FALSE(lines->has("WARNING:", "Nowhere"));
}

TEST_F(GameStatesTest, ActiveModeHearsEveryStateLeftAndMainMenuReleasesIt) {
    GameStateManager& manager = managerWith({"Logo", "MainMenu"});
    manager.setState("Logo");
    events.take();
    FakeMode mode(&events);
    properties->setActiveMode(&mode);

    // Selecting the current state skips its deactivation, yet the mode is still told, and before
    // the activation. In a real change the mode hears of it between the deactivation of the old
    // state and the load of the new one.
    manager.setState("Logo");
    EXPECT_EQ(events.take(), (Lines{"mode left Logo", "activate Logo"})) << "re-selecting tells the mode too";
    manager.setState("MainMenu");
    EXPECT_EQ(events.take(), (Lines{"deactivate Logo", "mode left Logo", "load MainMenu", "mode release"}));
    manager.setState("MainMenu");
    EXPECT_EQ(events.take(), (Lines{"mode left MainMenu", "activate MainMenu", "mode release"}))
        << "released again although the menu is already current";

    // The new manager has no "MainMenu", so no state can change. The release therefore hangs on
    // the requested name and not on a switch that succeeds.
    managerWith({"Logo"});
    properties->setActiveMode(&mode);
    // Throws away what replacing the manager recorded, such as the deletion of the earlier states,
    // so that only the release remains to be compared.
    events.take();
    states->setState("MainMenu");
    EXPECT_EQ(events.take(), (Lines{"mode release"})) << "released even when no main menu exists";
    // The mode is local to this test, so the pointer to it has to be cleared before it goes out of
    // scope.
    properties->setActiveMode(nullptr);
}

// The clicks still waiting at a switch were made on the state before: the next state sees none of
// them (the log says how many went), and those made after the switch reach it.
TEST_F(GameStatesTest, AClickWaitingAtASwitchReachesNoState) {
    TK::InputManager input;
    input.init();
    // A click is a press and a release pushed to the SDL queue and then drained into the input
    // manager. No input update runs here, so the click stays waiting until a later frame.
    const auto click = [&input] {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event = testsupport::mouseButtonEvent(type, 40, 30);
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        TK::platform::Event event;
        while (TK::platform::pollEvent(&event))
            input.handleEvent(event);
    };
    // Each input update stands for one frame, and the result is the number of frames in which the
    // left button counts as pressed, so one delivered click gives 1.
    const auto pressesIn = [&input](int frames) {
        int presses = 0;
        for (int i = 0; i < frames; ++i) {
            input.update();
            presses += input.getMouseDevice()->isLeftButtonPressed() ? 1 : 0;
        }
        return presses;
    };
    GameStateManager& manager = managerWith({"Menu", "Map"});
    manager.setState("Menu");
    click();
    click();
    // The call comes from outside an update, so the switch and the dropping of both clicks happen
    // here, before any input update could deliver them.
    manager.setState("Map");
    // Four frames for two clicks leave room for one that would turn up late.
    EXPECT_EQ(pressesIn(4), 0);
    EXPECT_EQ(lines->count("dropped the clicks made before the screen changed to Map: 2"), 1);
    click();
    EXPECT_EQ(pressesIn(2), 1);
}

TEST_F(GameStatesTest, SwitchesAskedForDuringAnUpdateWaitForTheNextFrameAndTheLastOneWins) {
    GameStateManager& manager = managerWith({"Level", "Map", "Menu"});
    FakeTutorials tutorials(&events);
    manager.setState("Level");
    events.take();
    // The hook runs inside the manager's update, so both requests are held back. The second
    // replaces the first: Map is neither loaded nor activated in any later frame.
    state("Level")->onUpdate = [&] {
        manager.setState("Map");
        manager.setState("Menu");
    };
    manager.update(0.02f);
    EXPECT_EQ(events.take(), (Lines{"update Level 0.02", "tutorials 0.02"}));
    EXPECT_EQ(currentName(), "Level");
    EXPECT_EQ(manager.getPendingState(), state("Menu"));

    // With the hook gone, a mistaken update of Level in the switching frame would show as an extra
    // line and not as another request.
    state("Level")->onUpdate = nullptr;
    manager.update(0.03f);
    EXPECT_EQ(events.take(), (Lines{"deactivate Level", "load Menu"})) << "the switching frame updates nothing";
    EXPECT_EQ(manager.getPendingState(), nullptr);
    manager.update(0.01f);
    manager.render();
    EXPECT_EQ(events.take(), (Lines{"update Menu 0.01", "tutorials 0.01", "render Menu"}));
}

TEST_F(GameStatesTest, AStateStillLoadingGetsNoUpdateRenderOrOrientationAndNoTutorialUpdate) {
    // The manager is put together by hand because Map needs a constructor argument of its own. The
    // states are made with new and handed over: the manager deletes them.
    states = std::make_unique<GameStateManager>();
    states->setObserver(&gameStateLinks());
    FakeTutorials tutorials(&events);
    // The false keeps the state uninitialised after its load, as with loading spread over several
    // frames. The pointer is kept to finish that loading further down.
    auto* slow = new FakeState("Map", &events, false);
    states->addState(new FakeState("Logo", &events));
    states->addState(slow);
    states->setState("Map");
    // Logo was never loaded but is deactivated all the same: being current is enough. Map becomes
    // current at once, although it is not ready.
    EXPECT_EQ(events.take(), (Lines{"deactivate Logo", "load Map"}));
    states->update(0.02f);
    states->render();
    states->onOrientationChanged(1);
    EXPECT_TRUE(events.take().empty());
    EXPECT_EQ(states->getPortrait(), 1) << "the flag changes all the same";

    slow->setInitialised(true);  // the loading job's last step
    states->onOrientationChanged(0);
    states->update(0.02f);
    EXPECT_EQ(events.take(), (Lines{"orientation Map 0", "update Map 0.02", "tutorials 0.02"}));
}

// A request made while a switch is running is kept until that switch is complete, and then carried
// out as a full switch of its own. B is therefore loaded and left again even when C was asked for
// before B's load began.
TEST_F(GameStatesTest, SwitchesAskedForDuringASwitchFollowIt) {
    struct Case {
        const char* name;
        std::function<void(GameStatesTest&)> arrange;
        Lines expected;
    };
    const Case cases[] = {
        {"from load",
         [](GameStatesTest& t) { t.state("B")->onLoad = [&t] { t.states->setState("C"); }; },
         {"deactivate A", "load B", "deactivate B", "load C"}},
        {"from the deactivation of the state left",
         [](GameStatesTest& t) { t.state("A")->onLeave = [&t] { t.states->setState("C"); }; },
         {"deactivate A", "load B", "deactivate B", "load C"}},
        {"back to the state left, then on",
         [](GameStatesTest& t) {
             // Two requests from one load: the later one wins, so A is not activated on the way
             // and the lines equal those of the first case.
             t.state("B")->onLoad = [&t] {
                 t.states->setState("A");
                 t.states->setState("C");
             };
         },
         {"deactivate A", "load B", "deactivate B", "load C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager for each case, so that hooks set by one case cannot fire in the next.
        managerWith({"A", "B", "C"});
        states->setState("A");
        events.take();
        // The hooks go in after A is selected and the record emptied, so they fire only in the
        // switch to B that is being checked.
        c.arrange(*this);
        states->setState("B");
        EXPECT_EQ(events.take(), c.expected);
        EXPECT_EQ(currentName(), "C");
        // Later switches run normally again.
        states->setState("A");
        EXPECT_EQ(events.take(), (Lines{"deactivate C", "activate A"}));
    }
}

TEST_F(GameStatesTest, DestroyingDeletesEveryStateOnceAndTakesItsCommandAway) {
    managerWith({"A", "B", "C"});
    states->setState("B");
    events.take();
    // A state deleted by its owner leaves the registry and the current slot.
    delete state("B");
    EXPECT_EQ(events.take(), (Lines{"delete B"}));
    // Deleting the current state leaves no current state, and no other takes its place. The update
    // and render that follow must cope with that.
    EXPECT_EQ(states->getCurrentState(), nullptr);
    states->update(0.02f);
    states->render();
    EXPECT_EQ(states->getStateCount(), 2u);

    // Shows that the command was there before, so its absence after the manager is gone means
    // something.
    EXPECT_NE(registry->findBinder("setState"), nullptr);
    states.reset();
    Lines deleted = events.take();
    // Sorted because the order in which the manager deletes its states is not part of what is
    // checked.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (Lines{"delete A", "delete C"}));
    EXPECT_EQ(registry->findBinder("setState"), nullptr) << "no command may call a deleted manager";
    EXPECT_EQ(lines->count("GameStateManager::~GameStateManager()"), 1);

    // A second manager registers the command again and receives it.
    managerWith({"X", "Y"});
    runCommand("setState", {"Y"});
    EXPECT_EQ(events.take(), (Lines{"deactivate X", "load Y"}));
}

TEST_F(GameStatesTest, TheCommandOfAnotherOwnerIsKept) {
    struct Other {
        std::vector<std::string> calls;
        void setState(std::string name) { calls.push_back(name); }
    } other;
    // The name is taken before the manager exists. The manager must neither replace this binder
    // nor remove it when destroyed: the command run afterwards still reaches the other owner.
    registry->registerBinder("setState", new TK::LexBinder1<std::string, Other>(&other, &Other::setState));
    managerWith({"A"});
    states.reset();
    runCommand("setState", {"A"});
    EXPECT_EQ(other.calls, (Lines{"A"}));
}

TEST_F(GameStatesTest, LuaDescribedButtonSwitchesTheState) {
    managerWith({"MainMenu", "MainModeMap"});
    states->setState("MainMenu");
    events.take();
    TK::UIWidget* root = build(R"(
UI = { id = "menu", class = "UIWidget",
  childs = { { id = "btnPlay", class = "UIButton" }, { id = "btnStay", class = "UIButton" },
             { id = "btnBack", class = "UIButton" } },
  events = {
    { element = "btnPlay", slot = "clicked", command = "setState:MainModeMap" },
    { element = "btnStay", slot = "clicked", command = "setState: Nowhere" },
    { element = "btnBack", slot = "clicked", command = "setState:MainMenu" },
  },
}
)");
    ASSERT_NE(root, nullptr);
    auto* play = dynamic_cast<TK::UIButton*>(root->findChild("btnPlay"));
    auto* stay = dynamic_cast<TK::UIButton*>(root->findChild("btnStay"));
    auto* back = dynamic_cast<TK::UIButton*>(root->findChild("btnBack"));
    ASSERT_TRUE(play && stay && back);
    stay->getClickedSignal()->emit();
    EXPECT_EQ(currentName(), "MainMenu");
    play->getClickedSignal()->emit();
    EXPECT_EQ(events.take(), (Lines{"deactivate MainMenu", "load MainModeMap"}));
    EXPECT_EQ(currentName(), "MainModeMap");

    // Clicked from inside a state's update, the switch waits for the next frame.
    state("MainModeMap")->onUpdate = [back] { back->getClickedSignal()->emit(); };
    // The click arrives through the signal and the command, but still inside the manager's update,
    // so it is held back like a direct call. The menu was loaded at the start, hence "activate"
    // and not "load" in the lines below.
    states->update(0.02f);
    EXPECT_EQ(currentName(), "MainModeMap");
    states->update(0.02f);
    EXPECT_EQ(currentName(), "MainMenu");
    EXPECT_EQ(events.take(), (Lines{"update MainModeMap 0.02", "deactivate MainModeMap", "activate MainMenu"}));
    // The hook of MainModeMap still holds the back button that goes with this tree, so that state
    // must not be updated after this point.
    delete root;
}

TEST_F(GameStatesTest, DesignSizeFollowsThePlatformAndASquareScreenTakesTheOrientation) {
    struct Case {
        int width, height;
        float designW, designH;
        int portrait;
    };
    const Case cases[] = {
        {1024, 768, 1024, 768, 0},
        {768, 1024, 768, 1024, 1},
        {1000, 1000, 970, 1726, 1},  // a square screen counts as portrait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The old manager goes before the configuration is replaced, so it does not outlive the
        // one it was made under. The new manager then starts with the new platform size.
        states.reset();
        config = std::make_unique<TK::ConfigManager>(platformOf(c.width, c.height));
        managerWith({});
        EXPECT_EQ(states->getPortrait(), c.portrait);
        EXPECT_EQ(states->getDesignSize().x, c.designW);
        EXPECT_EQ(states->getDesignSize().y, c.designH);
    }
    // Still the manager of the last case, the square screen: turning to landscape swaps 970 x 1726
    // into 1726 x 970.
    states->onOrientationChanged(0);
    EXPECT_EQ(states->getDesignSize().x, 1726.0f);
    EXPECT_EQ(states->getDesignSize().y, 970.0f);
}

TEST(GameStateManagerOrigin, LetterboxedIsZeroAndCroppedIsTheHiddenPartInDesignUnits) {
    struct Case {
        float ox, oy, scale, x, y;
    };
    // A positive offset means bars and gives 0. A negative one is negated and divided by the
    // scale: -64 at 0.5 gives 128, and -10, -20 at 2 give 5, 10. A scale of 0 must give 0 and not
    // a division by zero.
    const Case cases[] = {
        {100, 0, 0.5f, 0, 0},      // bars left and right
        {0, 40, 1.0f, 0, 0},       // bars above and below
        {-64, 0, 0.5f, 128, 0},    // cropped sides
        {-10, -20, 2.0f, 5, 10},
        {-10, -20, 0.0f, 0, 0},    // no client area yet
    };
    for (const Case& c : cases) {
        const TK::Vector2<float> origin = GameStateManager::visibleOriginFor(TK::Vector2<float>(c.ox, c.oy), c.scale);
        EXPECT_EQ(origin.x, c.x) << c.ox << "," << c.oy;
        EXPECT_EQ(origin.y, c.y) << c.ox << "," << c.oy;
    }
}

TEST_F(GameStatesTest, MovieEndGoesToTheMainMenuOnlyWhenThereIsOne) {
    managerWith({"Logo"});
    // Logo is loaded first, so that even a mistaken re-selection at the end of the movie would
    // leave an "activate Logo" line.
    states->setState("Logo");
    events.take();
    states->onMovieFinished();
    EXPECT_EQ(currentName(), "Logo");
    EXPECT_TRUE(events.take().empty());
}

TEST_F(GameStatesTest, TheGamesOwnManagerStartsInTheLogoStateOrSaysItHasNone) {
    states = std::make_unique<GameStateManager>();
    addGameStates(*states);
    // Which branch runs depends on whether a logo state is among those registered. Without one,
    // the request for it is only logged and the first registered state stays current.
    if (IGameState* logo = states->findState("LogoGameState")) {
        EXPECT_EQ(states->getCurrentState(), logo);
    } else {
        EXPECT_EQ(lines->count("no state \"LogoGameState\""), 1);
        // The first state registered is current, not loaded.
        IGameState* level = states->findState("GameLevel");
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(states->getCurrentState(), level);
        EXPECT_FALSE(level->isInitialised());
        EXPECT_FALSE(lines->has("ERROR:", "LogoGameState"));
    }
    // Nothing is checked after this: the command only has to come back from an unknown name with
    // the game's own states registered.
    runCommand("setState", {"Nowhere"});
}

}  // namespace
