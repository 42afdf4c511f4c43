#pragma once
#include "Application.h"

// The game's application object. It fills the engine application's hooks.
class GameApplication : public Application {
public:
    GameApplication();
    ~GameApplication() override;

    void onUpdate() override;
    void onRender() override;
    void create() override;
    void destroy() override;
    void onUpdateLoading() override;
    void renderOverlay() override;
    void drawCursor(float scale) override;
};
