#include "platform/X11DisplayLoss.h"

#include <unistd.h>

#include <string>

#include "platform/PlatformLog.h"
// Xlib's macros (None, Bool, Status...) would clash with other headers: it comes last, and this
// file compiles on its own (engine/CMakeLists.txt).
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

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

namespace {

void (*gReportXError)(const char* text) = nullptr;

// The request's name as Xlib's own handler gives it: a core request's from Xlib's table, an
// extension's ("X_GLXCreateContext") from the extension the display knows by that major code.
// Xlib's tables and the display's list of extensions are read, no request is sent.
std::string requestName(Display* display, const XErrorEvent& event) {
    char name[256] = "";
    if (event.request_code < 128) {
        XGetErrorDatabaseText(display, "XRequest", std::to_string(event.request_code).c_str(), "", name, sizeof name);
        return name[0] ? name : "request " + std::to_string(event.request_code);
    }
    for (const _XExtension* extension = display->ext_procs; extension; extension = extension->next) {
        if (extension->codes.major_opcode != event.request_code || !extension->name)
            continue;
        const std::string key = std::string(extension->name) + "." + std::to_string(event.minor_code);
        XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", name, sizeof name);
        return name[0] ? name : key;
    }
    return "request " + std::to_string(event.request_code) + "." + std::to_string(event.minor_code);
}

int onXError(Display* display, XErrorEvent* event) {
    char error[256] = "";
    XGetErrorText(display, event->error_code, error, sizeof error);
    const std::string text = std::string("X Error of failed request: ") + error + " (" + requestName(display, *event) + ")";
    if (gReportXError)
        gReportXError(text.c_str());
    logLine("ERROR: " + text + ": the game ends");
    _exit(1);
}

}  // namespace

void reportXErrorsThrough(void (*report)(const char* text)) {
    gReportXError = report;
    XSetErrorHandler(onXError);
}

}  // namespace TK::platform
