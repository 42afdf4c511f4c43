#pragma once
#include <map>
#include <string>

#include "Singleton.h"

namespace TK {

// The localisation table: UTF-16 texts by key.
class TextManager : public Singleton<TextManager> {
public:
    TextManager();
    ~TextManager() override;

    // Loads "strings_xml" of package "localization", then "strings%i_xml" for i = 0, 1, ...
    // until one fails.
    void load();
    // The text of the key; "!ERROR!" when the key is missing.
    std::u16string translate(const std::string& key) const;

private:
    std::map<std::string, std::u16string> mTexts;
};

}  // namespace TK
