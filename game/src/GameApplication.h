#pragma once

// The game's application object. It fills the engine application's hooks.
class GameApplication {
public:
    GameApplication();
};
