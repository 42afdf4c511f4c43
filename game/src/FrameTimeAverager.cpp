/*
 * Refreshes the average when the batch exceeds its time or sample limit, then empties it.
 */
#include "FrameTimeAverager.h"

void FrameTimeAverager::addSample(float seconds) {
    ++mCount;
    mAccumulated += seconds;
    if (mAccumulated > mPeriod || mCount > mMaxSamples) {
        mAverage = mCount == 0 ? 0.0f : mAccumulated / float(mCount);
        mAccumulated = 0.0f;
        mCount = 0;
    }
}
