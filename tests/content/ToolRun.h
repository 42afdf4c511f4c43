#pragma once
// A content tool of the build run as a user runs it from a shell: its arguments, its working
// folder, what it prints on each stream and its exit code. Headless (SDL's offscreen driver, the
// null sound drivers), and stopped after 30 seconds, which shows as exit code 124, so that a tool
// that would run until killed fails the test instead of hanging it. A tool may be run with an
// ordinary user's file rights, so that a folder's mode stops it even when the tests run as root, or
// under a file-size limit.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/FileRights.h"

namespace toolrun {

struct Run {
    int exit = -1;
    std::string out, err;
};

inline std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whose file rights the tool has: those of the test (root's may pass over a file's mode) or an
// ordinary user's.
enum class Rights { theTests, ordinary };

// What the tool is run under besides its arguments: its working folder (the repository root, where
// "./media/" is, unless given), its file rights, and a file-size limit (RLIMIT_FSIZE) in bytes when
// given, past which a write ends the tool unless the tool ignores SIGXFSZ itself (the signal is as
// a new program finds it).
struct Under {
    std::filesystem::path folder = PELLORAN_SOURCE_DIR;
    Rights rights = Rights::theTests;
    std::optional<rlim_t> fileSizeLimit = std::nullopt;
};

// Reads both streams of the child to their ends, whichever it writes first.
inline void readStreams(int out, int err, Run& run) {
    struct pollfd streams[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    for (int streamsOpen = 2; streamsOpen > 0;) {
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
}

// Runs build/tools/<tool> with the arguments as `under` says. What it prints comes through pipes,
// which a file-size limit does not reach; standard input is empty.
inline Run runTool(const std::string& tool, const std::vector<std::string>& args, const Under& under = {}) {
    std::vector<std::string> words = {"/usr/bin/env",    "SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null",
                                      "SDL_AUDIODRIVER=dummy", "timeout", "30",
                                      std::string(PELLORAN_BINARY_DIR) + "/tools/" + tool};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string where = under.folder.string();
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
        const int nothing = open("/dev/null", O_RDONLY);
        if (nothing < 0 || chdir(where.c_str()) != 0 || dup2(nothing, 0) < 0 || dup2(out[1], 1) < 0 ||
            dup2(err[1], 2) < 0)
            _exit(127);
        if (under.fileSizeLimit) {
            const struct rlimit size = {*under.fileSizeLimit, *under.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &size) != 0)
                _exit(127);
        }
        if (under.rights == Rights::ordinary && !testsupport::leaveFileRightsForPrograms())
            _exit(127);
        signal(SIGXFSZ, SIG_DFL);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (child < 0) {
        close(out[0]);
        close(err[0]);
        return run;
    }
    readStreams(out[0], err[0], run);
    int status = 0;
    if (waitpid(child, &status, 0) == child)
        run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace toolrun
