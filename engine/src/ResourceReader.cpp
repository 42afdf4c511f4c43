/*
 * Loads whole resources into memory, with the size checked before the buffer is allocated and
 * short reads joined into one result.
 */
#include "ResourceReader.h"

#include <memory>

#include "File.h"
#include "FileSystem.h"
#include "TKPReader.h"

namespace TK {

bool readExactly(File* file, void* buffer, uint32_t size) {
    auto* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < size) {
        uint32_t left = size - done;
        // Keeps each request within a positive int.
        int chunk = left > 0x40000000u ? 0x40000000 : static_cast<int>(left);
        int got = file->read(out + done, chunk);
        // A count above what was asked for would push done past size, so it counts as failure too.
        if (got <= 0 || static_cast<uint32_t>(got) > left)
            return false;
        done += static_cast<uint32_t>(got);
    }
    return true;
}

bool readResource(const std::string& name, const std::string& package, std::string& out,
                  bool* fromPackageArchive, std::string* whyNot) {
    // Cleared first, so every failure leaves out empty.
    out.clear();
    std::unique_ptr<File> file(FileSystem::getInstance()->open(name, package, whyNot));
    if (!file)
        return false;
    if (fromPackageArchive)
        *fromPackageArchive = dynamic_cast<TKPFile*>(file.get()) != nullptr;
    uint32_t size = file->size();
    if (size > kMaxDataFileSize)
        return false;
    out.resize(size);
    bool ok = readExactly(file.get(), out.data(), size);
    if (!ok)
        out.clear();
    return ok;
}

}  // namespace TK
