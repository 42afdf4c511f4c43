/*
 * Formats an error line in a fixed buffer; text beyond 504 characters after the prefix is cut off.
 */
#include "game_helpers/HelperLog.h"

#include <cstdarg>
#include <cstdio>

#include "LogSystem.h"

void helperError(const char* format, ...) {
    char text[512] = "ERROR: ";
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + 7, sizeof text - 7, format, args);
    va_end(args);
    TK::logLine(text);
}
