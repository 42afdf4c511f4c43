#include "WTimer.h"

#include <ctime>

namespace TK {

namespace {

int64_t readCounter() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

void WTimer::reset() {
    mFrequency = 1000000000LL;
    mResetCounter = readCounter();
    mStart = mResetCounter;
}

float WTimer::getElapsedSeconds() const {
    return static_cast<float>(readCounter() - mStart) / static_cast<float>(mFrequency);
}

}  // namespace TK
