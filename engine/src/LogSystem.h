#pragma once
// The single entry point of diagnostic texts. Outputs are owned by the log system.
//
// Which outputs exist is chosen by the environment variable TK_LOG when the log system is created:
//   unset     lines that begin with "ERROR:" or "WARNING:" go to standard error, the rest is dropped
//   "stderr"  every line goes to standard error
//   "off"     nothing is written
//   any other value: the name of a file that receives every line (appended); errors and warnings
//             still go to standard error. The file is opened without waiting: a pipe that nobody
//             reads is refused with a warning, and only errors and warnings are written
#include <vector>

#include "Mutex.h"
#include "Singleton.h"

namespace TK {

class LogOutput {
public:
    virtual ~LogOutput() = default;
    virtual void write(const char* text, unsigned mask) = 0;
};

class LogSystem : public Singleton<LogSystem> {
public:
    LogSystem();
    ~LogSystem() override;

    // mask: category mask (every caller passes 0). Safe from any thread.
    void log(const char* text, unsigned mask);

    // Takes ownership of the output.
    void addOutput(LogOutput* output);
    // Removes and deletes the output.
    void removeOutput(LogOutput* output);

    // True for a line that starts, after leading blanks, with "ERROR:" or "WARNING:".
    static bool isErrorOrWarning(const char* text);

private:
    std::vector<LogOutput*> mOutputs;
    Mutex mMutex;
};

// printf-style entry to the log singleton (mask 0); a missing log system is the missing-singleton
// assertion, as for every other log call.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// For code that may run before the log exists or after it is gone (threads, conversions): writes
// through the log when it exists; otherwise errors and warnings go straight to standard error.
void logLine(const char* text);

}  // namespace TK
