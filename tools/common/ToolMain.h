#pragma once
// Runs a content tool's work: what it throws (a cell the layout has no place for, a name no table
// knows) stops the tool with a message and exit code 1 instead of a half-written result.
#include <cstdio>
#include <exception>
#include <string>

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

// The usual form of an art tool, "tool output-folder": work(folder) says whether all was written.
template <class Work>
int runFolderTool(int argc, char** argv, const char* tool, Work&& work) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-folder\n", tool);
        return 2;
    }
    const std::string folder = argv[1];
    return runTool(tool, [&] { return work(folder) ? 0 : 1; });
}

}  // namespace tools
