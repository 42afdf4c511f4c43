/*
 * Deletes the entries held by raw pointer when the manager is destroyed.
 */
#include "XmlCachedFilesManager.h"

namespace TK {

XmlCachedFilesManager::XmlCachedFilesManager() = default;

XmlCachedFilesManager::~XmlCachedFilesManager() {
    for (Entry*& entry : mEntries) {
        delete entry;
        entry = nullptr;
    }
    mEntries.clear();
}

}  // namespace TK
