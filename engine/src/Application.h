#pragma once
#include "WindowInfo.h"

// Base of the game's application object; owns every engine manager.
class Application {
public:
    Application();
    virtual ~Application();

    WindowInfo* getWindowInfo() { return mWindowInfo; }

private:
    WindowInfo* mWindowInfo;
};

extern Application* gApplication;
