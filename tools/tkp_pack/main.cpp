// tkp_pack: packs a content folder into a package archive or a zip archive, and lists (and
// checks) a package archive.
//
//   tkp_pack pack ARCHIVE FOLDER [--exclude RELATIVE]...   package archive of the folder's files
//   tkp_pack zip  ARCHIVE FOLDER [--exclude RELATIVE]...   zip archive of the same files
//   tkp_pack list ARCHIVE                                  slot, offset, size and name of each entry
//
// Files are named by their path below FOLDER with a leading "/" ("/images/a.png"); zip members
// carry the same name without it. An excluded path leaves out that file or everything below that
// folder. Files and folders whose names begin with "." are left out, and so is the archive being
// written when it stands in FOLDER (its earlier run's file; its temporary name begins with "."). A
// link to a file or to a folder is packed as what it leads to, under the link's name. What else is
// no file nor folder (a pipe, a socket, a device, a link that leads to nothing or goes round, a link
// to a folder that holds it) stops the tool with its name, before anything is written. "list"
// re-reads the archive with the engine's reader, finds every entry through its lookup and reads
// every file back; it exits with 1 when anything fails, and names a file that is no package archive
// (a picture, a script, a zip archive) as such in one line. A name from the folder or the archive is
// shown as a message shows it (printableText): a control byte in it as "\xHH". The folder an
// archive goes into must exist: a missing one stops the tool before any work. An archive is written
// whole at its name or not at all: one that cannot be written leaves the file there as it was.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CommandLine.h"
#include "FileReading.h"
#include "FileReplacement.h"
#include "LogSystem.h"
#include "TKPReader.h"
#include "TkpWriter.h"

namespace fs = std::filesystem;

