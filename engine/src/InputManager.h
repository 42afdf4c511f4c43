#pragma once
#include "Singleton.h"

namespace TK {

class InputManager : public Singleton<InputManager> {
public:
    InputManager();
    ~InputManager() override;
    void init();
    void update();
};

}  // namespace TK
