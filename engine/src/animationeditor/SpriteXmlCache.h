#pragma once
// Parsed XML sprite descriptions kept for the whole process. An entry serves one user at a time:
// acquire hands out the reader of a free entry for (name, package), or makes a new entry (a second
// concurrent user gets a second entry, so no reader cursor is shared between threads). The
// document of "<name>_sprites" is "<name>_sxml" (everything from the last "_sprites" removed). A
// document that cannot be read leaves the reader empty: every openNode on it fails.
#include <memory>
#include <string>
#include <vector>

#include "Mutex.h"

namespace TK {
class XmlDataReader;
}

namespace AE {

class SpriteXmlCache {
public:
    struct Entry {
        std::string name;
        std::string package;
        std::unique_ptr<TK::XmlDataReader> reader;
        TK::Mutex mutex;  // non-recursive: held by the entry's user
        bool inUse = false;
        int useCount = 0;

        Entry();
        ~Entry();
        bool tryAcquire();
        void release();
    };

    // Never null. Logs ">>> XML Cache <package>: <name> (<entries before>)" for a new entry.
    static TK::XmlDataReader* acquire(const std::string& name, const std::string& package);
    static void release(TK::XmlDataReader* reader);
    // Deletes every entry that is not in use.
    static void clear();
    static size_t getEntryCount();
    // "<name without its last _sprites>_sxml".
    static std::string documentName(const std::string& name);
};

void clearSpriteXmlCache();

// The version of scene data the game was made with: 0 reads sprite descriptions from Lua only; 1
// and more try the sprite XML cache first.
int getDataVersion();
void setDataVersion(int version);

}  // namespace AE
