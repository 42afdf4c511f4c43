#pragma once
// A content tool of the build run as a user runs it from a shell: its arguments, its working
// folder, what it prints on each stream and its exit code. Headless (SDL's offscreen driver, the
// null sound drivers), and stopped after 30 seconds, which shows as exit code 124 (or as SIGKILL
// when it is deaf to that SIGTERM: it is killed 5 seconds later), so that a tool that would run
// until killed fails the test instead of hanging it. A tool may be run with an
// ordinary user's file rights, so that a folder's mode stops it even when the tests run as root,
// under a file-size limit or an open-file limit, with its standard output into a file of the test's
// choice (/dev/full, which takes no byte), with variables of the test's in its environment (a
// library to preload), or started and sent a signal while it runs.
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
    int exit = -1;    // -1 when it did not exit of itself
    int signal = 0;   // the signal that ended it, or 0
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
    // The most files it may have open (RLIMIT_NOFILE), its three standard streams among them.
    std::optional<rlim_t> openFileLimit = std::nullopt;
    // Where its standard output goes instead of the pipe that Run::out is read from.
    std::optional<std::filesystem::path> standardOutput = std::nullopt;
    // Variables added to its environment ("NAME=value").
    std::vector<std::string> environment = {};
    // Started with its standard input, output and error closed (`<&- >&- 2>&-`): Run::out and
    // Run::err stay empty.
    bool streamsClosed = false;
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

// A tool that was started and runs: its process (the time limit's, which passes a signal it gets
// on to the tool and ends as the tool ended) and the reading ends of its standard output and error.
struct Started {
    pid_t pid = -1;
    int out = -1, err = -1;
};

// Starts build/tools/<tool> with the arguments as `under` says. What it prints comes through pipes,
// which a file-size limit does not reach; standard input is empty.
inline Started startTool(const std::string& tool, const std::vector<std::string>& args, const Under& under = {}) {
    std::vector<std::string> words = {"/usr/bin/env",    "SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null",
                                      "SDL_AUDIODRIVER=dummy"};
    words.insert(words.end(), under.environment.begin(), under.environment.end());
    words.insert(words.end(), {"timeout", "--kill-after=5", "30", std::string(PELLORAN_BINARY_DIR) + "/tools/" + tool});
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string where = under.folder.string();
    const std::string output = under.standardOutput ? under.standardOutput->string() : "";
    Started started;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return started;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return started;
    }
    // Only calls that are safe between fork and exec in a program of several threads.
    const pid_t child = fork();
    if (child == 0) {
        // Opened to be closed on exec: the tool starts with its three streams open and nothing else.
        const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int into = output.empty() ? out[1] : open(output.c_str(), O_WRONLY | O_CLOEXEC);
        if (nothing < 0 || into < 0 || chdir(where.c_str()) != 0 || dup2(nothing, 0) < 0 || dup2(into, 1) < 0 ||
            dup2(err[1], 2) < 0)
            _exit(127);
        // Nor any other file of the test program's (one its runner left open without the flag).
        close_range(3, ~0U, 0);
        if (under.streamsClosed)
            close_range(0, 2, 0);
        if (under.fileSizeLimit) {
            const struct rlimit size = {*under.fileSizeLimit, *under.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &size) != 0)
                _exit(127);
        }
        if (under.openFileLimit) {
            const struct rlimit files = {*under.openFileLimit, *under.openFileLimit};
            if (setrlimit(RLIMIT_NOFILE, &files) != 0)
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
        return started;
    }
    started = {child, out[0], err[0]};
    return started;
}

// Reads what the started tool prints to its end and waits for it.
inline Run finishTool(const Started& started) {
    Run run;
    if (started.pid < 0)
        return run;
    readStreams(started.out, started.err, run);
    int status = 0;
    if (waitpid(started.pid, &status, 0) == started.pid) {
        run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return run;
}

// Runs build/tools/<tool> with the arguments as `under` says, to its end.
inline Run runTool(const std::string& tool, const std::vector<std::string>& args, const Under& under = {}) {
    return finishTool(startTool(tool, args, under));
}

}  // namespace toolrun
