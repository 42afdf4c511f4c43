// The string files of the languages: every language has every key of every other, no key twice,
// no empty text, the same conversions in every language and only those the texts may hold; every
// text key the content ("#KEY") or the program names is in every language. What the texts say to
// the player: one word for one thing, and no claim the game does not keep.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ContentDirectory.h"
#include "FileSystem.h"
#include "ResourceReader.h"
#include "support/BundledContent.h"

namespace {

namespace fs = std::filesystem;

using Texts = std::map<std::string, std::string>;  // key -> text, UTF-8

struct Language {
    Texts texts;
    std::vector<std::string> duplicates;  // and files that cannot be read
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The conversions of a text in order ("%d", "%02d", "%s", "%%", or whatever else follows a '%').
std::vector<std::string> conversions(const std::string& text) {
    std::vector<std::string> found;
    static const std::regex conversion(R"(%[-+ #0-9.]*[a-zA-Z%]?)");
    for (std::sregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it)
        found.push_back(it->str());
    return found;
}

bool allowedConversion(const std::string& c) {
    static const std::regex allowed(R"(%d|%0?[1-9]d|%s|%%)");
    return std::regex_match(c, allowed);
}

class Strings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::BundledContent content;
        sLanguages = new std::map<std::string, Language>();
        sListedPaths = new std::set<std::string>();
        // A language is a package that has the first string file; its files are read as the text
        // manager reads them: "strings_xml", then "strings0_xml", "strings1_xml", ... to the first gap.
        for (const auto& [package, names] : TK::FileSystem::getInstance()->getLocations()) {
            for (const auto& [name, path] : names)
                sListedPaths->insert(path);
            if (package == "default" || !names.count("strings0_xml"))
                continue;
            Language& language = (*sLanguages)[package];
            std::vector<std::string> files;
            if (names.count("strings_xml"))
                files.push_back("strings_xml");
            for (int i = 0; names.count("strings" + std::to_string(i) + "_xml"); ++i)
                files.push_back("strings" + std::to_string(i) + "_xml");
            for (const std::string& file : files) {
                std::string bytes;
                if (!TK::readResource(file, package, bytes)) {
                    language.duplicates.push_back(file + " cannot be read");
                    continue;
                }
                pugi::xml_document document;
                if (!document.load_buffer(bytes.data(), bytes.size())) {
                    language.duplicates.push_back(file + " does not parse");
                    continue;
                }
                for (pugi::xml_node entry : document.child("root").children("string")) {
                    const std::string key = entry.child("text").text().get();
                    if (!language.texts.emplace(key, entry.child("translate").text().get()).second)
                        language.duplicates.push_back(key);
                }
            }
        }
    }
    static void TearDownTestSuite() {
        delete sLanguages;
        delete sListedPaths;
    }

    static inline std::map<std::string, Language>* sLanguages = nullptr;
    static inline std::set<std::string>* sListedPaths = nullptr;
};

TEST_F(Strings, BothLanguagesAreThereWithTexts) {
    ASSERT_TRUE(sLanguages->count("en"));
    ASSERT_TRUE(sLanguages->count("ru"));
    for (const auto& [name, language] : *sLanguages) {
        SCOPED_TRACE(name);
        EXPECT_GT(language.texts.size(), 50u);
        EXPECT_TRUE(language.duplicates.empty()) << "keys given twice: " << ::testing::PrintToString(language.duplicates);
        for (const auto& [key, text] : language.texts)
            EXPECT_FALSE(text.empty()) << key << " has an empty text";
    }
}

TEST_F(Strings, EveryLanguageHasEveryKeyOfEveryOther) {
    for (const auto& [name, language] : *sLanguages)
        for (const auto& [otherName, other] : *sLanguages) {
            if (name == otherName)
                continue;
            std::vector<std::string> missing;
            for (const auto& [key, text] : other.texts)
                if (!language.texts.count(key))
                    missing.push_back(key);
            EXPECT_TRUE(missing.empty()) << name << " lacks keys of " << otherName << ": "
                                         << ::testing::PrintToString(missing);
        }
}

TEST_F(Strings, EveryLanguageHasTheSameConversionsOfTheAllowedKinds) {
    const Texts& english = (*sLanguages)["en"].texts;
    for (const auto& [name, language] : *sLanguages)
        for (const auto& [key, text] : language.texts) {
            const std::vector<std::string> found = conversions(text);
            for (const std::string& c : found)
                EXPECT_TRUE(allowedConversion(c)) << name << " " << key << ": \"" << c << "\" in \"" << text << "\"";
            auto it = english.find(key);
            if (it != english.end() && name != "en") {
                EXPECT_EQ(found, conversions(it->second))
                    << key << ": \"" << text << "\" (" << name << ") against \"" << it->second << "\" (en)";
            }
        }
}

