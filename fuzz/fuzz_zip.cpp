// The zip archive "data.zip": its directory, then every member, read to the end the way the file
// system reads a resource.
#include <minizip/unzip.h>

#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ResourceReader.h"
#include "ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string path = fuzz::contentDirectory() + "data.zip";
    fuzz::writeContent("/data.zip", data, size);
    // The member names, as any program could list them.
    std::vector<std::string> names;
    if (unzFile listing = unzOpen64(path.c_str())) {
        for (int result = unzGoToFirstFile(listing); result == UNZ_OK && names.size() < 64;
             result = unzGoToNextFile(listing)) {
            char name[300];
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(listing, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
                break;
            names.emplace_back(name);
        }
        unzClose(listing);
    }
    fuzz::run([&] {
        TK::ZipReader reader(path);
        for (const std::string& name : names) {
            std::unique_ptr<TK::File> file(reader.open(name));
            if (!file)
                continue;
            uint32_t length = file->size();
            if (length > TK::kMaxDataFileSize)
                continue;
            std::string bytes(length, '\0');
            TK::readExactly(file.get(), bytes.data(), length);
        }
    });
    return 0;
}
