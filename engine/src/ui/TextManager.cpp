#include "ui/TextManager.h"

namespace TK {

TextManager::TextManager() = default;
TextManager::~TextManager() = default;

void TextManager::load() {
    // The strings reader is not there yet: the table stays empty.
}

std::u16string TextManager::translate(const std::string& key) const {
    auto it = mTexts.find(key);
    return it == mTexts.end() ? u"!ERROR!" : it->second;
}

}  // namespace TK
