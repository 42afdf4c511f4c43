#pragma once
// The engine's content directory pointed somewhere else for the length of a scope, and a fresh
// temporary content directory to write test files into.
#include <filesystem>
#include <string>

#include "ContentDirectory.h"
#include "support/TempDir.h"

namespace testsupport {

class ContentDirectoryScope {
public:
    explicit ContentDirectoryScope(const std::string& directory) : mSaved(gContentDirectory) {
        gContentDirectory = directory;
    }
    ~ContentDirectoryScope() { gContentDirectory = mSaved; }
    ContentDirectoryScope(const ContentDirectoryScope&) = delete;
    ContentDirectoryScope& operator=(const ContentDirectoryScope&) = delete;

private:
    std::string mSaved;
};

// <temp>/<prefix>_XXXXXX/media/ as the content directory; the folder goes when the scope ends,
// after the previous content directory is back.
class TempContent {
public:
    explicit TempContent(const std::string& prefix)
        : mDir(prefix), mMedia(makeMedia(mDir.path())), mScope(mMedia.string() + "/") {}

    const std::filesystem::path& root() const { return mDir.path(); }
    const std::filesystem::path& media() const { return mMedia; }

    // Writes a file below the content directory (path as the file lists write it, "/a/b.txt").
    void write(const std::string& path, const std::string& data) const {
        writeFile(mMedia / path.substr(!path.empty() && path[0] == '/' ? 1 : 0), data);
    }

private:
    static std::filesystem::path makeMedia(const std::filesystem::path& root) {
        std::error_code ignored;
        std::filesystem::create_directories(root / "media", ignored);
        return root / "media";
    }

    TempDir mDir;
    std::filesystem::path mMedia;
    ContentDirectoryScope mScope;
};

}  // namespace testsupport
