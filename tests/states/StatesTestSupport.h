#pragma once
// The fixture of the tests of the start-up screens and the mesh nodes, on the shared UI set-up
// (support/UIDevice.h): one real render device for the program (a hidden 256 x 144 window, design
// 256 x 144; the program registers testsupport::DeviceEnvironment), and per test a temporary
// content directory with the file system, textures and sprite managers, the input manager fed with
// scripted SDL events, a job manager and a game-state manager without the game's own states. The
// clock is the test's: every frame gets the time step the test gives.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameState.h"
#include "GameStateManager.h"
#include "InputManager.h"
#include "JobManager.h"
#include "RenderSystem.h"
#include "TextureManager.h"
#include "support/FramePixels.h"
#include "support/ScriptedInput.h"
#include "support/UIDevice.h"
#include "ui/LexBindedFunctionManager.h"

namespace statestest {

constexpr int kWidth = 256;
constexpr int kHeight = 144;

using DeviceEnvironment = testsupport::DeviceEnvironment;

// A state that only says what happened to it.
class NamedState : public IGameState {
public:
    explicit NamedState(std::string name) : mName(std::move(name)) {}
    void load() override {
        ++loads;
        setInitialised(true);
    }
    void unload() override {}
    void update(float) override { ++updates; }
    void render() override {}
    std::string getName() const override { return mName; }
    int loads = 0;
    int updates = 0;

private:
    std::string mName;
};

class StatesTest : public ::testing::Test, protected testsupport::UIContent {
protected:
    StatesTest() : testsupport::UIContent("pelloran_states") {}
    void SetUp() override {
        mRegistry = std::make_unique<TK::LexBindedFunctionManager>();
        mInput = std::make_unique<TK::InputManager>();
        mInput->init();
        mJobs = std::make_unique<TK::JobManager>();
        mStates = std::make_unique<GameStateManager>();
        device()->setFadeLevel(1.0f);
    }
    void TearDown() override {
        mStates.reset();
        mJobs.reset();
        mInput.reset();
        mRegistry.reset();
        device()->setFadeLevel(1.0f);
    }

    TK::RenderSystem* device() { return DeviceEnvironment::get()->device(); }
    GameStateManager& states() { return *mStates; }
    std::string currentName() const {
        return mStates->getCurrentState() ? mStates->getCurrentState()->getName() : "none";
    }

    // Writes a file below the content directory without listing it in any package.
    void writeLoose(const std::string& path, const std::string& data) { mContent->write(path, data); }

    // Scripted mouse buttons, applied at the next frame.
    void press(Uint8 button = SDL_BUTTON_LEFT) { mScript.press(button); }
    void release(Uint8 button = SDL_BUTTON_LEFT) { mScript.release(button); }

    // Lets the loading jobs finish (the engine shows its loading scene meanwhile).
    void finishJobs() {
        while (mJobs->update() > 0)
            std::this_thread::yield();
    }
    // One frame: the input, then the state manager with the given time step.
    void frame(float dt) { frame(dt, [] {}); }
    // One frame in which `beforeStates` acts on the input before the states see it (as the engine's
    // movie player does).
    void frame(float dt, const std::function<void()>& beforeStates) {
        mScript.deliver(*mInput);
        mInput->update();
        beforeStates();
        mStates->update(dt);
    }
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }
    // Draws the current state into a fresh frame and reads it back.
    testsupport::Image drawFrame() {
        return testsupport::drawAndRead(device(), *mTextures, [this] { mStates->render(); });
    }

    std::unique_ptr<TK::LexBindedFunctionManager> mRegistry;
    std::unique_ptr<TK::InputManager> mInput;
    std::unique_ptr<TK::JobManager> mJobs;
    std::unique_ptr<GameStateManager> mStates;

private:
    testsupport::ScriptedInput mScript{10, 10};
};

}  // namespace statestest
