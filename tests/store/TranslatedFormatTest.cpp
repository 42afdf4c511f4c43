// Translated texts filled with numbers and names: what a translation may hold, hostile
// translations, and the real text table read from string files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineAllocators.h"
#include "FileSystem.h"
#include "StringUtils.h"
#include "TranslatedFormat.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"
#include "ui/TextManager.h"

namespace {

// Checks that a translated text is filled in only when its conversions fit the given values in
// number, order and kind, and is otherwise refused as a whole. The table of these cases drives
// formatChecked directly. The next test loads real string files and goes through formatTranslated,
// where a refusal turns into the text's key and a warning. The last one shows the same fallback
// when no text table exists.
struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;  // null: refused
};

}  // namespace

TEST(TranslatedFormat, OnlyTheExpectedConversionsInOrderAreFilledIn) {
    // Long enough to show that a name is not cut to a small buffer. The case table keeps a pointer
    // into this string, so it must outlive the table.
    const std::string longName(5000, 'x');
    // A width is a minimum and counts the sign: 123 in %02d stays 123, and -5 in %03d gives -05.
    // Large numbers keep all their digits, as 9000000000 does not fit in 32 bits. Too few values,
    // too many values and the right values in the wrong order are all refused.
    const Case cases[] = {
        {"Score: %d", {FormatArg(1234)}, "Score: 1234"},
        {"%d", {FormatArg(-7)}, "-7"},
        {"%02d:%02d", {FormatArg(2), FormatArg(5)}, "02:05"},
        {"%02d:%02d:%02d", {FormatArg(0), FormatArg(59), FormatArg(123)}, "00:59:123"},
        {"%03d", {FormatArg(-5)}, "-05"},
        {"[%4d]", {FormatArg(42)}, "[  42]"},
        {"%d", {FormatArg(int64_t(9000000000))}, "9000000000"},
        {"%d", {FormatArg(INT32_MIN)}, "-2147483648"},
        {"%s helped you", {FormatArg("Ann")}, "Ann helped you"},
        {"%s has %d%% of %d", {FormatArg("Bo"), FormatArg(50), FormatArg(3)}, "Bo has 50% of 3"},
        {"100%%", {}, "100%"},
        {"plain text", {}, "plain text"},
        {"", {}, ""},
        // A name is copied as it is, conversions and all.
        {"Hi %s", {FormatArg("%n%s%d")}, "Hi %n%s%d"},
        {"%s", {FormatArg(longName)}, longName.c_str()},
        {"Уровень %d пройден", {FormatArg(3)}, "Уровень 3 пройден"},
        // Refused: conversions that are not allowed, or do not match the values.
        {"%n", {FormatArg(1)}, nullptr},
        {"%d%n", {FormatArg(1)}, nullptr},
        {"%s%s%s", {FormatArg("a")}, nullptr},
        {"%999999d", {FormatArg(1)}, nullptr},
        {"%99d", {FormatArg(1)}, nullptr},
        {"%*d", {FormatArg(1)}, nullptr},
        {"%-3d", {FormatArg(1)}, nullptr},
        {"%ld", {FormatArg(1)}, nullptr},
        {"%x", {FormatArg(1)}, nullptr},
        {"%.2f", {FormatArg(1)}, nullptr},
        {"%1$d", {FormatArg(1)}, nullptr},
        {"%s", {FormatArg(1)}, nullptr},
        {"%d", {FormatArg("one")}, nullptr},
        {"%05s", {FormatArg("a")}, nullptr},
        {"%d and %d", {FormatArg(1)}, nullptr},
        {"no number", {FormatArg(1)}, nullptr},
        {"%d", {FormatArg(1), FormatArg(2)}, nullptr},
        {"%s %d", {FormatArg(1), FormatArg("a")}, nullptr},
        {"50%", {}, nullptr},
        {"%0", {FormatArg(1)}, nullptr},
        {"%2", {FormatArg(1)}, nullptr},
        {"%", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The marker text shows whether a refusal touches the output. For "%d%n" the first
        // conversion fits, yet no half-filled "1" may be left behind.
        std::string out = "untouched";
        const bool ok = formatChecked(c.format, c.args, out);
        EXPECT_EQ(ok, c.expected != nullptr);
        EXPECT_EQ(out, c.expected ? c.expected : "untouched");
    }
}

TEST(TranslatedFormat, TranslationsFromTheTextTableFallBackToTheirKey) {
    testsupport::LogScope log;
    testsupport::TempContent content("translated");
    content.write("/strings/test.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n"
                  "  <string><text>FAIL_SCORE</text><translate>Score: %d</translate></string>\n"
                  "  <string><text>HOSTILE</text><translate>%s%s%s%n</translate></string>\n"
                  "  <string><text>WIDE</text><translate>%999999d</translate></string>\n"
                  "  <string><text>NAMED</text><translate>%s sent you a life</translate></string>\n"
                  "</root>\n");
    // The allocators are set up before the file system and the text manager are built. Locals are
    // destroyed in reverse order, so they also outlive both.
    TK::EngineAllocators allocators;
    allocators.init();
    TK::FileSystem files;
    // Ties a name to the path in the temporary content; loadFile below asks for the file by the
    // same two strings.
    files.setFileLocation("test_strings", "/strings/test.xml", "default");
    TK::TextManager texts;
    ASSERT_EQ(texts.loadFile("test_strings", "default"), 0);
    // The table gives the text back with its conversion still in place, so a failure further down
    // lies in the filling in and not in the loading.
    ASSERT_EQ(TK::wideToUtf8(texts.translate("FAIL_SCORE")), "Score: %d");

    EXPECT_EQ(TK::wideToUtf8(formatTranslated("FAIL_SCORE", {1500})), "Score: 1500");
    EXPECT_EQ(TK::wideToUtf8(formatTranslated("NAMED", {"Ann"})), "Ann sent you a life");
    // The good texts must be silent, which also means that the warnings checked below come from
    // the refused ones.
    EXPECT_EQ(log.lines->count("WARNING:"), 0);

    // The calls run while this array is being built, so all their warnings are in the log before
    // the loop starts. FAIL_SCORE is a good text here and is refused for its values: once for a
    // name in place of a number, once for no value at all.
    const struct {
        const char* key;
        std::u16string got;
    } refused[] = {
        {"HOSTILE", formatTranslated("HOSTILE", {"a"})},
        {"WIDE", formatTranslated("WIDE", {7})},
        {"FAIL_SCORE", formatTranslated("FAIL_SCORE", {"text"})},
        {"FAIL_SCORE", formatTranslated("FAIL_SCORE", {})},
        {"MISSING_KEY", formatTranslated("MISSING_KEY", {3})},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(TK::wideToUtf8(r.got), r.key);
        EXPECT_TRUE(log.lines->has("WARNING:", r.key));
    }

    // A format the caller holds, with a fallback of its own.
    EXPECT_EQ(TK::wideToUtf8(formatTranslatedText(u"%s and %s", {"a", "b"}, "fallback")), "a and b");
    // The first conversion fits, but the second spoils the whole text, and the caller's own
    // fallback is returned in place of a key.
    EXPECT_EQ(TK::wideToUtf8(formatTranslatedText(u"%s%n", {"a"}, "fallback")), "fallback");
}

TEST(TranslatedFormat, WithoutATextTableTheKeyIsShown) {
    testsupport::LogScope log;
    // The table of the test before must be gone by now, or the key would be looked up after all.
    // The value 100 is dropped, since a bare key has no place for it.
    ASSERT_EQ(TK::TextManager::instancePointer(), nullptr);
    EXPECT_EQ(TK::wideToUtf8(formatTranslated("SCORE_TARGET", {100})), "SCORE_TARGET");
    EXPECT_TRUE(log.lines->has("WARNING:", "SCORE_TARGET"));
}
