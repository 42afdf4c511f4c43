#pragma once
// Text helpers: printf-style formatting and conversions between UTF-8 byte strings and UTF-16
// strings (char16_t). Invalid input is never an error: each bad sequence becomes U+FFFD and a
// "WARNING:" line is logged.
#include <cstdarg>
#include <cstdint>
#include <string>

namespace TK {

// Longest text formatString returns; longer output is cut.
constexpr size_t kFormatStringLimit = 1095;

std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

// '0' to '9', whatever the locale.
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string intToString(int32_t value);
std::string uintToString(uint32_t value);

std::u16string utf8ToWide(const std::string& text);
std::string wideToUtf8(const std::u16string& text);

// The system code page is UTF-8 here: these are the same conversions.
std::u16string toWideString(const std::string& text);
std::string toMultiByteString(const std::u16string& text);

}  // namespace TK

using TK::formatString;
using TK::intToString;
using TK::uintToString;
using TK::utf8ToWide;
using TK::wideToUtf8;
