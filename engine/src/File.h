#pragma once
#include <cstdint>
#include <string>

namespace TK {

// One open file of any source. Whoever receives it from a reader owns it; destroying it closes it.
class File {
public:
    File() = default;
    virtual ~File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Copies up to count bytes from the current position into buffer and advances the position.
    // Returns the number of bytes copied (0 at the end) or a negative number on failure.
    virtual int read(void* buffer, int count) = 0;
    // Releases what the file holds; returns 0.
    virtual int close() = 0;
    // Whole length in bytes, known from the moment the file is open.
    virtual uint32_t size() = 0;
    // Current position in bytes.
    virtual uint32_t tell() = 0;
    // Opens the file for the given path; true on success.
    virtual bool open(const std::string& path) = 0;
};

}  // namespace TK
