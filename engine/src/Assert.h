#pragma once
// The one fatal-assertion routine of the program. It never returns: the box "An error was occured"
// shows the name, description, source file and line; Cancel ends the process with exit code -1, OK
// ends it through the crash report. Without a display the text goes to standard error and the
// program ends as with Cancel.

namespace TK {

[[noreturn]] void reportAssert(const char* name, const char* description, const char* file, int line);

}  // namespace TK

#define TK_ASSERT(cond, description)                                        \
    do {                                                                     \
        if (!(cond))                                                         \
            ::TK::reportAssert("TK", (description), __FILE__, __LINE__);     \
    } while (0)
