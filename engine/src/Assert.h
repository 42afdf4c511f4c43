#pragma once
// The one fatal-assertion routine of the program. It never returns: the box "An error was occured"
// shows the name, description, source file and line; Cancel ends the process with exit code -1, OK
// ends it through the crash report. Without a display the text goes to standard error and the
// program ends as with Cancel.

#include <string>

namespace TK {

[[noreturn]] void reportAssert(const char* name, const char* description, const char* file, int line);

// The same report for a file the program cannot go on without: the description, then on a line of
// its own why the file could not be loaded ("the archive <path> could not be opened: Too many open
// files"), when that is known.
[[noreturn]] void reportLoadFault(const std::string& description, const std::string& why, const char* file,
                                  int line);

}  // namespace TK

#define TK_ASSERT(cond, description)                                        \
    do {                                                                     \
        if (!(cond))                                                         \
            ::TK::reportAssert("TK", (description), __FILE__, __LINE__);     \
    } while (0)
