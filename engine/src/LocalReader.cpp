#include "LocalReader.h"

#include <memory>

#include "ContentDirectory.h"
#include "ContentPath.h"
#include "LocalFile.h"

namespace TK {

File* LocalReader::open(const std::string& path) {
    if (!isSafeContentPath(path)) {
        logUnsafeContentPath(path);
        return nullptr;
    }
    auto file = std::make_unique<LocalFile>();
    if (!file->open(gContentDirectory + path))
        return nullptr;
    return file.release();
}

}  // namespace TK
