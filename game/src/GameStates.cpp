/*
 * Creates the game's screens, hands them to the state manager and links its switches and frames to
 * the active mode and the tutorials. The modes must already be among the profile components when
 * addModeStates runs, as it finds them there by type.
 */
#include "GameStates.h"

#include "GameProperties.h"
#include "GameStateManager.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"
#include "states/LogoGameState.h"
#include "states/MainMenu.h"
#include "states/MovieState.h"
#include "tutorial/TutorialList.h"

namespace {

class GameStateLinks : public GameStateObserver {
public:
    void onStateLeft(const std::string& name) override {
        if (Mode* mode = activeMode())
            mode->onStateDeactivated(name);
    }
    void onStateAsked(const std::string& name) override {
        if (name != MainMenu::kName)
            return;
        if (Mode* mode = activeMode())
            mode->release();
    }
    void afterStateUpdate(float dt) override {
        if (TutorialList* tutorials = TutorialList::instancePointer())
            tutorials->update(dt);
    }
};

}  // namespace

void addGameStates(GameStateManager& states) {
    // The logo state only runs first: registered first, it is current (not loaded) until the first
    // switch.
    IGameState* level = new GameLevel();
    IGameState* movie = new MovieState();
    IGameState* menu = new MainMenu();
    states.addState(new LogoGameState());
    states.addState(menu);
    states.addState(movie);
    states.addState(level);
    // In a manager that was empty the logo is already current, so this switches it to itself: no
    // onDeactivate, just its load.
    states.setState(LogoGameState::kName);
}

void addModeStates(GameProperties& properties) {
    for (ProfileComponent* component : properties.getComponents())
        if (Mode* mode = dynamic_cast<Mode*>(component))
            mode->createStates();
}

GameStateObserver& gameStateLinks() {
    // Static, because the manager keeps only a bare pointer to its observer.
    static GameStateLinks links;
    return links;
}
