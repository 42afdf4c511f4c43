#pragma once
#include <map>
#include <string>

#include "Singleton.h"

namespace TK {

// Every text shown to the player, UTF-16, by id. Filled once at start-up from the string files
// of package "localization", read-only afterwards.
class TextManager : public Singleton<TextManager> {
public:
    TextManager();
    ~TextManager() override;

    // Clears the table, reads "strings_xml" (its result is ignored), then "strings0_xml",
    // "strings1_xml", ... until one of them is missing.
    void load();
    // Reads one string file into the table; an id already present keeps its first text.
    // 0 when the file was read, 1 when it cannot be opened or read.
    int loadFile(const std::string& name, const std::string& package);
    // The text of the id, or the shared "!ERROR!" text when the table lacks it. The reference
    // stays valid while the manager exists.
    const std::u16string& translate(const std::string& id) const;

private:
    std::map<std::string, std::u16string> mTexts;
};

}  // namespace TK
