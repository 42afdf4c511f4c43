#pragma once
#include <cstdint>
#include <string>

namespace TK {

class File;

// Largest file the data readers take into memory; a larger declared size is refused.
constexpr uint32_t kMaxDataFileSize = 256u * 1024u * 1024u;

// Reads exactly size bytes of the file into buffer, looping over short reads; false on a read
// error or an early end.
bool readExactly(File* file, void* buffer, uint32_t size);

// Opens the resource through the file system and reads the whole file into out. False when the
// file is missing, larger than kMaxDataFileSize, or cannot be read completely. fromPackageArchive,
// when given, tells whether the file came from the package archive "/data.tkp". Where the file could
// not be opened, *whyNot (when given) says why as FileSystem::open does.
bool readResource(const std::string& name, const std::string& package, std::string& out,
                  bool* fromPackageArchive = nullptr, std::string* whyNot = nullptr);

}  // namespace TK
