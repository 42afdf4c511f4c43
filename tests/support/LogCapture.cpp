/*
 * Keeps log lines in memory for tests to search. LogScope hooks a LogCapture into the log system,
 * making that system first if there is none, and each access to the lines takes the same mutex, so
 * logging from another thread can go on meanwhile.
 */
#include "support/LogCapture.h"

namespace testsupport {

void LogCapture::write(const char* text, unsigned) {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.emplace_back(text);
}

int LogCapture::count(const std::string& text) {
    std::lock_guard<std::mutex> lock(mMutex);
    int n = 0;
    for (const std::string& line : mLines)
        n += line.find(text) != std::string::npos;
    return n;
}

bool LogCapture::has(const std::string& prefix, const std::string& text) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Searching backwards from position 0 can match only at the line's start; an empty prefix fits
    // every line.
    for (const std::string& line : mLines)
        if (line.rfind(prefix, 0) == 0 && line.find(text) != std::string::npos)
            return true;
    return false;
}

std::vector<std::string> LogCapture::lines() {
    std::lock_guard<std::mutex> lock(mMutex);
    // The copy is made while the lock is still held.
    return mLines;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
}

LogScope::LogScope() {
    if (!TK::LogSystem::instancePointer())
        mLog = std::make_unique<TK::LogSystem>();
    lines = new LogCapture();
    TK::LogSystem::getInstance()->addOutput(lines);
}

LogScope::~LogScope() {
    // Runs before mLog is destroyed, so a log system made by this scope still exists here.
    if (TK::LogSystem* log = TK::LogSystem::instancePointer())
        log->removeOutput(lines);
}

}  // namespace testsupport
