#pragma once
// The wiring of the game's states: its own states, the modes' states, and what the game adds to
// the state manager's switches and frames.
class GameProperties;
class GameStateManager;
class GameStateObserver;

// Registers the logo, the main menu, the cut-scene and the level states and enters the logo
// state. The level map is the main mode's: the mode registers it itself.
void addGameStates(GameStateManager& states);

// Once the game-state manager exists: every mode registered with the profiles adds its own game
// states, in name order.
void addModeStates(GameProperties& properties);

// The game's observer of the switches: the active mode hears which state was left and is released
// when the main menu is asked for; the tutorials run after each frame's state update.
GameStateObserver& gameStateLinks();
