/*
 * Checks printf-style formatting, integer printing and the conversions between UTF-8 and UTF-16.
 * Valid text must survive both directions unchanged, while malformed input gives U+FFFD and a
 * warning on standard error, which the tests capture around each call. The conversion tests run on
 * a log fixture, except the last, which needs no log to exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "StringUtils.h"

TEST(FormatString, FormatsAndCutsAtTheLimit) {
    EXPECT_EQ(TK::formatString("Failed to allocate %i", 64), "Failed to allocate 64");
    // 2.25 is exact in binary, so the tie rounds to the even digit and gives 2.2, not 2.3.
    EXPECT_EQ(formatString("%s-%02d-%.1f", "a", 7, 2.25), "a-07-2.2");
    EXPECT_EQ(TK::formatString("%s", ""), "");

    std::string longText(2000, 'x');
    std::string cut = TK::formatString("%s", longText.c_str());
    EXPECT_EQ(cut.size(), 1095u);
    EXPECT_EQ(cut, longText.substr(0, 1095));

    // The edge of the limit: 1095 characters come through whole, while 1096 lose the last one.
    std::string exact(1095, 'y');
    EXPECT_EQ(TK::formatString("%s", exact.c_str()), exact);
    std::string oneMore(1096, 'z');
    EXPECT_EQ(TK::formatString("%s", oneMore.c_str()).size(), 1095u);
}

TEST(FormatString, IntegersAsPlainDecimal) {
    struct Case {
        int32_t value;
        const char* text;
    } signedCases[] = {{0, "0"}, {-5, "-5"}, {42, "42"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : signedCases)
        EXPECT_EQ(TK::intToString(c.value), c.text);
    // The largest 32-bit unsigned value, which would print as -1 if it were taken as signed.
    EXPECT_EQ(TK::uintToString(4294967295u), "4294967295");
    EXPECT_EQ(uintToString(0u), "0");
}

class Conversion : public coretest::LogFixture {};

TEST_F(Conversion, ValidTextRoundTrips) {
    // The text with a zero inside is built with its length of 3, because a string made from a
    // plain literal would stop at the zero.
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"plain ASCII", u"plain ASCII"},
        {"\xD0\x81", u"\u0401"},                               // Cyrillic capital IO: two bytes, one unit
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},                       // three-byte sequence
        {"\xF0\x9F\x98\x80", u"\U0001F600"},                   // above U+FFFF: a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // embedded zero kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TK::utf8ToWide(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(TK::wideToUtf8(c.utf16), c.utf8) << c.utf8;
        EXPECT_EQ(TK::toWideString(c.utf8), c.utf16);
        EXPECT_EQ(TK::toMultiByteString(c.utf16), c.utf8);
    }
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00, hence
    // two units.
    EXPECT_EQ(TK::utf8ToWide("\xF0\x9F\x98\x80").size(), 2u);
}

TEST_F(Conversion, InvalidUtf8IsReplacedAndWarned) {
    // A whole broken sequence gives one U+FFFD, not one per byte: the three bytes ED A0 80 become
    // a single unit. The first literal is split after \xFF because the hex escape would otherwise
    // take in the b.
    struct Case {
        std::string input;
        std::u16string expected;
    } cases[] = {
        {"a\xFF" "b", u"a\uFFFDb"},                  // a byte that never starts a sequence
        {"\xC3", u"\uFFFD"},                         // truncated at the end
        {"x\xE2\x82", u"x\uFFFD"},                   // truncated three-byte sequence
        {"\xC0\xAF", u"\uFFFD"},                     // overlong form of '/'
        {"\xED\xA0\x80", u"\uFFFD"},                 // an encoded surrogate
        {"\x80" "ok", u"\uFFFDok"},                  // a lone continuation byte
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        std::u16string result = TK::utf8ToWide(c.input);
        std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.expected) << testing::PrintToString(c.input);
        EXPECT_NE(warning.find("WARNING:"), std::string::npos) << testing::PrintToString(c.input);
    }
}

TEST_F(Conversion, InvalidUtf16IsReplacedAndWarned) {
    struct Case {
        std::u16string input;
        std::string expected;
    } cases[] = {
        {std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},                          // lone lead
        {std::u16string{u'a', char16_t(0xDE00), u'b'}, "a\xEF\xBF\xBD" "b"},            // lone trail
        {std::u16string{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx"},                      // lead without trail
        {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed pair
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        std::string result = TK::wideToUtf8(c.input);
        std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.expected);
        EXPECT_NE(warning.find("WARNING:"), std::string::npos);
    }
}

TEST(ConversionWithoutLog, WarningStillReachesStandardError) {
    ASSERT_EQ(TK::LogSystem::instancePointer(), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TK::utf8ToWide("\xFF"), u"\uFFFD");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING:"), std::string::npos);
}
