#pragma once
// Crash report for faults nothing handles. install() sets signal handlers (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGTRAP, SIGABRT, each on an alternate stack) and a handler for uncaught C++ exceptions.
// On a fault the handler writes "TK.dmp" in the working directory, always as a new file (a file at
// that name is removed first, whatever other names it has; anything else there is left as it is,
// never followed): the message "Unhandled exception at 0x%p. Exception code 0x%p", the crash report
// (exception record, registers, backtrace, raw stack) and the loaded modules. It prints
// "TK dump created.\n" (or the failure text) on standard output, the message and the short report on
// standard error, and ends the process with the signal. Only async-signal-safe calls are used on the
// signal path.
#include <cstdint>

namespace TK {
namespace CrashHandler {

// Exception codes used in the report, as the platform-neutral texts expect them.
constexpr uint32_t kAccessViolation = 0xC0000005u;
constexpr uint32_t kIllegalInstruction = 0xC000001Du;
constexpr uint32_t kIntegerDivideByZero = 0xC0000094u;
constexpr uint32_t kIntegerOverflow = 0xC0000095u;
constexpr uint32_t kFloatDivideByZero = 0xC000008Eu;
constexpr uint32_t kFloatInvalid = 0xC0000090u;
constexpr uint32_t kBreakpoint = 0x80000003u;
constexpr uint32_t kAbort = 0x40000015u;
constexpr uint32_t kCppException = 0xE06D7363u;

// Installs the handlers (once) and prepares the calling thread.
void install();
bool isInstalled();

// Records the calling thread's stack bounds and gives it an alternate signal stack. TK::Thread calls
// these at the start and the end of every thread it runs.
void prepareThread();
void releaseThread();

// The report path outside a signal (a fatal assertion answered with OK, an uncaught exception):
// writes the dump and the report, shows the "Dump" box when a display exists, and ends the process
// with the given signal (also when SIGINT, SIGTERM or a SIGHUP not ignored comes while the box waits:
// the box goes with the process).
[[noreturn]] void reportFatal(uint32_t code, int endSignal);

// Ends the process with the signal, as its default action does (no handler of its own runs). Only
// calls that are safe in a signal handler.
[[noreturn]] void endWithSignal(int signal);

// Exception code for a signal and its si_code.
uint32_t exceptionCodeForSignal(int signal, int code);

}  // namespace CrashHandler
}  // namespace TK
