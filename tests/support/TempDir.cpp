#include "support/TempDir.h"

#include <stdlib.h>

namespace testsupport {

TempDir::TempDir(const std::string& prefix, const std::filesystem::path& base) {
    std::string pattern = (base / (prefix + "_XXXXXX")).string();
    // When the folder cannot be made the path names one that does not exist, so that writes
    // below it fail instead of landing somewhere else.
    mOk = mkdtemp(pattern.data()) != nullptr;
    mPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (mOk)
        std::filesystem::remove_all(mPath, ignored);
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::filesystem::path& folder)
    : mPrevious(std::filesystem::current_path()) {
    std::error_code error;
    std::filesystem::current_path(folder, error);
    mOk = !error;
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    std::error_code ignored;
    if (mOk)
        std::filesystem::current_path(mPrevious, ignored);
}

}  // namespace testsupport
