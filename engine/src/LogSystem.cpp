#include "LogSystem.h"

#include <cstdarg>
#include <cstdio>

namespace TK {

LogSystem::LogSystem() { mMutex.init(0); }

LogSystem::~LogSystem() { mMutex.destroy(); }

void LogSystem::log(const char* text, unsigned mask) {
    (void)mask;
    ScopedLock lock(&mMutex);
    (void)text;
}

void logf(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    LogSystem::getInstance()->log(buffer, 0);
}

}  // namespace TK
