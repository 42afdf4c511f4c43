#include "ui/TextManager.h"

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
    if (!document.load_buffer(bytes.data(), bytes.size()))
        reportAssert("TK", "Failed to parse XML", __FILE__, __LINE__);
    bytes.clear();

    for (pugi::xml_node entry : document.child("root").children()) {
        std::string id = entry.child("text").text().get();
        std::string text = entry.child("translate").text().get();
        if (!utf8::is_valid(text.begin(), text.end()))
            reportAssert("TK", "", __FILE__, __LINE__);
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
