#pragma once
// A content tool of the build run as a user runs it from a shell: its arguments, its working
// folder, what it prints on each stream and its exit code. Headless (SDL's offscreen driver, the
// null sound drivers), and stopped after 30 seconds, which shows as exit code 124, so that a tool
// that would run until killed fails the test instead of hanging it. A tool may be run with an
// ordinary user's file rights, so that a folder's mode stops it even when the tests run as root.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/FileRights.h"
#include "support/TempDir.h"

namespace toolrun {

struct Run {
    int exit = -1;
    std::string out, err;
};

inline std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whose file rights the tool has: those of the test (root's may pass over a file's mode) or an
// ordinary user's.
enum class Rights { theTests, ordinary };

// The shell's wait status for `command`, run with those rights.
inline int runShell(const std::string& command, Rights rights) {
    if (rights == Rights::theTests)
        return std::system(command.c_str());
    const pid_t child = fork();
    if (child == 0) {
        if (testsupport::leaveFileRightsForPrograms())
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child ? status : -1;
}

// Runs build/tools/<tool> with the arguments in `folder` (the repository root, where "./media/" is,
// unless given).
inline Run runTool(const std::string& tool, const std::vector<std::string>& args,
                   const std::filesystem::path& folder = PELLORAN_SOURCE_DIR, Rights rights = Rights::theTests) {
    testsupport::TempDir streams("tool_run");
    std::string command = "cd " + quoted(folder.string()) +
                          " && env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy timeout 30 " +
                          quoted(std::string(PELLORAN_BINARY_DIR) + "/tools/" + tool);
    for (const std::string& arg : args)
        command += " " + quoted(arg);
    command += " >" + quoted(streams.file("out")) + " 2>" + quoted(streams.file("err")) + " </dev/null";
    const int status = runShell(command, rights);
    Run run;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = contents(streams.path() / "out");
    run.err = contents(streams.path() / "err");
    return run;
}

}  // namespace toolrun
