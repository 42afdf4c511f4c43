#include "ApplicationHost.h"

#include <atomic>

namespace TK {

namespace {

// Read by worker threads (the video streamer) too.
std::atomic<ApplicationHost* (*)()> gLookup{nullptr};

}  // namespace

ApplicationHost* runningApplication() {
    ApplicationHost* (*lookup)() = gLookup.load(std::memory_order_acquire);
    return lookup ? lookup() : nullptr;
}

void setRunningApplicationLookup(ApplicationHost* (*lookup)()) { gLookup.store(lookup, std::memory_order_release); }

}  // namespace TK
