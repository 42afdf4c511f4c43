// File lists: "/filelist.lua" and the package list it names. The input holds both, split at the
// first NUL byte: the first part is "/filelist.lua", the second "/filelists/default.lua".
#include <string>

#include "FileSystem.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    fuzz::writeContent("/filelist.lua", input.substr(0, split));
    fuzz::writeContent("/filelists/default.lua", split == std::string::npos ? std::string() : input.substr(split + 1));
    fuzz::run([] {
        TK::FileSystem files;
        files.loadFilesLocation();
        files.getLocations();
    });
    return 0;
}
