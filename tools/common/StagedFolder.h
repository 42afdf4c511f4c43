#pragma once
// The files of one tool run, written first into a hidden staging folder inside the output folder
// and moved into place only once all of them are written: a run that fails or throws on the way
// leaves the output folder as it was, never a new picture beside old descriptions. A signal that
// ends the tool (SIGINT, SIGTERM) removes the staging folder too; one that comes while the files
// are moved into place ends it only once they all are.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RemovedOnSignal.h"

namespace tools {

// Writes a file of a tool's output whole at `path` or not at all (replaceFile). Throws
// std::runtime_error "cannot write <path>: <why>" when it cannot: runIntoFolder names the file as it
// would stand in the output folder.
void writeOutputFile(const std::string& path, const void* data, size_t size);
void writeOutputFile(const std::string& path, const std::vector<uint8_t>& bytes);
void writeOutputFile(const std::string& path, const std::string& text);

class StagedFolder {
public:
    // Makes the staging folder "<folder>/.<tool>.XXXXXX"; throws std::runtime_error when it
    // cannot (no such folder, not writable).
    StagedFolder(const std::string& folder, const std::string& tool);
    // Removes the staging folder with whatever was not moved into place, unless a failed commit
    // could not put everything back.
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Where the tool writes its files: the staging folder by its real path (no link on the way).
    const std::string& path() const { return mStaging; }
    // Renames every staged file into the output folder, in the order of their names, over the file
    // of the same name; none when the staging folder cannot be listed to its end, or when one of
    // the names holds what is no file to replace (a pipe, a socket, a device, or a folder where a
    // file goes: "<tool>: cannot write <file>: it is a pipe (FIFO), not a file", "...: it is a
    // folder" on standard error). When one cannot
    // be moved, those moved before it are taken back and the files they replaced restored: false,
    // with a line on standard error that names the file that could not be moved and every one that
    // could not be put back (what those replaced then stays in the staging folder, which is kept).
    // Errors of the file system are reported, not thrown.
    bool commit();

private:
    std::string mTool;
    std::string mFolder;
    std::string mStaging;
    std::optional<TK::RemovedOnSignal> mRemovedOnSignal;  // the staging folder
    bool mKeepStaging = false;
};

}  // namespace tools
