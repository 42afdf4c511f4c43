/*
 * Fills a translated text with values by walking the text and the argument list side by side,
 * without printf. The translation of a key is turned into UTF-8, checked and filled in one pass,
 * and turned back into UTF-16. When there is no text table or the pass fails, the key or fallback
 * text is logged and returned in its place, so a caller gets a text in either case.
 */
#include "TranslatedFormat.h"

#include <charconv>

#include "LogSystem.h"
#include "StringUtils.h"
#include "ui/TextManager.h"

namespace {

// to_chars writes no closing zero, so the length comes from the pointer it returns; 24 characters
// hold any int64_t, which needs at most 20 with its sign. With zeroPad and width 3, the value -5
// has a pad of 1 and becomes "-05".
void appendInteger(std::string& out, int64_t value, bool zeroPad, int width) {
    char digits[24];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    const std::string_view text(digits, static_cast<size_t>(r.ptr - digits));
    const int pad = width - static_cast<int>(text.size());
    if (pad <= 0) {
        out += text;
    } else if (!zeroPad) {
        out.append(static_cast<size_t>(pad), ' ');
        out += text;
    } else {
        // The sign goes before the zeros, as printf puts it.
        const bool negative = !text.empty() && text[0] == '-';
        if (negative)
            out += '-';
        out.append(static_cast<size_t>(pad), '0');
        out += text.substr(negative ? 1 : 0);
    }
}

std::u16string fallbackText(const std::string& key, std::string_view why) {
    TK::logLine(TK::formatString("WARNING: Text '%s' not used: %.*s; the key is shown",
                                 key.c_str(), static_cast<int>(why.size()), why.data())
                    .c_str());
    return TK::utf8ToWide(key);
}

}  // namespace

// The text grows in a local string and is swapped into out only after the last check, so an early
// return leaves out untouched.
bool formatChecked(std::string_view format, std::span<const FormatArg> args, std::string& out) {
    std::string result;
    result.reserve(format.size() + 16 * args.size());
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            result += c;
            continue;
        }
        if (++i >= format.size())
            return false;  // a lone '%' at the end
        if (format[i] == '%') {
            result += '%';
            continue;
        }
        // At most one '0' and then one digit from 1 to 9 are read: "%02d" with 7 gives "07". In
        // "%12d" the '2' is taken as the conversion, which refuses the text.
        bool zeroPad = false;
        int width = 0;
        if (format[i] == '0') {
            zeroPad = true;
            if (++i >= format.size())
                return false;
        }
        if (TK::isAsciiDigit(format[i]) && format[i] != '0') {
            width = format[i] - '0';
            if (++i >= format.size())
                return false;
        }
        const char conversion = format[i];
        if (next >= args.size())
            return false;  // more conversions than values
        const FormatArg& arg = args[next++];
        if (conversion == 'd' && !arg.isString()) {
            appendInteger(result, arg.integer(), zeroPad, width);
        } else if (conversion == 's' && arg.isString() && !zeroPad && width == 0) {
            result += arg.text();
        } else {
            return false;  // another conversion, flag or width, or the wrong kind of value
        }
    }
    if (next != args.size())
        return false;  // values left over
    out.swap(result);
    return true;
}

std::u16string formatTranslatedText(const std::u16string& format, std::initializer_list<FormatArg> args,
                                    const std::string& fallback) {
    std::string out;
    if (!formatChecked(TK::wideToUtf8(format), std::span<const FormatArg>(args.begin(), args.size()), out))
        return fallbackText(fallback, "its conversions do not match the values given");
    return TK::utf8ToWide(out);
}

std::u16string formatTranslated(const std::string& key, std::initializer_list<FormatArg> args) {
    const TK::TextManager* texts = TK::TextManager::instancePointer();
    if (!texts)
        return fallbackText(key, "no text table");
    return formatTranslatedText(texts->translate(key), args, key);
}
