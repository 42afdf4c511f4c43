/*
 * Collects named byte blocks and lays them out as one archive with a hash-ordered entry table.
 * addFile reads a file and passes it to addData, which checks the name and keeps the bytes in
 * mFiles. build computes the whole size first and then fills the header, table and data in one
 * buffer; write puts that buffer on disk. Since the table size follows from the number of files,
 * the layout is worked out only in build.
 */
#include "TkpWriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "FileReading.h"
#include "FileReplacement.h"
#include "TKPReader.h"

namespace TK {

namespace {

bool fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

void putLittleEndian32(char* out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool TkpWriter::addData(const std::string& name, std::vector<char> data, std::string* error) {
    if (name.empty())
        return fail(error, "empty archive name");
    // Leaves room for at least one zero byte after the name in its fixed field.
    if (name.size() >= sizeof(TableEntry::name))
        return fail(error, "archive name of 128 bytes or more: " + name);
    if (name.find('\0') != std::string::npos)
        return fail(error, "archive name holds a NUL byte");
    // A second entry of the same name would sit further along the same probe path, behind the
    // first.
    for (const Item& item : mFiles)
        if (item.name == name)
            return fail(error, "archive name added twice: " + name);
    mFiles.push_back({name, std::move(data)});
    return true;
}

bool TkpWriter::addFile(const std::string& name, const std::string& sourcePath, std::string* error) {
    std::vector<char> data;
    using std::filesystem::file_type;
    file_type found;
    if (!readWholeFile(sourcePath, data, &found)) {
        // Kept at once, since building the message may change errno.
        const int why = errno;
        // A pipe, a socket or a device at the name was refused as it stands.
        const bool noFile = why == EINVAL && found != file_type::none && found != file_type::regular;
        return fail(error, "cannot read " + sourcePath + ": " + (noFile ? "it is not a file" : std::strerror(why)));
    }
    return addData(name, std::move(data), error);
}

bool TkpWriter::build(std::vector<char>* archive, std::string* error) const {
    const uint64_t count = mFiles.size();
    if (count == 0)
        return fail(error, "an archive must hold at least one file");
    // Three 32-bit header words and the table come before the data. The sum is 64-bit, so it
    // cannot wrap before the limit is checked; offsets and sizes are stored in 32 bits.
    uint64_t total = 12 + count * sizeof(TableEntry);
    for (const Item& item : mFiles)
        total += item.data.size();
    if (total > UINT32_MAX)
        return fail(error, "the archive would be 4 GiB or more");

    // The zero fill also ends each name and pads the rest of its field.
    archive->assign(static_cast<size_t>(total), 0);
    char* out = archive->data();
    putLittleEndian32(out, kHeaderWord0);
    putLittleEndian32(out + 4, kHeaderWord1);
    putLittleEndian32(out + 8, static_cast<uint32_t>(count));

    const uint32_t slots = static_cast<uint32_t>(count);
    std::vector<bool> taken(slots, false);
    uint64_t offset = 12 + count * sizeof(TableEntry);
    for (const Item& item : mFiles) {
        uint32_t slot = TKPHashTable::hashValue(item.name.c_str(), item.name.size()) % slots;
        // Ends because there are as many slots as files. With three files that all hash to slot 2,
        // they take slots 2, 0 and 1. A lookup must use the same hash and the same steps.
        while (taken[slot])
            slot = (slot + 1) % slots;
        taken[slot] = true;
        char* entry = out + 12 + static_cast<size_t>(slot) * sizeof(TableEntry);
        std::memcpy(entry, item.name.data(), item.name.size());
        putLittleEndian32(entry + 128, static_cast<uint32_t>(offset));
        putLittleEndian32(entry + 132, static_cast<uint32_t>(item.data.size()));
        if (!item.data.empty())
            std::memcpy(out + offset, item.data.data(), item.data.size());
        // Data follows the order of adding, while the entries stand in slot order; only the stored
        // offset links the two.
        offset += item.data.size();
    }
    return true;
}

bool TkpWriter::write(const std::string& archivePath, std::string* error) const {
    std::vector<char> archive;
    // Built completely before the path is touched, so a refused archive leaves an existing file
    // alone.
    if (!build(&archive, error))
        return false;
    int why = 0;
    if (!replaceFile(archivePath, archive.data(), archive.size(), &why))
        return fail(error, "cannot write " + archivePath + ": " + std::strerror(why));
    return true;
}

}  // namespace TK
