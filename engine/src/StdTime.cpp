/*
 * Returns calendar seconds from the installed source, or from std::time when none is set; the
 * atomic pointer is loaded once per call.
 */
#include "StdTime.h"

#include <atomic>
#include <ctime>

namespace TK {

namespace {

std::atomic<TimeSource> sSource{nullptr};

}  // namespace

int64_t stdTimeNow() {
    if (TimeSource source = sSource.load())
        return source();
    return static_cast<int64_t>(std::time(nullptr));
}

void setTimeSource(TimeSource source) { sSource.store(source); }

}  // namespace TK
