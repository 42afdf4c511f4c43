#pragma once
// Averages durations (frame, update, render) over about a period: begin() starts one sample,
// end() adds it, and once the samples span more than the period, or more than maxSamples were
// taken, the average is refreshed and the sum starts again.
#include <cstdint>

#include "WTimer.h"

class FrameTimeAverager {
public:
    void begin() { mTimer.reset(); }
    void end() { addSample(mTimer.getElapsedSeconds()); }
    // end() with a measured duration.
    void addSample(float seconds);

    float getAverage() const { return mAverage; }
    void setPeriod(float seconds) { mPeriod = seconds; }
    float getPeriod() const { return mPeriod; }

private:
    TK::WTimer mTimer;
    uint32_t mCount = 0;
    float mAverage = 0.0f;
    float mAccumulated = 0.0f;
    float mPeriod = 1.0f;
    uint32_t mMaxSamples = 200;
};
