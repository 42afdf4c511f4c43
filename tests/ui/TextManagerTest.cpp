// The localisation table read from the string files of package "localization".
#include <gtest/gtest.h>

#include "ConfigManager.h"
#include "data/DataTestSupport.h"
#include "support/LogCapture.h"
#include "ui/TextManager.h"

namespace {

// The entries go in as raw XML, so hand-written elements can stand beside the output of entry().
std::string stringFile(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n" + entries + "</root>\n";
}

// Nothing is escaped: id and text must already be legal inside an element. Raw bytes pass through
// untouched, which the UTF-8 tests rely on.
std::string entry(const std::string& id, const std::string& text) {
    return "  <s><text>" + id + "</text><translate>" + text + "</translate></s>\n";
}

class TextManagerTest : public datatest::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        TK::ConfigManager::Platform platform;
        platform.name = "pc";
        platform.resolution = TK::Point(1280, 720);
        mConfig = std::make_unique<TK::ConfigManager>(platform, "en");
        mLogScope = std::make_unique<testsupport::LogScope>();  // on the fixture's log system
        mLines = mLogScope->lines;
    }
    // Members are destroyed only after TearDown has returned, so they are reset by hand here;
    // otherwise the table, the config and the log scope would outlive what the base fixture takes
    // down.
    void TearDown() override {
        mTexts.reset();
        mConfig.reset();
        mLogScope.reset();
        ContentTest::TearDown();
    }

    // Writes a string file of the current language ("en") under its resource name.
    void addStrings(const std::string& name, const std::string& xml) {
        // The name serves twice: "strings0_xml" gives the path /strings/en/strings0_xml.xml and is
        // also the resource name that the log lines quote. The last argument matches the language
        // given to ConfigManager in SetUp.
        addFile("/strings/en/" + name + ".xml", xml, name, "en");
    }
    TK::TextManager& texts() {
        // Built on first use, when SetUp has already made the config. Later calls return the same
        // table, so what load() read is still there for translate().
        if (!mTexts)
            mTexts = std::make_unique<TK::TextManager>();
        return *mTexts;
    }

    std::unique_ptr<TK::ConfigManager> mConfig;
    std::unique_ptr<TK::TextManager> mTexts;
    std::unique_ptr<testsupport::LogScope> mLogScope;
    testsupport::LogCapture* mLines = nullptr;  // owned by the log
};

// The numbering has a gap at 2. The main file, 0 and 1 are read, the failed lookup of strings2_xml
// ends the loop, and strings3_xml is not reached although it exists.
TEST_F(TextManagerTest, ReadsTheNumberedFilesUntilTheFirstMissingOne) {
    addStrings("strings_xml", stringFile(entry("TITLE", "from strings") + entry("ONLY_MAIN", "main")));
    addStrings("strings0_xml", stringFile(entry("TITLE", "from zero") + entry("ZERO", "zero")));
    addStrings("strings1_xml", stringFile(entry("ONE", "one")));
    addStrings("strings3_xml", stringFile(entry("THREE", "never read")));
    texts().load();

    EXPECT_EQ(texts().translate("TITLE"), u"from strings");  // the earlier file wins
    EXPECT_EQ(texts().translate("ONLY_MAIN"), u"main");
    EXPECT_EQ(texts().translate("ZERO"), u"zero");
    EXPECT_EQ(texts().translate("ONE"), u"one");
    EXPECT_EQ(texts().translate("THREE"), u"!ERROR!");
    // One failure in total, and the next line shows it is strings2_xml, so nothing after the gap
    // was even tried.
    EXPECT_EQ(mLines->count("Failed to load locale: "), 1);
    EXPECT_EQ(mLines->count("Failed to load locale: strings2_xml"), 1);
}

// Only a missing numbered file ends the reading. The main file's absence is logged and loading
// goes on with 0, then stops at 1, which gives two failure lines.
TEST_F(TextManagerTest, MissingMainFileStillReadsTheNumberedOnes) {
    addStrings("strings0_xml", stringFile(entry("ZERO", "zero")));
    texts().load();
    EXPECT_EQ(texts().translate("ZERO"), u"zero");
    EXPECT_EQ(mLines->count("Failed to load locale: strings_xml"), 1);
    EXPECT_EQ(mLines->count("Failed to load locale: strings1_xml"), 1);
}

