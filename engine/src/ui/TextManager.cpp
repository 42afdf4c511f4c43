/*
 * Builds a table of texts out of XML resources and answers lookups from it. load() empties the
 * table and feeds it through loadFile(), first from the base file and then from the numbered ones,
 * while translate() just searches. Since inserting does not replace an id already present, the
 * load order decides which text wins.
 */
#include "ui/TextManager.h"

#include <iterator>

#include <pugixml.hpp>
#include <utf8.h>

#include "Assert.h"
#include "LogSystem.h"
#include "ResourceReader.h"
#include "StringUtils.h"

namespace TK {

TextManager::TextManager() = default;
TextManager::~TextManager() = default;

void TextManager::load() {
    mTexts.clear();
    loadFile("strings_xml", "localization");
    for (int i = 0;; ++i) {
        // Any nonzero result ends the loop, so the numbers must have no gap: with files 0 and 2
        // present and 1 absent, file 2 is not read.
        if (loadFile("strings" + std::to_string(i) + "_xml", "localization") != 0)
            break;
    }
}

int TextManager::loadFile(const std::string& name, const std::string& package) {
    std::string bytes;
    if (!readResource(name, package, bytes)) {
        logf("Failed to load locale: %s", name.c_str());
        return 1;
    }

    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        std::string message = "Failed to parse XML '" + name + "': " + parsed.description() + " at byte " +
                              std::to_string(parsed.offset);
        reportAssert("TK", message.c_str(), __FILE__, __LINE__);
    }
    bytes.clear();

    // Without a "root" element pugixml hands back a null node, which has no children, so the loop
    // adds nothing.
    for (pugi::xml_node entry : document.child("root").children()) {
        std::string id = entry.child("text").text().get();
        std::string text = entry.child("translate").text().get();
        if (!utf8::is_valid(text.begin(), text.end())) {
            logf("WARNING: String file '%s': invalid UTF-8 in the text of '%s'; bad sequences replaced with U+FFFD",
                 name.c_str(), id.c_str());
            std::string repaired;
            utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(repaired), 0xFFFDu);
            text = std::move(repaired);
        }
        // The conversion comes after the repair, so it is given valid UTF-8.
        mTexts.emplace(std::move(id), utf8ToWide(text));
    }
    return 0;
}

const std::u16string& TextManager::translate(const std::string& id) const {
    static const std::u16string missing(u"!ERROR!");
    auto it = mTexts.find(id);
    return it == mTexts.end() ? missing : it->second;
}

}  // namespace TK
