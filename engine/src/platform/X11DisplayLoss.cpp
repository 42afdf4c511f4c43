#include "platform/X11DisplayLoss.h"

#include <unistd.h>

#include <string>

#include "platform/PlatformLog.h"
// Xlib's macros (None, Bool, Status...) would clash with other headers: it comes last, and this
// file compiles on its own (engine/CMakeLists.txt).
#include <X11/Xlib.h>

namespace TK::platform {

namespace {

// Xlib's own handler ends the process with exit(), whose exit handlers include SDL's quit: that
// waits for events on the dead connection and spins for ever, and a later SIGTERM only sets the
// frame loop's flag, which nothing reads any more. Here nothing runs after the log line: the
// kernel closes the connection with the process. Whatever moment the process ends at, the last
// save stays whole: each is written to a temporary file that is then renamed over the old one.
int onDisplayLost(Display* display) {
    const char* name = display ? DisplayString(display) : nullptr;
    logLine(std::string("ERROR: The connection to the X display ") + (name && *name ? name : "(unknown)") +
            " was lost: the game ends");
    _exit(kDisplayLostExitCode);
}

}  // namespace

void endProgramOnDisplayLoss() { XSetIOErrorHandler(onDisplayLost); }

}  // namespace TK::platform
