#pragma once
// A content tool of the build run as a user runs it from a shell: its arguments, its working
// folder, what it prints on each stream and its exit code. Headless (SDL's offscreen driver, the
// null sound drivers), and stopped after 30 seconds, which shows as exit code 124, so that a tool
// that would run until killed fails the test instead of hanging it. A tool may be run with an
// ordinary user's file rights, so that a folder's mode stops it even when the tests run as root, or
// under a file-size limit.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <poll.h>
#include <sys/resource.h>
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

// Runs build/tools/<tool> as runTool() does, under a file-size limit (RLIMIT_FSIZE) of `limit` bytes,
// with SIGXFSZ as a new program finds it: past the limit a write ends the tool unless the tool
// ignores the signal itself. What it prints comes through pipes, which the limit does not reach.
inline Run runToolUnderFileSizeLimit(const std::string& tool, const std::vector<std::string>& args, rlim_t limit,
                                     const std::filesystem::path& folder = PELLORAN_SOURCE_DIR) {
    std::vector<std::string> words = {"/usr/bin/env",    "SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null",
                                      "SDL_AUDIODRIVER=dummy", "timeout", "30",
                                      std::string(PELLORAN_BINARY_DIR) + "/tools/" + tool};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string where = folder.string();
    Run run;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    // Only calls that are safe between fork and exec in a program of several threads.
    const pid_t child = fork();
    if (child == 0) {
        const struct rlimit size = {limit, limit};
        const int nothing = open("/dev/null", O_RDONLY);
        if (nothing < 0 || chdir(where.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &size) != 0 ||
            dup2(nothing, 0) < 0 || dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0)
            _exit(127);
        signal(SIGXFSZ, SIG_DFL);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    struct pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    for (int streamsOpen = 2; streamsOpen > 0 && child > 0;) {
        if (poll(streams, 2, -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || !streams[i].revents)
                continue;
            char buffer[4096];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(streams[i].fd);
                streams[i].fd = -1;
                --streamsOpen;
            }
        }
    }
    for (const struct pollfd& stream : streams)
        if (stream.fd >= 0)
            close(stream.fd);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child)
        run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace toolrun
