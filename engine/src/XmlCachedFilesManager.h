#pragma once
// A stand-in: it keeps the manager's place among the engine's managers; nothing fills it.
#include <pugixml.hpp>
#include <vector>

#include "Singleton.h"

namespace TK {

// Store of parsed XML documents kept for reuse. Nothing adds documents to it: it is created
// empty with the engine managers and destroyed empty.
class XmlCachedFilesManager : public Singleton<XmlCachedFilesManager> {
public:
    // One cached document; destroying the entry empties the document.
    struct Entry {
        explicit Entry(pugi::xml_document* doc) : document(doc) {}
        ~Entry() {
            if (document)
                document->reset();
        }
        pugi::xml_document* document;
    };

    XmlCachedFilesManager();
    ~XmlCachedFilesManager() override;

    size_t getEntryCount() const { return mEntries.size(); }

private:
    std::vector<Entry*> mEntries;
};

}  // namespace TK
