#pragma once
// A fresh empty folder of its own (<base>/<prefix>_XXXXXX), removed with all it holds at the end.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "pelloran",
                     const std::filesystem::path& base = std::filesystem::temp_directory_path());
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return mOk; }
    const std::filesystem::path& path() const { return mPath; }
    std::string file(const std::string& name) const { return (mPath / name).string(); }

private:
    bool mOk = false;
    std::filesystem::path mPath;
};

// The working directory while it lives (when it could be entered), then the previous one again.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& folder);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    bool ok() const { return mOk; }

private:
    std::filesystem::path mPrevious;
    bool mOk = false;
};

// Writes bytes to a file, making the folders above it.
template <typename Bytes>
void writeFile(const std::filesystem::path& target, const Bytes& data) {
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

}  // namespace testsupport
