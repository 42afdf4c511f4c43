#pragma once
#include "FileReader.h"

namespace TK {

// Serves loose files below the content directory.
class LocalReader : public FileReader {
public:
    LocalReader() = default;
    ~LocalReader() override = default;

    // Opens the content directory followed by the path. Paths with a ".." component or a NUL
    // byte are refused with an error line; nothing outside the content directory is opened.
    File* open(const std::string& path) override;
    // Where the file is there but could not be opened, *whyNot says so, naming it.
    File* tryOpen(const std::string& path, std::string* whyNot) override;
};

}  // namespace TK
