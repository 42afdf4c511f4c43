#pragma once
// Runs a content tool's work: what it throws (a cell the layout has no place for, a name no table
// knows) stops the tool with a message and exit code 1 instead of a half-written result.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "StagedFolder.h"

namespace tools {

template <class Work>
int runTool(const char* tool, Work&& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
}

// A tool that writes its files into one folder: work(staging) writes them into a staging folder and
// says whether all were written; only then do they replace those of the output folder (StagedFolder),
// so that a failure halfway, thrown or returned, leaves the folder's pictures and descriptions as
// they were, in step with each other. A folder that does not exist, or that the tool cannot write
// into, is named before any work. A file that cannot be written (writeOutputFile) is named as it
// would stand in the output folder.
template <class Work>
int runIntoFolder(const char* tool, const std::string& folder, Work&& work) {
    if (!outputFolderWritable(tool, folder))
        return 1;
    return runTool(tool, [&] {
        StagedFolder staged(folder, tool);
        try {
            return work(staged.path()) && staged.commit() ? 0 : 1;
        } catch (const std::exception& e) {
            std::string what = e.what();
            for (size_t at = what.find(staged.path()); at != std::string::npos;
                 at = what.find(staged.path(), at + folder.size()))
                what.replace(at, staged.path().size(), folder);
            throw std::runtime_error(what);
        }
    });
}

// The usual form of an art tool, "tool output-folder"; "tool --help" prints its usage.
template <class Work>
int runFolderTool(int argc, char** argv, const char* tool, Work&& work) {
    const Usage usage(tool, std::string("usage: ") + tool + " output-folder");
    if (Usage::asked(argc, argv))
        return usage.help();
    if (argc != 2)
        return usage.error();
    return runIntoFolder(tool, argv[1], work);
}

// runFolderTool for a tool that says what it wrote: work(staging, lines) adds a line to `lines` for
// each file it writes, and the lines are printed only once every file is in place in the output
// folder. A run that fails (a full disk, a file-size limit, a name that holds no file) or is stopped
// says nothing of files that the folder does not hold.
template <class Work>
int runReportingFolderTool(int argc, char** argv, const char* tool, Work&& work) {
    std::vector<std::string> lines;
    const int status =
        runFolderTool(argc, argv, tool, [&](const std::string& folder) { return work(folder, lines); });
    if (status == 0)
        for (const std::string& line : lines)
            std::printf("%s\n", line.c_str());
    return status;
}

}  // namespace tools
