/*
 * Checks a content path, then opens it as a LocalFile; both entry points share one route.
 */
#include "LocalReader.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "ContentDirectory.h"
#include "ContentPath.h"
#include "LocalFile.h"

namespace TK {

File* LocalReader::open(const std::string& path) { return tryOpen(path, nullptr); }

File* LocalReader::tryOpen(const std::string& path, std::string* whyNot) {
    if (!isSafeContentPath(path)) {
        logUnsafeContentPath(path);
        return nullptr;
    }
    auto file = std::make_unique<LocalFile>();
    // No separator is added here, so one of the two parts must bring it.
    const std::string fullPath = gContentDirectory + path;
    if (!file->open(fullPath)) {
        // A file that is not there is one this source does not hold.
        if (whyNot && file->error() != 0 && file->error() != ENOENT)
            *whyNot = shownPath(fullPath) + " could not be opened: " + std::strerror(file->error());
        // A missing or refused file also gives null, with *whyNot left as it was.
        return nullptr;
    }
    return file.release();
}

}  // namespace TK
