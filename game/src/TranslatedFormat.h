#pragma once
// Numbers and names put into translated texts. A translation is content that anyone may edit, so
// it is never handed to printf: the text is checked against the arguments the caller gives and
// filled in here. A text may hold only the conversions "%d" (an integer argument, with an optional
// '0' flag and a width of one digit: "%02d"), "%s" (a string argument) and "%%" (a percent sign),
// exactly one per argument and in the arguments' order. Any other text (an unknown or extra
// conversion, a missing one, a string where an integer is given, a lone '%' at the end) is not
// used: the result is the key itself, and a "WARNING:" line names the key.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// One value for a text: an integer or a string. A string value refers to the caller's text, which
// must live while the text is filled (a temporary in the call's argument list does).
class FormatArg {
public:
    template <std::integral T>
    FormatArg(T value) : mInteger(static_cast<int64_t>(value)), mIsString(false) {}
    FormatArg(std::string_view text) : mText(text), mIsString(true) {}
    FormatArg(const char* text) : mText(text ? text : ""), mIsString(true) {}
    FormatArg(const std::string& text) : mText(text), mIsString(true) {}

    bool isString() const { return mIsString; }
    int64_t integer() const { return mInteger; }
    std::string_view text() const { return mText; }

private:
    int64_t mInteger = 0;
    std::string_view mText;
    bool mIsString;
};

// Fills the UTF-8 format with the arguments into out; false (out unchanged) when the format does
// not match them.
bool formatChecked(std::string_view format, std::span<const FormatArg> args, std::string& out);

// The translation of the key (text manager) filled with the arguments, UTF-16; the key itself
// when the translation does not match them (or is missing).
std::u16string formatTranslated(const std::string& key, std::initializer_list<FormatArg> args);
// The same for a format text that the caller holds (a translation it already has, or a text of
// the content such as a request's description); fallback is shown when it does not match.
std::u16string formatTranslatedText(const std::u16string& format, std::initializer_list<FormatArg> args,
                                    const std::string& fallback);
