// A save file read from its folder: the bytes are the whole file. A file that reads gives its data
// part, whose byte sum and version word are those of its header; a file that does not read is
// refused, and stays as it was until the next write of its name, which keeps it beside, byte for
// byte, as it puts the new file in place.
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
    });

    const char* const pointer = "last_profile.dat";
    const std::vector<uint8_t> bytes(data, data + size);
    std::filesystem::remove(folder + pointer + kDamagedSaveSuffix);
    {
        std::ofstream out(folder + pointer, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    fuzz::run([&] {
        const SaveFileRead found = readSaveFileChecked(folder, pointer, saveVersionWord(), read);
        if (found == SaveFileRead::kHeld || found == SaveFileRead::kMissing)
            std::abort();  // a regular file that stands and opens
        if (fileBytes(folder + pointer) != bytes)
            std::abort();  // read or refused, it stays as it was
        const uint8_t next[8] = {7, 0, 0, 0, 0, 0, 0, 0};
        if (writeSaveFileTo(folder, pointer, next, sizeof next, saveVersionWord()) != 0)
            std::abort();
        const bool kept = std::filesystem::exists(folder + pointer + kDamagedSaveSuffix);
        if (kept != (found == SaveFileRead::kRefused))
            std::abort();  // only a refused file is kept beside
        if (kept && fileBytes(folder + pointer + kDamagedSaveSuffix) != bytes)
            std::abort();  // byte for byte
        std::vector<uint8_t> written;
        if (!readSaveFileDataFrom(folder, pointer, saveVersionWord(), written) ||
            written != std::vector<uint8_t>(next, next + sizeof next))
            std::abort();  // the new file stands whole at the name
    });
    return 0;
}
