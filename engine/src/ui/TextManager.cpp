#include "ui/TextManager.h"

#include <memory>
#include <vector>

#include <pugixml.hpp>
#include <utf8.h>

#include "Assert.h"
#include "File.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "StringUtils.h"

namespace TK {

namespace {

// Reads the whole file; false on a read error or a short read.
bool readWhole(File& file, std::vector<char>& out) {
    out.resize(file.size());
    std::size_t done = 0;
    while (done < out.size()) {
        int got = file.read(out.data() + done, static_cast<int>(out.size() - done));
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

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
    std::unique_ptr<File> file(FileSystem::getInstance()->open(name, package));
    std::vector<char> bytes;
    if (!file || !readWhole(*file, bytes)) {
        logf("Failed to load locale: %s", name.c_str());
        return 1;
    }
    file.reset();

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
