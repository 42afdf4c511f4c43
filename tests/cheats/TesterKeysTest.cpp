// The tester build's keys, on release: F11 the statistics overlay, F10 the slow mode, F3 the
// untextured drawing.
#include "InputManager.h"
#include "platform/Events.h"
#include "RenderSystem.h"
#include "app/GameApplicationFixture.h"

using namespace gameapp;

namespace {

class TesterKeys : public GameApplicationTest {
public:
    // Down in one frame, up in the next: the key acts on the second.
    void tap(SDL_Scancode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = key;
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        frame(0.02);
        event.type = SDL_KEYUP;
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        frame(0.02);
    }
};

TEST_F(TesterKeys, EachKeyTogglesItsSwitchOnRelease) {
    start();
    TK::RenderSystem* render = TK::RenderSystem::getInstance();
    struct Step {
        SDL_Scancode key;
        bool debug, slow, wireframe;
    };
    const Step steps[] = {
        {SDL_SCANCODE_F11, true, false, false}, {SDL_SCANCODE_F10, true, true, false},
        {SDL_SCANCODE_F3, true, true, true},    {SDL_SCANCODE_F10, true, false, true},
        {SDL_SCANCODE_F11, false, false, true}, {SDL_SCANCODE_F3, false, false, false},
        {SDL_SCANCODE_F12, false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(SDL_GetScancodeName(step.key));
        tap(step.key);
        EXPECT_EQ(app->isShowingDebugInfo(), step.debug);
        EXPECT_EQ(app->isSlowMode(), step.slow);
        EXPECT_EQ(render->isWireframe(), step.wireframe);
    }
}

TEST_F(TesterKeys, TheOverlayDrawsItsFourteenLines) {
    start();
    tap(SDL_SCANCODE_F11);
    Quads quads;
    TK::RenderSystem::setDrawObserver(&Quads::observe, &quads);
    frame(0.02);
    TK::RenderSystem::setDrawObserver(nullptr, nullptr);
    // The lines start at y = 20, 40, ... 280, at the left edge of the visible design frame.
    std::vector<int> rows(15, 0);
    for (const auto& c : quads.corners)
        for (int line = 1; line <= 14; ++line)
            rows[line] += std::fabs(c.y - 20.0f * float(line)) < 2.0f && c.x >= 0.0f && c.x < 400.0f;
    for (int line = 1; line <= 14; ++line)
        EXPECT_GT(rows[line], 5) << "line " << line;
}

}  // namespace
