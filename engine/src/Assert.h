#pragma once
// The one fatal-assertion routine of the program. It never returns.

namespace TK {

[[noreturn]] void reportAssert(const char* name, const char* description, const char* file, int line);

}  // namespace TK

#define TK_ASSERT(cond, description)                                        \
    do {                                                                     \
        if (!(cond))                                                         \
            ::TK::reportAssert("TK", (description), __FILE__, __LINE__);     \
    } while (0)
