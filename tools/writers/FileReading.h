#pragma once
// A file read whole by its name, the way every tool reads one: only a file is read, and nothing
// else at the name (a pipe, a socket, a device) ever holds the tool. What stands at the name is
// looked at before it is opened, so that nothing but a file is opened at all, and the open itself
// never waits (O_NONBLOCK) and is looked at again, so that a pipe put at the name between the look
// and the open is refused too.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace TK {

// Opens the file at `path` (through any links) to read: its descriptor, or -1 with errno set to
// why: ENOENT, EISDIR for a folder, EINVAL for a pipe, a socket or a device, or the open's own.
// `found`, when given, is then what stands at the name (not_found, directory, fifo, ...), or none
// when that is not known.
int openFileToRead(const std::string& path, std::filesystem::file_type* found = nullptr);

// The whole of the file at `path` in `bytes`; false, with errno and `found` as openFileToRead()
// leaves them, or errno of the read that failed, when it could not be read to its end. `bytes`
// then holds nothing.
bool readWholeFile(const std::string& path, std::string& bytes, std::filesystem::file_type* found = nullptr);
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::filesystem::file_type* found = nullptr);
bool readWholeFile(const std::string& path, std::vector<char>& bytes, std::filesystem::file_type* found = nullptr);

}  // namespace TK