namespace {

const tools::Usage kUsage("tkp_pack",
                          "usage: tkp_pack pack ARCHIVE FOLDER [--exclude RELATIVE]...\n"
                          "       tkp_pack zip ARCHIVE FOLDER [--exclude RELATIVE]...\n"
                          "       tkp_pack list ARCHIVE");

struct Source {
    std::string name;  // "/relative/path"
    fs::path path;
};

// What a name leads to, as the file system knows it: the same file or folder has the same.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// The file or folder at `path`, through its links; none when there is nothing to reach there.
std::optional<FileId> idOf(const fs::path& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

bool isExcluded(const std::string& relative, const std::vector<std::string>& excludes) {
    for (const std::string& exclude : excludes) {
        if (relative == exclude)
            return true;
        if (relative.size() > exclude.size() && relative.compare(0, exclude.size(), exclude) == 0 &&
            relative[exclude.size()] == '/')
            return true;
    }
    return false;
}

// Why `entry`, which is no file, has nothing to pack, in words that follow its name ("" for a
// folder): what it is (`type`, what its links lead to), or why that cannot be told (`unreached`).
std::string notPacked(const fs::directory_entry& entry, fs::file_type type, const std::error_code& unreached) {
    std::error_code ignored;
    if (unreached == std::errc::too_many_symbolic_link_levels)
        return "it is a link that goes round";
    if (type == fs::file_type::not_found && entry.is_symlink(ignored))
        return "it is a link that leads to nothing";
    if (unreached && type != fs::file_type::not_found)
        return unreached.message();
    return type == fs::file_type::directory ? "" : tools::notAFile(type);
}

// The files below `folder` but those left out (`archive`: the archive being written, when it stands
// there), in the order of their names. A link to a folder is walked as the folder, unless the folder
// holds the link: that would go round for ever. False, with a line on standard error, when a folder
// on the way cannot be opened or read to its end (no open file left, no right to read it): a part of
// the files is no archive of the folder.
bool collect(const fs::path& folder, const std::vector<std::string>& excludes, const std::optional<FileId>& archive,
             std::vector<Source>* sources) {
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::follow_directory_symlink, error), end;
    // The folder that the walk's next step reads: the one it enters, or the one it goes on listing.
    // A step that fails ends the walk as if it were done: its error alone tells them apart.
    fs::path reading = folder;
    // The folders from `folder` down to the one being listed, by what they are.
    std::vector<std::optional<FileId>> walked = {idOf(folder)};
    for (; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        std::string relative = path.lexically_relative(folder).generic_string();
        bool hidden = path.filename().string().rfind('.', 0) == 0;
        std::error_code unseen;  // what cannot be looked at counts as no folder here
        const bool entered = !hidden && !isExcluded(relative, excludes) && it->is_directory(unseen);
        reading = entered ? path : path.parent_path();
        if (hidden || isExcluded(relative, excludes)) {
            if (it->is_directory(unseen))
                it.disable_recursion_pending();
            continue;
        }
        // What is no file nor folder (a pipe, a socket, a device, a link that leads to no file) is
        // named: it has nothing to pack, and leaving it out would leave it out unsaid.
        std::error_code unreached;
        const fs::file_type type = it->status(unreached).type();
        const std::optional<FileId> id = type == fs::file_type::regular || entered ? idOf(path) : std::nullopt;
        walked.resize(static_cast<size_t>(it.depth()) + 1);
        std::string why;
        if (type == fs::file_type::regular) {
            if (!archive || id != archive)
                sources->push_back({"/" + relative, path});
        } else if (entered && id && std::find(walked.begin(), walked.end(), id) != walked.end()) {
            why = "it is a link that goes round";
        } else if (entered) {
            walked.push_back(id);
        } else {
            why = notPacked(*it, type, unreached);
        }
        if (!why.empty()) {
            std::fprintf(stderr, "tkp_pack: cannot pack %s: %s\n", tools::printableText(path.string()).c_str(),
                         why.c_str());
            return false;
        }
    }
    if (error) {
        std::fprintf(stderr, "tkp_pack: cannot read %s: %s\n", tools::printableText(reading.string()).c_str(),
                     error.message().c_str());
        return false;
    }
    std::sort(sources->begin(), sources->end(), [](const Source& a, const Source& b) { return a.name < b.name; });
    return true;
}

int pack(const std::string& archive, const std::vector<Source>& sources) {
    TK::TkpWriter writer;
    std::string error;
    for (const Source& source : sources) {
        if (!writer.addFile(source.name, source.path.string(), &error)) {
            std::fprintf(stderr, "tkp_pack: %s\n", error.c_str());
            return 1;
        }
    }
    if (!writer.write(archive, &error)) {
        std::fprintf(stderr, "tkp_pack: %s\n", error.c_str());
        return 1;
    }
    std::printf("tkp_pack: %zu files packed into %s\n", sources.size(), archive.c_str());
    return 0;
}

int zip(const std::string& archive, const std::vector<Source>& sources) {
    // The zip writer opens its file by name: the temporary file of the replacement.
    TK::FileReplacement replacement(archive);
    zipFile out = replacement.error() ? nullptr : zipOpen64(replacement.temporaryPath().c_str(), APPEND_STATUS_CREATE);
    if (!out) {
        tools::reportUnwritten("tkp_pack", archive, replacement.error());
        return 1;
    }
    // The zip writer's own stream says nothing of why it failed: errno does.
    bool ok = true;
    int why = 0;
    for (const Source& source : sources) {
        std::vector<char> data;
        const std::string member = source.name.substr(1);
        zip_fileinfo info{};
        info.tmz_date.tm_mday = 1;  // a fixed date keeps the archive the same for the same files
        info.tmz_date.tm_year = 1980;
        if (!TK::readWholeFile(source.path.string(), data) || data.size() > UINT32_MAX) {
            const char* why = data.size() > UINT32_MAX ? "it is larger than a zip member holds" : std::strerror(errno);
            std::fprintf(stderr, "tkp_pack: cannot read %s: %s\n", source.path.c_str(), why);
            zipClose(out, nullptr);
            return 1;
        }
        errno = 0;
        ok = zipOpenNewFileInZip64(out, member.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, data.size() >= 0xFFFFFFFFu) == ZIP_OK &&
             zipWriteInFileInZip(out, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK &&
             zipCloseFileInZip(out) == ZIP_OK;
        if (!ok) {
            why = errno;
            break;
        }
    }
    errno = 0;
    if (zipClose(out, nullptr) != ZIP_OK && ok) {
        ok = false;
        why = errno;
    }
    if (!ok || !replacement.commit()) {
        tools::reportUnwritten("tkp_pack", archive, replacement.error() ? replacement.error() : why);
        return 1;
    }
    std::printf("tkp_pack: %zu files zipped into %s\n", sources.size(), archive.c_str());
    return 0;
}

// `size` bytes of the open file `fd` from `offset` on; false when the file ends first or a read fails.
bool readAt(int fd, uint64_t offset, unsigned char* into, size_t size) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        offset += static_cast<uint64_t>(got);
        size -= static_cast<size_t>(got);
    }
    return true;
}

