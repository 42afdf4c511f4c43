#pragma once
// A file written whole or not at all: the way every tool puts a file at its name. The bytes go to
// a temporary file of a name of its own in the same folder (".<name>.XXXXXX"), which is flushed to
// the disk and then renamed over the name in one step, so that the name holds the old file or the
// whole new one, never a part. When anything fails on the way (a full disk, the file-size limit, a
// folder that takes no files) the temporary file goes and what stood at the name stays as it was; so
// does it when a signal ends the tool while the file is being written (RemovedOnSignal).
// Only a file is replaced: a folder at the name fails with EISDIR, anything else that is no file (a
// pipe, a socket, a device) with EINVAL. The new file takes the mode of the file it replaces, or
// that of any new file (0666 less the umask). A link at the name is written through to the file it
// leads to, also one that leads to no file yet: the file is made where the link points.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RemovedOnSignal.h"

namespace TK {

class FileReplacement {
public:
    // Makes the temporary file beside `path`; error() tells when it could not.
    explicit FileReplacement(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The temporary file, for a writer that opens files by their name (it must not be removed).
    const std::string& temporaryPath() const { return mTemporary; }
    // Adds the bytes at the end of the temporary file; false (error() set) when they do not all go.
    bool write(const void* data, size_t size);
    // Flushes the temporary file to the disk and renames it over the name; false, with the
    // temporary file gone and the name as it was, on any failure then or before.
    bool commit();
    // The errno of the first failure; 0 while there was none.
    int error() const { return mError; }

private:
    bool fail(int error);

    std::string mTarget;
    std::string mTemporary;
    std::optional<RemovedOnSignal> mRemovedOnSignal;  // the temporary file while it is there
    int mFd = -1;
    int mError = 0;
    bool mCommitted = false;
};

// Puts `size` bytes at `path` through a FileReplacement. False when they could not be, with errno
// (and `error` when given) set to why.
bool replaceFile(const std::string& path, const void* data, size_t size, int* error = nullptr);
bool replaceFile(const std::string& path, const std::vector<uint8_t>& bytes, int* error = nullptr);
bool replaceFile(const std::string& path, const std::string& text, int* error = nullptr);

}  // namespace TK
