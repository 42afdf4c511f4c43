#include "InputManager.h"

namespace TK {

InputManager::InputManager() = default;
InputManager::~InputManager() = default;
void InputManager::init() {}
void InputManager::update() {}
void InputManager::handleEvent(const SDL_Event&) {}
}  // namespace TK
