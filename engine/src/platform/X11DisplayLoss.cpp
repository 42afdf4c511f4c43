#include "platform/X11DisplayLoss.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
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

// The report, or Xlib's own words and exit code where none was set; never returns.
[[noreturn]] void endWithXError(const char* text) {
    if (gReportXError)
        gReportXError(text);
    logLine(std::string("ERROR: ") + text + ": the game ends");
    _exit(1);
}

// Once reports are deferred: the first error's text, kept until the frame loop reports it. Only
// the first is kept: the requests that follow it on the same window fail as well, and once the
// box is answered, the window system's steps after it (raising the window it came from) make more.
enum KeptXError { kNoneKept, kKeeping, kKept };
std::atomic<bool> gDeferXErrors{false};
std::atomic<int> gKeptXError{kNoneKept};
char gKeptXErrorText[512];

int onXError(Display* display, XErrorEvent* event) {
    char error[256] = "";
    XGetErrorText(display, event->error_code, error, sizeof error);
    const std::string text = std::string("X Error of failed request: ") + error + " (" + requestName(display, *event) + ")";
    if (!gDeferXErrors.load())
        endWithXError(text.c_str());
    int none = kNoneKept;
    if (gKeptXError.compare_exchange_strong(none, kKeeping)) {
        std::snprintf(gKeptXErrorText, sizeof gKeptXErrorText, "%s", text.c_str());
        gKeptXError.store(kKept);
    }
    // Back into Xlib, which goes on as after any failed request.
    return 0;
}

}  // namespace

void reportXErrorsThrough(void (*report)(const char* text)) {
    gReportXError = report;
    XSetErrorHandler(onXError);
}

void deferXErrorReports() { gDeferXErrors.store(true); }

void reportDeferredXError() {
    if (gKeptXError.load() == kKept)
        endWithXError(gKeptXErrorText);
}

}  // namespace TK::platform
