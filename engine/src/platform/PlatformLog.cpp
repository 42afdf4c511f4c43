#include "platform/PlatformLog.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace TK::platform {

namespace {

std::atomic<void (*)(const char*)> gSink{nullptr};

// Lines logged before the first sink (the single-instance test runs before the log system is
// made), handed to it when it comes.
constexpr size_t kMaxEarlyLines = 32;
std::mutex gEarlyMutex;
std::vector<std::string> gEarlyLines;

}  // namespace

void setLogSink(void (*sink)(const char* line)) {
    std::vector<std::string> early;
    {
        std::lock_guard<std::mutex> lock(gEarlyMutex);
        gSink.store(sink, std::memory_order_release);
        if (sink)
            early.swap(gEarlyLines);
    }
    for (const std::string& line : early)
        sink(line.c_str());
}

void logLine(const std::string& line) {
    if (void (*sink)(const char*) = gSink.load(std::memory_order_acquire)) {
        sink(line.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(gEarlyMutex);
    if (void (*sink)(const char*) = gSink.load(std::memory_order_acquire)) {
        // The sink came meanwhile.
        sink(line.c_str());
        return;
    }
    if (gEarlyLines.size() < kMaxEarlyLines)
        gEarlyLines.push_back(line);
}

}  // namespace TK::platform
