#include "platform/PlatformLog.h"

#include <atomic>

namespace TK::platform {

namespace {

std::atomic<void (*)(const char*)> gSink{nullptr};

}  // namespace

void setLogSink(void (*sink)(const char* line)) { gSink.store(sink, std::memory_order_release); }

void logLine(const std::string& line) {
    if (void (*sink)(const char*) = gSink.load(std::memory_order_acquire))
        sink(line.c_str());
}

}  // namespace TK::platform
