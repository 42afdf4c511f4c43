#include "Assert.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <cxxabi.h>

#include "AllocOperators.h"
#include "LogSystem.h"
#include "Singleton.h"
#include "platform/CrashHandler.h"
#include "platform/MessageBox.h"

namespace TK {

namespace {
// Keeps the replaced allocation operators in every program that can assert.
[[maybe_unused]] const int* const gKeepOperators = &gAllocOperatorsAnchor;
thread_local int tAssertDepth = 0;
}  // namespace

std::string demangleTypeName(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = (status == 0 && readable) ? readable : mangled;
    std::free(readable);
    return result;
}

void reportMissingSingleton(const char* mangledTypeName) {
    std::string text = "Singleton not initialized: class " + demangleTypeName(mangledTypeName);
    reportAssert("TK", text.c_str(), "singleton", 40);
}

void reportLoadFault(const std::string& description, const std::string& why, const char* file, int line) {
    const std::string text = why.empty() ? description : description + "\n  " + why;
    reportAssert("TK", text.c_str(), file, line);
}

void reportAssert(const char* name, const char* description, const char* file, int line) {
    // Built on the stack: this routine also reports a failed allocation.
    char text[4096];
    std::snprintf(text, sizeof text, "Name:\n  %s\n\nDescription:\n  %s\n\nFile:\n  %s\n\nLine:\n  %d",
                  name ? name : "", description ? description : "", file ? file : "", line);

    if (++tAssertDepth > 1) {
        // An assertion while reporting one (a failing log output, for example): just end.
        std::fprintf(stderr, "An error was occured\n%s\n", text);
        std::fflush(stderr);
        _exit(-1);
    }

    if (LogSystem* log = LogSystem::instancePointer()) {
        char entry[sizeof text + 32];
        std::snprintf(entry, sizeof entry, "ERROR: Assert occured\n %s", text);
        log->log(entry, 0);
    }

    // Cancel ends the program; so does SIGINT, SIGTERM or SIGHUP while the box waits.
    constexpr int kCancelExitCode = -1;
    if (showMessageBox("An error was occured", text, kCancelExitCode) == MessageBoxAnswer::Cancel) {
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(kCancelExitCode);
    }
    CrashHandler::reportFatal(CrashHandler::kBreakpoint, SIGTRAP);
}

}  // namespace TK
