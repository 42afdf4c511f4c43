#include "StagedFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "CommandLine.h"
#include "FileReplacement.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

// The names in the staging folder but `skipped`, in order. None, with `error` set, when the folder
// cannot be read to its end: a part of the files is not a commit.
std::vector<fs::path> stagedNames(const fs::path& staging, const fs::path& skipped, std::error_code& error) {
    std::vector<fs::path> names;
    const fs::directory_iterator end;
    for (fs::directory_iterator it(staging, error); !error && it != end; it.increment(error))
        if (it->path() != skipped)
            names.push_back(it->path().filename());
    if (error)
        return {};
    std::sort(names.begin(), names.end());
    return names;
}

// Something (a file, a folder, a link, even a dangling one) has that name. Sets `error` when that
// cannot be told.
bool present(const fs::path& path, std::error_code& error) {
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
        error.clear();
        return false;
    }
    return !error;
}

}  // namespace

void writeOutputFile(const std::string& path, const void* data, size_t size) {
    int why = 0;
    if (!TK::replaceFile(path, data, size, &why))
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(why));
}

void writeOutputFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeOutputFile(path, bytes.data(), bytes.size());
}

void writeOutputFile(const std::string& path, const std::string& text) { writeOutputFile(path, text.data(), text.size()); }

StagedFolder::StagedFolder(const std::string& folder, const std::string& tool) : mTool(tool), mFolder(folder) {
    std::string pattern = (fs::path(folder) / ("." + tool + ".XXXXXX")).string();
    // Made and held in one step: a signal that comes meanwhile waits for the hold, then removes
    // the folder.
    const TK::RemovedOnSignal::Making making;
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot write into " + folder);
    // Named by where it really is: a failed commit can leave no path through the output folder
    // (a link on it replaced), and its message must still lead to what it kept.
    std::error_code error;
    const fs::path real = fs::canonical(pattern, error);
    mStaging = error ? pattern : real.string();
    mRemovedOnSignal.emplace(mStaging, true);
}

StagedFolder::~StagedFolder() {
    if (mKeepStaging)
        return;
    std::error_code ignored;
    fs::remove_all(mStaging, ignored);
}

bool StagedFolder::commit() {
    // The moves run whole: a signal meanwhile ends the tool after them, with no staging folder left.
    const TK::RemovedOnSignal::Held held;
    // A replaced file keeps a second name in the staging folder until every new file is in place,
    // so that a failed move can put it back; each rename replaces its target in one step.
    const fs::path folder(mFolder), staging(mStaging), kept = staging / ".replaced";
    struct Move {
        fs::path name;
        bool replaced;
    };
    std::vector<Move> done;
    std::string failure;
    try {
        std::error_code error;
        std::vector<fs::path> staged;
        if (fs::create_directory(kept, error); error)
            failure = "cannot make " + kept.string() + ": " + error.message();
        else if (staged = stagedNames(staging, kept, error); error)
            failure = "cannot read " + mStaging + ": " + error.message();
        // A pipe, a socket or a device at a name is no file to replace, nor is a folder where a
        // file goes: nothing goes in.
        for (const fs::path& name : staged) {
            std::error_code unknown;
            const fs::file_status there = fs::symlink_status(folder / name, unknown);
            const bool folderForFile =
                fs::is_directory(there) && !fs::is_directory(fs::symlink_status(staging / name, unknown));
            if (fs::is_other(there) || folderForFile) {
                std::fprintf(stderr, "%s: cannot write %s: %s\n", mTool.c_str(), (folder / name).c_str(),
                             notAFile(there.type()).c_str());
                return false;
            }
        }
        done.reserve(staged.size());
        for (const fs::path& name : staged) {
            const fs::path target = folder / name;
            const bool replacing = present(target, error);
            if (!error && replacing)
                fs::create_hard_link(target, kept / name, error);
            if (!error)
                fs::rename(staging / name, target, error);
            if (error) {
                failure = "cannot move " + name.string() + " into " + mFolder + ": " + error.message();
                break;
            }
            done.push_back({name, replacing});
        }
    } catch (const std::exception& e) {
        failure = std::string("cannot move the written files into ") + mFolder + ": " + e.what();
    }
    if (failure.empty())
        return true;

    // Back out in the reverse order: a replaced file gets its old name again, a new one goes back
    // into the staging folder and leaves with it.
    std::string notPutBack;
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        const fs::path target = folder / it->name;
        std::error_code error;
        if (it->replaced)
            fs::rename(kept / it->name, target, error);
        else
            fs::rename(target, staging / it->name, error);
        if (error)
            notPutBack += (notPutBack.empty() ? "" : ", ") + it->name.string() + " (" + error.message() + ")";
    }
    if (done.empty()) {
        std::fprintf(stderr, "ERROR: %s\n", failure.c_str());
    } else if (notPutBack.empty()) {
        std::fprintf(stderr, "ERROR: %s; the files moved before it were put back\n", failure.c_str());
    } else {
        // What those files replaced is all that is left of it: the staging folder stays.
        mKeepStaging = true;
        mRemovedOnSignal->release();
        std::fprintf(stderr, "ERROR: %s; could not put back %s; what they replaced stays in %s\n", failure.c_str(),
                     notPutBack.c_str(), kept.string().c_str());
    }
    return false;
}

}  // namespace tools
