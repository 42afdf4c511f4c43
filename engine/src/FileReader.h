#pragma once
#include <string>

#include "File.h"

namespace TK {

// One source of files (package archive, zip archive, loose files).
class FileReader {
public:
    FileReader() = default;
    virtual ~FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // A new, already opened file for the path, owned by the caller, or null when this reader
    // cannot supply it.
    virtual File* open(const std::string& path) = 0;
};

}  // namespace TK
