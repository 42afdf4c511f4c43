/*
 * Formats text through a bounded stack buffer and converts between UTF-8 and UTF-16, repairing bad
 * input. utf8ToWide checks the whole text first and builds a repaired copy only when needed, while
 * wideToUtf8 repairs unit by unit as it goes. Each logs at most one warning per call, however many
 * sequences were bad.
 */
#include "StringUtils.h"

#include <cstdio>
#include <iterator>

#include <utf8.h>

#include "LogSystem.h"

namespace TK {

std::string formatStringV(const char* format, va_list args) {
    // The extra byte holds the terminator; vsnprintf cuts longer output to 1095 bytes and still
    // terminates it.
    char buffer[kFormatStringLimit + 1];
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (written < 0)
        return std::string();
    return std::string(buffer);
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = formatStringV(format, args);
    va_end(args);
    return result;
}

std::string intToString(int32_t value) { return std::to_string(value); }

std::string uintToString(uint32_t value) { return std::to_string(value); }

std::u16string utf8ToWide(const std::string& text) {
    std::u16string result;
    // UTF-16 never takes more units than the UTF-8 text has bytes, so this reservation is enough.
    result.reserve(text.size());
    if (utf8::find_invalid(text.begin(), text.end()) == text.end()) {
        utf8::utf8to16(text.begin(), text.end(), std::back_inserter(result));
        return result;
    }
    logLine("WARNING: Invalid UTF-8 text; bad sequences replaced with U+FFFD");
    std::string repaired;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(repaired), 0xFFFDu);
    utf8::utf8to16(repaired.begin(), repaired.end(), std::back_inserter(result));
    return result;
}

std::string wideToUtf8(const std::u16string& text) {
    std::string result;
    result.reserve(text.size());
    bool replaced = false;
    auto out = std::back_inserter(result);
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t unit = text[i];
        uint32_t codePoint = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                codePoint = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
                ++i;
            } else {
                codePoint = 0xFFFD;
                replaced = true;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // A low surrogate seen here stands alone, since a proper pair skips its second unit
            // above.
            codePoint = 0xFFFD;
            replaced = true;
        }
        out = utf8::append(codePoint, out);
    }
    if (replaced)
        logLine("WARNING: Invalid UTF-16 text; unpaired surrogates replaced with U+FFFD");
    return result;
}

std::u16string toWideString(const std::string& text) { return utf8ToWide(text); }

std::string toMultiByteString(const std::u16string& text) { return wideToUtf8(text); }

}  // namespace TK
