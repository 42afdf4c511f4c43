#include "StagedFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace tools {

namespace fs = std::filesystem;

StagedFolder::StagedFolder(const std::string& folder, const std::string& tool) : mFolder(folder) {
    std::string pattern = (fs::path(folder) / ("." + tool + ".XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot write into " + folder);
    mStaging = pattern;
}

StagedFolder::~StagedFolder() {
    std::error_code ignored;
    fs::remove_all(mStaging, ignored);
}

bool StagedFolder::commit() {
    // A replaced file keeps a second name in the staging folder until every new file is in place,
    // so that a failed move can put it back; each rename replaces its target in one step.
    const fs::path kept = fs::path(mStaging) / ".replaced";
    std::error_code error;
    fs::create_directory(kept, error);
    std::vector<fs::path> staged;
    if (!error)
        for (const fs::directory_entry& entry : fs::directory_iterator(mStaging, error))
            if (entry.path() != kept)
                staged.push_back(entry.path().filename());
    struct Move {
        fs::path name;
        bool replaced;
    };
    std::vector<Move> done;
    for (size_t i = 0; i < staged.size() && !error; ++i) {
        const fs::path target = fs::path(mFolder) / staged[i];
        const bool replacing = fs::exists(fs::symlink_status(target));
        if (replacing)
            fs::create_hard_link(target, kept / staged[i], error);
        if (!error)
            fs::rename(fs::path(mStaging) / staged[i], target, error);
        if (!error)
            done.push_back({staged[i], replacing});
    }
    if (!error)
        return true;
    std::fprintf(stderr, "ERROR: cannot move the written files into %s: %s\n", mFolder.c_str(), error.message().c_str());
    std::error_code ignored;
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        const fs::path target = fs::path(mFolder) / it->name;
        if (it->replaced)
            fs::rename(kept / it->name, target, ignored);
        else
            fs::remove(target, ignored);
    }
    return false;
}

}  // namespace tools
