// A save file read from its folder: the bytes are the whole file. A file that reads gives its data
// part, whose byte sum and version word are those of its header; a file that does not read is
// refused and moved aside: its name is free, and "<name>.damaged" holds its very bytes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "SaveFile.h"

namespace {

uint32_t u32At(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    static const std::string folder = [] {
        const std::string path = fuzz::contentDirectory() + "saves/";
        std::filesystem::create_directories(path);
        return path;
    }();
    const char* const name = "profile_0.dat";
    std::filesystem::remove(folder + name + kDamagedSaveSuffix);
    {
        std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::vector<uint8_t> read;
    fuzz::run([&] {
        if (readSaveFileDataFrom(folder, name, saveVersionWord(), read)) {
            if (size <= 8 || read.size() != size - 8 || read.size() > size_t(kMaxSaveDataSize))
                std::abort();
            if (u32At(data) != saveFileByteSum(read.data(), read.size()) || u32At(data + 4) != saveVersionWord())
                std::abort();
            return;
        }
        if (!read.empty())
            std::abort();  // a refused file gives no data
        if (std::filesystem::exists(std::filesystem::symlink_status(folder + name)))
            std::abort();  // moved, not copied
        if (fileBytes(folder + name + kDamagedSaveSuffix) != std::vector<uint8_t>(data, data + size))
            std::abort();  // the refused bytes are kept as they were
    });
    return 0;
}
