#pragma once
// The engine's content directory pointed somewhere else for the length of a scope, and a fresh
// temporary content directory to write test files into.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// The bundled content (./media) copied into the temporary content, with each of the texts of one of
// its files replaced (each must be there). The copy is read from its loose files: the packed
// archives, which the file system reads before them, are left out, so that the changed file is the
// one read.
inline void copyMediaWith(const TempContent& content, const std::string& file,
                          const std::vector<std::pair<std::string, std::string>>& replacements) {
    std::filesystem::copy("./media", content.media(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    for (const char* archive : {"data.tkp", "data.zip"})
        std::filesystem::remove(content.media() / archive);
    std::ifstream in(content.media() / file.substr(1));
    std::stringstream read;
    read << in.rdbuf();
    std::string text = read.str();
    for (const auto& [from, to] : replacements) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " holds " << from;
        text.replace(at, from.size(), to);
    }
    content.write(file, text);
}

}  // namespace testsupport
