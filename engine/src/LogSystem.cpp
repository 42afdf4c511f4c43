#include "LogSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/PlatformLog.h"

namespace TK {

namespace {

// Writes one line (adding the line feed when missing) with a single call where possible.
void writeLine(std::FILE* stream, const char* text) {
    size_t length = std::strlen(text);
    bool needsNewline = length == 0 || text[length - 1] != '\n';
    char buffer[4096];
    if (length + 1 < sizeof buffer) {
        std::memcpy(buffer, text, length);
        if (needsNewline)
            buffer[length++] = '\n';
        std::fwrite(buffer, 1, length, stream);
    } else {
        std::fwrite(text, 1, length, stream);
        if (needsNewline)
            std::fputc('\n', stream);
    }
}

// The ordinary path of a line while no log system exists: errors and warnings on standard error,
// as a log system made without TK_LOG writes them.
void writeWithoutLogSystem(const char* text) {
    if (text && LogSystem::isErrorOrWarning(text))
        writeLine(stderr, text);
}

// The log file, appended to; null with the reason in why. Opened without waiting: a pipe that
// nobody reads would hold the start for ever (it is refused); one that is read is written to as a
// file is.
std::FILE* openLogFile(const char* path, std::string* why) {
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        struct stat info;
        *why = error == ENXIO && ::stat(path, &info) == 0 && S_ISFIFO(info.st_mode) ? "a pipe that nobody reads"
                                                                                     : std::strerror(error);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        *why = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

// The platform layer's lines: while the log system exists, through it.
void logPlatformLine(const char* line) { logLine(line); }

class StreamOutput : public LogOutput {
public:
    StreamOutput(std::FILE* stream, bool errorsOnly, bool owned)
        : mStream(stream), mErrorsOnly(errorsOnly), mOwned(owned) {}
    ~StreamOutput() override {
        if (mOwned)
            std::fclose(mStream);
    }
    void write(const char* text, unsigned) override {
        if (mErrorsOnly && !LogSystem::isErrorOrWarning(text))
            return;
        writeLine(mStream, text);
        std::fflush(mStream);
    }

private:
    std::FILE* mStream;
    bool mErrorsOnly;
    bool mOwned;
};

}  // namespace

LogSystem::LogSystem() {
    mMutex.init(0);
    const char* choice = std::getenv("TK_LOG");
    if (!choice || !*choice) {
        mOutputs.push_back(new StreamOutput(stderr, true, false));
    } else if (std::strcmp(choice, "stderr") == 0) {
        mOutputs.push_back(new StreamOutput(stderr, false, false));
    } else if (std::strcmp(choice, "off") != 0) {
        mOutputs.push_back(new StreamOutput(stderr, true, false));
        std::string why;
        if (std::FILE* file = openLogFile(choice, &why)) {
            mOutputs.push_back(new StreamOutput(file, false, true));
        } else {
            // The errors and warnings still reach standard error; say where the rest went.
            char line[4096];
            std::snprintf(line, sizeof line,
                          "WARNING: the log file %s cannot be opened (%s): only errors and warnings are written, "
                          "to standard error",
                          choice, why.c_str());
            mOutputs.front()->write(line, 0);
        }
    }
    // Last: the platform layer's lines from before the log system come at once.
    platform::setLogSink(logPlatformLine);
}

LogSystem::~LogSystem() {
    // From here on (a display lost during shut-down) the platform layer's lines take the ordinary
    // path, never this log system as it goes.
    platform::setLogSink(writeWithoutLogSystem);
    {
        ScopedLock lock(&mMutex);
        for (LogOutput* output : mOutputs)
            delete output;
        mOutputs.clear();
        mOutputs.shrink_to_fit();
    }
    mMutex.destroy();
}

void LogSystem::log(const char* text, unsigned mask) {
    if (!text)
        return;
    ScopedLock lock(&mMutex);
    for (LogOutput* output : mOutputs)
        output->write(text, mask);
}

void LogSystem::addOutput(LogOutput* output) {
    if (!output)
        return;
    ScopedLock lock(&mMutex);
    mOutputs.push_back(output);
}

void LogSystem::removeOutput(LogOutput* output) {
    ScopedLock lock(&mMutex);
    auto it = std::find(mOutputs.begin(), mOutputs.end(), output);
    if (it == mOutputs.end())
        return;
    mOutputs.erase(it);
    delete output;
}

bool LogSystem::isErrorOrWarning(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    return std::strncmp(text, "ERROR:", 6) == 0 || std::strncmp(text, "WARNING:", 8) == 0;
}

void logf(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    LogSystem::getInstance()->log(buffer, 0);
}

void logLine(const char* text) {
    if (LogSystem* log = LogSystem::instancePointer())
        log->log(text, 0);
    else
        writeWithoutLogSystem(text);
}

}  // namespace TK
