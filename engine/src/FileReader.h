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
    // As open. Where no file is given because something failed (the reader's archive, or the file,
    // is there but could not be opened or read), *whyNot (when given) says so in words, naming the
    // file on disk; it is left as it was where the reader simply does not hold the path.
    virtual File* tryOpen(const std::string& path, std::string* whyNot) {
        (void)whyNot;
        return open(path);
    }
};

}  // namespace TK