// Text keys named by the content ("#KEY" in widget descriptions, scenes and the course) and by the
// program's own code.
TEST_F(Strings, EveryTextKeyTheContentOrTheProgramNamesIsInEveryLanguage) {
    std::map<std::string, std::string> named;  // key -> where
    static const std::regex contentKey(R"re("#([A-Z][A-Z0-9_]*)")re");
    for (const std::string& path : *sListedPaths) {
        if (!(path.ends_with(".lua") || path.ends_with(".xml")) || path.rfind("/strings/", 0) == 0)
            continue;
        const std::string text = readText(fs::path(gContentDirectory) / path.substr(1));
        for (std::sregex_iterator it(text.begin(), text.end(), contentKey), end; it != end; ++it)
            named.emplace((*it)[1], path);
    }
    // In the code a text key is an upper-case literal with an underscore; names of the outside
    // world (environment variables, formats, hints) are not.
    static const std::regex codeKey(R"re("([A-Z][A-Z0-9]*(_[A-Z0-9]+)+)")re");
    static const std::regex outside(R"(^(SDL|XDG|TK|GL|WAYLAND|ALSOFT|D3D[A-Z]*|DXT|LANG|LC|HOME)_.*|^D3D.*)");
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(std::string(PELLORAN_SOURCE_DIR) + "/game/src")) {
        const std::string path = entry.path().string();
        if (!entry.is_regular_file() || !(path.ends_with(".cpp") || path.ends_with(".h")))
            continue;
        const std::string text = readText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), codeKey), end; it != end; ++it)
            if (!std::regex_match((*it)[1].str(), outside))
                named.emplace((*it)[1], entry.path().filename().string());
    }
    EXPECT_GT(named.size(), 20u);
    for (const auto& [name, language] : *sLanguages)
        for (const auto& [key, where] : named)
            EXPECT_TRUE(language.texts.count(key)) << where << " names the text \"" << key << "\", which " << name
                                                   << " lacks";
}

// The texts whose words match the pattern (ECMAScript, case-insensitive for Latin letters; the
// regular expressions see bytes, so a Cyrillic pattern spells its letters out, both cases named
// as alternatives, never in a bracket class).
std::vector<std::string> textsSaying(const Texts& texts, const std::string& pattern) {
    const std::regex words(pattern, std::regex::ECMAScript | std::regex::icase);
    std::vector<std::string> found;
    for (const auto& [key, text] : texts)
        if (std::regex_search(text, words))
            found.push_back(key + ": \"" + text + "\"");
    return found;
}

// One word for one thing: the help, the tutorial, the movies and the boosters' descriptions call
// the pieces on the board by the game's word, and no text by another.
TEST_F(Strings, EveryTextCallsAThingByTheGamesOneWord) {
    struct Case {
        const char* language;
        const char* word;     // the game's word, found in its texts
        const char* others;   // the other words for the same thing, found in none
    };
    const Case cases[] = {
        {"en", R"(\bstones?\b)", R"(\bchips?\b)"},
        {"en", R"(\bboard\b)", R"(\bfield\b)"},
        {"ru", "(К|к)ам(ень|н)", "(Ф|ф)иш(к|ек)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.word);
        ASSERT_TRUE(sLanguages->count(c.language));
        const Texts& texts = (*sLanguages)[c.language].texts;
        EXPECT_FALSE(textsSaying(texts, c.word).empty()) << "the game's word is used";
        const std::vector<std::string> mixed = textsSaying(texts, c.others);
        EXPECT_TRUE(mixed.empty()) << "another word for it: " << ::testing::PrintToString(mixed);
    }
}

// Playing a level takes no heart (the mode keeps its hearts through a start, a loss and a replay):
// no text tells the player that a level needs or costs one.
TEST_F(Strings, NoTextSaysALevelTakesAHeart) {
    struct Case {
        const char* language;
        const char* claim;
    };
    const Case cases[] = {
        {"en", R"(\b(need|needs|cost|costs|take|takes|spend|spends|use|uses) (a|one) (heart|life)\b)"},
        {"en", R"(\b(heart|life) to (start|play)\b)"},
        {"ru", "нужн(а|о|ы) (жизнь|сердце)"},
        {"ru", "(стоит|тратит|отнимает|забирает) (одну )?(жизнь|сердце)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.claim);
        ASSERT_TRUE(sLanguages->count(c.language));
        const std::vector<std::string> claims = textsSaying((*sLanguages)[c.language].texts, c.claim);
        EXPECT_TRUE(claims.empty()) << ::testing::PrintToString(claims);
    }
}

}  // namespace