// The entry element's own name does not matter: <any> is read like <s>, and without a <text> child
// its translation is stored under the empty id.
TEST_F(TextManagerTest, EntryShapes) {
    addStrings("strings0_xml",
               stringFile(entry("DUP", "first") + entry("DUP", "second") +
                          "  <any><translate>no id</translate></any>\n"
                          "  <s><text>EMPTY</text><translate/></s>\n"
                          "  <s><text>CDATA</text><translate><![CDATA[a <b> & c]]></translate></s>\n" +
                          entry("WIDE", "\xF0\x9F\x98\x80 \xC3\xA9")));
    texts().load();
    EXPECT_EQ(texts().translate("DUP"), u"first");
    EXPECT_EQ(texts().translate(""), u"no id");
    EXPECT_EQ(texts().translate("EMPTY"), u"");  // an empty text, not the missing-id text
    EXPECT_EQ(texts().translate("CDATA"), u"a <b> & c");
    // The four bytes F0 9F 98 80 are U+1F600, which needs the surrogate pair D83D DE00 in UTF-16.
    // C3 A9 becomes the single unit 00E9, so the whole text is four units long with the space.
    EXPECT_EQ(texts().translate("WIDE"), std::u16string(u"\xD83D\xDE00 \x00E9"));
}

TEST_F(TextManagerTest, MissingIdGivesOneSharedErrorText) {
    texts().load();
    const std::u16string& a = texts().translate("NOPE");
    const std::u16string& b = texts().translate("ALSO_NOPE");
    EXPECT_EQ(a, u"!ERROR!");
    // Comparing addresses, not texts: translate() returns a reference, and every miss must hand
    // out the same string object. The first reference also has to stay valid across the second
    // call.
    EXPECT_EQ(&a, &b);
}

// The file is well-formed but its top element is not <root>, so its entry is passed over without
// ending the program, unlike the unclosed file in the next test.
TEST_F(TextManagerTest, FileWithoutRootGivesNoEntries) {
    addStrings("strings0_xml", "<other><s><text>X</text><translate>x</translate></s></other>");
    texts().load();
    EXPECT_EQ(texts().translate("X"), u"!ERROR!");
}

TEST_F(TextManagerTest, MalformedFilesAreFatalAndNamed) {
    addStrings("strings0_xml", "<root><s><text>X</text>");
    // EXPECT_EXIT runs load() in a child process, so the exit does not end the test run. The last
    // argument is a pattern matched against the child's stderr.
    EXPECT_EXIT(texts().load(), ::testing::ExitedWithCode(255), "Failed to parse XML 'strings0_xml'");
}

// A damaged text is repaired, not fatal: every bad sequence becomes U+FFFD, the good text around
// it stays, the warning names the file, and the later files are still read.
TEST_F(TextManagerTest, InvalidUtf8TextIsRepairedWithAWarningNamingTheFile) {
    // The literal is split before "b" because a hex escape takes every hex digit that follows, and
    // \x28b would be one escape. C3 needs a continuation byte; 28 is a plain "(", so only C3 is
    // replaced and the bracket survives.
    addStrings("strings0_xml", stringFile(entry("BAD", "a\xC3\x28" "b") + entry("TRUNCATED", "end\xE2\x82") +
                                          entry("GOOD", "caf\xC3\xA9")));
    addStrings("strings1_xml", stringFile(entry("LATER", "later")));
    texts().load();
    EXPECT_EQ(texts().translate("BAD"), u"a\uFFFD(b");
    // E2 82 starts a three-byte sequence that never ends. The two bytes together give one U+FFFD,
    // not one each.
    EXPECT_EQ(texts().translate("TRUNCATED"), u"end\uFFFD");
    EXPECT_EQ(texts().translate("GOOD"), u"caf\u00E9");
    EXPECT_EQ(texts().translate("LATER"), u"later");
    EXPECT_TRUE(mLines->has("WARNING:", "'strings0_xml'"));
    EXPECT_FALSE(mLines->has("WARNING:", "'strings1_xml'"));
}

}  // namespace
