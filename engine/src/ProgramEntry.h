#pragma once
// The program shell: what runs above the engine managers and the game, from the entry point to
// the end of the frame loop.

class Application;

namespace TK::shell {

// What the program entry needs of the game.
struct ProgramHooks {
    // Creates the game's application object (its constructor runs the engine start-up).
    Application* (*createApplication)() = nullptr;
    // Creates the platform configuration once the program knows it is the only instance.
    void (*createPlatformConfig)() = nullptr;
    // The current profile's full-screen option, read on every loop pass.
    bool (*isFullScreen)() = nullptr;
    // Called when the window is destroyed, before the loop ends (the social-data save).
    void (*onWindowDestroy)() = nullptr;
};

// The program: content directory, single-instance test, application, window, devices, memory
// manager, the game's create, the frame loop and the shut-down (which ends the process with 0).
// Returns 0 only when another instance was found and answered the request to raise its window;
// 1 when something holds the single-instance lock but does not answer (an ERROR line says so).
int runProgram(const ProgramHooks& hooks);

}  // namespace TK::shell
