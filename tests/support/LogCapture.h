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
    void write(const char* text, unsigned) override {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.emplace_back(text);
    }
    // Number of lines that contain the text.
    int count(const std::string& text) {
        std::lock_guard<std::mutex> lock(mMutex);
        int n = 0;
        for (const std::string& line : mLines)
            n += line.find(text) != std::string::npos;
        return n;
    }
    // True when some line starts with the prefix and contains the text.
    bool has(const std::string& prefix, const std::string& text) {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const std::string& line : mLines)
            if (line.rfind(prefix, 0) == 0 && line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mLines;
};

// Creates the log system for the length of a test when none exists, with a capture of its lines.
class LogScope {
public:
    LogScope() {
        if (!TK::LogSystem::instancePointer())
            mLog = std::make_unique<TK::LogSystem>();
        lines = new LogCapture();
        TK::LogSystem::getInstance()->addOutput(lines);
    }
    ~LogScope() {
        if (TK::LogSystem* log = TK::LogSystem::instancePointer())
            log->removeOutput(lines);
    }
    LogCapture* lines = nullptr;  // owned by the log

private:
    std::unique_ptr<TK::LogSystem> mLog;
};

}  // namespace testsupport