uint32_t littleEndian32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Why the file `archive` is no package archive that the engine's reader takes, in words that follow
// "is not a package archive: " ("" when it is one): the header, a table of at least one entry, and
// each entry's name and bytes within the file. Asked before the reader, which would say it in lines
// of its own that do not name the file (a picture, a script, a zip archive). `fd` is the file, open.
std::string notAnArchive(int fd) {
    struct stat status;
    unsigned char header[12];
    if (::fstat(fd, &status) != 0 || !readAt(fd, 0, header, sizeof header))
        return "it is shorter than the 12-byte header";
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    const uint32_t count = littleEndian32(header + 8);
    if (count == 0)
        return "its table holds no entry";
    constexpr uint64_t kEntry = sizeof(TK::TableEntry), kName = sizeof(TK::TableEntry::name);
    if (sizeof header + count * kEntry > size)
        return "its table of " + std::to_string(count) + " entries does not fit its " + std::to_string(size) +
               " bytes";
    std::vector<unsigned char> table(static_cast<size_t>(count * kEntry));
    if (!readAt(fd, sizeof header, table.data(), table.size()))
        return "its table cannot be read";
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = table.data() + i * kEntry;
        if (!std::memchr(entry, 0, kName))
            return "the name of its entry " + std::to_string(i) + " has no end";
        if (uint64_t(littleEndian32(entry + kName)) + littleEndian32(entry + kName + 4) > size)
            return "its entry " + std::to_string(i) + " lies past its end";
    }
    return "";
}

int list(const std::string& archive) {
    int fd = -1;
    std::string problem = tools::openInputFile(archive, fd);
    if (!problem.empty()) {
        std::fprintf(stderr, "tkp_pack: the archive %s %s\n", archive.c_str(), problem.c_str());
        return 1;
    }
    problem = notAnArchive(fd);
    ::close(fd);
    if (!problem.empty()) {
        std::fprintf(stderr, "tkp_pack: %s is not a package archive: %s\n", archive.c_str(), problem.c_str());
        return 1;
    }
    TK::TKPReader reader(archive);
    const TK::TKPHashTable* table = reader.getTable();
    if (!table) {
        std::fprintf(stderr, "tkp_pack: %s is not a usable package archive\n", archive.c_str());
        return 1;
    }
    int failures = 0;
    std::printf("%u entries\n", table->getCapacity());
    for (uint32_t slot = 0; slot < table->getCapacity(); ++slot) {
        const TK::TableEntry& entry = table->entries()[slot];
        const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
        std::printf("%6u %10u %10u %s\n", slot, entry.offset, entry.size, tools::printableText(name).c_str());
        if (table->find(name) != &entry) {
            std::fprintf(stderr, "tkp_pack: %s is not found by lookup\n", tools::printableText(name).c_str());
            ++failures;
            continue;
        }
        std::unique_ptr<TK::File> file(reader.open(name));
        std::vector<char> buffer(entry.size);
        uint32_t done = 0;
        int got = 1;
        while (file && done < entry.size &&
               (got = file->read(buffer.data() + done, static_cast<int>(entry.size - done))) > 0)
            done += static_cast<uint32_t>(got);
        if (!file || done != entry.size) {
            std::fprintf(stderr, "tkp_pack: %s reads back %u of %u bytes\n", tools::printableText(name).c_str(), done,
                         entry.size);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (tools::Usage::asked(argc, argv))
        return kUsage.help();
    if (argc < 3)
        return kUsage.error();
    TK::LogSystem log;
    const std::string mode = argv[1], archive = argv[2];
    if (mode == "list")
        return argc == 3 ? list(archive) : kUsage.error();
    if ((mode != "pack" && mode != "zip") || argc < 4)
        return kUsage.error();
    const fs::path folder = argv[3];
    std::vector<std::string> excludes;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exclude") != 0 || i + 1 >= argc)
            return kUsage.error();
        std::string exclude = argv[++i];
        while (!exclude.empty() && exclude.back() == '/')
            exclude.pop_back();
        excludes.push_back(exclude);
    }
    if (!tools::outputFileWritable("tkp_pack", archive))
        return 1;
    std::vector<Source> sources;
    if (!collect(folder, excludes, idOf(archive), &sources))
        return 1;
    return mode == "pack" ? pack(archive, sources) : zip(archive, sources);
}
