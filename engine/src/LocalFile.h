#pragma once
#include <cstdint>
#include <string>

#include "File.h"

namespace TK {

// A file on disk read in binary mode. Also carries the package archive's shared stream.
class LocalFile : public File {
public:
    LocalFile() = default;
    ~LocalFile() override;

    // Reads up to count bytes; the number actually read (0 at the end), negative on an I/O error.
    int read(void* buffer, int count) override;
    int close() override;
    uint32_t size() override { return mSize; }
    uint32_t tell() override;
    // Opens a regular file for reading and measures its size. Files of 4 GiB or more, directories
    // and other non-regular files are refused.
    bool open(const std::string& path) override;
    // The error number of the last open or read that failed (EMFILE, EACCES, ...); 0 after a
    // successful open, and when the file was refused for its kind or size.
    int error() const { return mError; }
    // Moves the read position to the given offset from the start; returns 0.
    int seek(uint32_t position);

    bool isOpen() const { return mFd >= 0; }

private:
    int mFd = -1;
    uint32_t mSize = 0;
    int mError = 0;
};

}  // namespace TK
