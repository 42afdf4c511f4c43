#pragma once
#include "Singleton.h"

union SDL_Event;

namespace TK {

class InputManager : public Singleton<InputManager> {
public:
    InputManager();
    ~InputManager() override;
    void init();
    void update();
    // Every SDL event the window pump takes is handed here (edges, wheel, motion).
    void handleEvent(const SDL_Event& event);
};

}  // namespace TK
