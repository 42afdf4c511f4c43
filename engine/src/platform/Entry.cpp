/*
 * Brings the program up, runs its main loop and shuts it down. SDL comes first, then the
 * application object, the window, the devices, the memory manager and finally the application's
 * own creation. If activateExistingInstance() returns true, the application is deleted and 0
 * returned before any window exists.
 */
#include "platform/Entry.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "Application.h"
#include "Assert.h"
#include "ContentDirectory.h"
#include "MemoryManager.h"
#include "platform/MainLoop.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

namespace TK::platform {

int runProgram(const ProgramHooks& hooks) {
    // POSIX threads need no attach step.
    gContentDirectory = "./media/";

    // SIGINT and SIGTERM end the program the way closing the window does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    installTerminationHandlers();
    // The signal hint must be set by now, or SDL would install its own SIGINT and SIGTERM handlers
    // here.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        const std::string text = std::string("Failed to initialise SDL: ") + SDL_GetError();
        reportAssert("TK", text.c_str(), __FILE__, __LINE__);
    }
    std::atexit(SDL_Quit);

    gApplication = hooks.createApplication();

    static SingleInstance instance;
    if (instance.activateExistingInstance()) {
        delete gApplication;
        gApplication = nullptr;
        return 0;
    }

    gApplication->setRunning(false);
    if (hooks.createPlatformConfig)
        hooks.createPlatformConfig();
    // Set before createMainWindow(), so the callback is in place for the window's whole life.
    setDestroyCallback(hooks.onWindowDestroy);
    createMainWindow();
    gApplication->initDevices();
    MemoryManager::create();

    gApplication->create();
    gApplication->setRunning(true);
    runMainLoop(hooks.isFullScreen, &instance);
    gApplication->shutdown();
}

}  // namespace TK::platform
