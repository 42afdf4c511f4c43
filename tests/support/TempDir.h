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
                     const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::string pattern = (base / (prefix + "_XXXXXX")).string();
        // When the folder cannot be made the path names one that does not exist, so that writes
        // below it fail instead of landing somewhere else.
        mOk = mkdtemp(pattern.data()) != nullptr;
        mPath = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (mOk)
            std::filesystem::remove_all(mPath, ignored);
    }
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
    explicit ScopedWorkingDirectory(const std::filesystem::path& folder)
        : mPrevious(std::filesystem::current_path()) {
        std::error_code error;
        std::filesystem::current_path(folder, error);
        mOk = !error;
    }
    ~ScopedWorkingDirectory() {
        std::error_code ignored;
        if (mOk)
            std::filesystem::current_path(mPrevious, ignored);
    }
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
