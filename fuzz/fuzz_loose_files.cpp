// Loose files through the file system's whole reader chain. The first line of the input is the
// path a file list gives for a resource (relative to the content directory); the rest is the file.
#include <memory>
#include <string>

#include "FileSystem.h"
#include "FuzzSupport.h"
#include "ResourceReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    std::string path = input.substr(0, newline == std::string::npos ? input.size() : newline);
    std::string body = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    fuzz::writeContent("/loose/item.bin", body);
    fuzz::run([&] {
        TK::FileSystem files;
        files.setFileLocation("item", path, "default");
        files.setFileLocation("known", "/loose/item.bin", "default");
        for (const char* name : {"item", "known"}) {
            std::string bytes;
            TK::readResource(name, "default", bytes);
            char* block = nullptr;
            files.readFile(&block, name, "default");
            delete[] block;
        }
    });
    return 0;
}
