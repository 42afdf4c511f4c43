#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace TK {

// Builds a package archive: header words, N, the entry table with every entry at its home slot
// (hash mod N) or the next free slot after it (wrapping), then the files' bytes in the order they
// were added.
class TkpWriter {
public:
    static constexpr uint32_t kHeaderWord0 = 0x30504B54;  // "TKP0"
    static constexpr uint32_t kHeaderWord1 = 1;

    // Adds a file under its archive name (e.g. "/images/a.png"). Refuses (false, with *error) an
    // empty name, a name of 128 bytes or more, a name holding a NUL byte and a name added before.
    bool addData(const std::string& name, std::vector<char> data, std::string* error = nullptr);
    // Adds the bytes of a file on disk (readWholeFile: a pipe or a device at the name is refused).
    bool addFile(const std::string& name, const std::string& sourcePath, std::string* error = nullptr);

    // Writes the archive whole at the path or not at all (FileReplacement).
    // Refuses an empty archive and one of 4 GiB or more.
    bool write(const std::string& archivePath, std::string* error = nullptr) const;
    // The whole archive in memory (same rules as write).
    bool build(std::vector<char>* archive, std::string* error = nullptr) const;

    size_t getFileCount() const { return mFiles.size(); }

private:
    struct Item {
        std::string name;
        std::vector<char> data;
    };
    std::vector<Item> mFiles;
};

}  // namespace TK
