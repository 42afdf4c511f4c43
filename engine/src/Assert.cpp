#include "Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "LogSystem.h"
#include "Singleton.h"

#include <cxxabi.h>

namespace TK {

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

void reportAssert(const char* name, const char* description, const char* file, int line) {
    std::string text = std::string("Name:\n  ") + name + "\n\nDescription:\n  " + description +
                       "\n\nFile:\n  " + file + "\n\nLine:\n  " + std::to_string(line);
    if (LogSystem::instancePointer())
        LogSystem::instancePointer()->log(("ERROR: Assert occured\n " + text).c_str(), 0);
    std::fprintf(stderr, "An error was occured\n%s\n", text.c_str());
    std::fflush(stderr);
    std::_Exit(-1);
}

}  // namespace TK
