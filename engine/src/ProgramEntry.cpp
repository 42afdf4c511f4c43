#include "ProgramEntry.h"

#include <string>

#include "Application.h"
#include "Assert.h"
#include "ContentDirectory.h"
#include "LogSystem.h"
#include "MainLoop.h"
#include "MainWindow.h"
#include "MemoryManager.h"
#include "Termination.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/WindowSystem.h"
#include "platform/X11DisplayLoss.h"

namespace TK::shell {

namespace {

void reportXError(const char* text) { reportAssert("TK", text, __FILE__, __LINE__); }

}  // namespace

int runProgram(const ProgramHooks& hooks) {
    // POSIX threads need no attach step.
    gContentDirectory = "./media/";

    // Before anything else opens a file: with few files allowed, a fatal error's box still shows.
    reserveFilesForBoxes();

    // SIGINT, SIGTERM and SIGHUP: at once while starting; while the frame loop runs, the close that
    // closing the window makes; during the exit save, once it has ended; and every close within its
    // bound (Termination.h).
    installTerminationHandlers();

    // A second start asks the first to raise its window and ends before it opens anything (the
    // display, the sound device, the content), unless what holds the lock does not answer: then
    // the log is opened to say so.
    static platform::SingleInstance instance;
    if (instance.activateExistingInstance()) {
        if (instance.unanswered().empty())
            return 0;
        LogSystem log;
        const std::string line = "ERROR: The game's lock " + instance.lockPath() +
                                 " is held, but what holds it does not answer the request to bring its window "
                                 "forward (" + instance.unanswered() + "): this start ends";
        logLine(line.c_str());
        return 1;
    }

    // A window or an OpenGL context that the X server refuses to make ends the start as every
    // other start failure does: the fatal box with the reason.
    platform::reportXErrorsThrough(reportXError);
    std::string error;
    if (!platform::startWindowSystem(&error)) {
        const std::string text = "Failed to initialise SDL: " + error;
        reportAssert("TK", text.c_str(), __FILE__, __LINE__);
    }

    gApplication = hooks.createApplication();

    gApplication->setRunning(false);
    if (hooks.createPlatformConfig)
        hooks.createPlatformConfig();
    setDestroyCallback(hooks.onWindowDestroy);
    createMainWindow();
    gApplication->initDevices();
    // The window and its OpenGL context stand, and the window may soon hold the keyboard: from
    // here a refused request is reported by the frame loop, outside Xlib (X11DisplayLoss.h).
    platform::deferXErrorReports();
    MemoryManager::create();

    gApplication->create();
    gApplication->setRunning(true);
    runMainLoop(hooks.isFullScreen, &instance);
    gApplication->shutdown();
}

}  // namespace TK::shell
