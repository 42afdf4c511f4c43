#pragma once
// A log output that keeps every line, so that tests can check what was reported, and a scope
// that captures the lines of the log system (made for the scope when there is none).
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LogSystem.h"

namespace testsupport {

class LogCapture : public TK::LogOutput {
public:
    void write(const char* text, unsigned) override;
    // Number of lines that contain the text.
    int count(const std::string& text);
    // True when some line starts with the prefix and contains the text.
    bool has(const std::string& prefix, const std::string& text);
    std::vector<std::string> lines();
    void clear();

private:
    std::mutex mMutex;
    std::vector<std::string> mLines;
};

// Creates the log system for the length of a test when none exists, with a capture of its lines.
class LogScope {
public:
    LogScope();
    ~LogScope();
    LogCapture* lines = nullptr;  // owned by the log

private:
    std::unique_ptr<TK::LogSystem> mLog;
};

}  // namespace testsupport
