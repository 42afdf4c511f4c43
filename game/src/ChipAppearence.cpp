#include "ChipAppearence.h"

#include <algorithm>

#include "Random.h"

void ChipAppearence::update(float dt) {
    for (size_t i = 0; i < mEntries.size();) {
        mEntries[i].animation->update(dt);
        if (mEntries[i].animation->isFinished())
            mEntries.erase(mEntries.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

void ChipAppearenceQueue::chooseRandom() {
    const int count = static_cast<int>(mAppearances.size());
    if (count == 0) {
        mCurrent = 0;
        return;
    }
    mCurrent = std::min(TK::rand() * count / TK::RAND_MAX_15, count - 1);
}

void ChipAppearenceQueue::start() {
    if (mCurrent >= 0 && mCurrent < static_cast<int>(mAppearances.size()))
        mAppearances[static_cast<size_t>(mCurrent)]->apply(mField);
}

void ChipAppearenceQueue::update(float dt) {
    if (mCurrent >= 0 && mCurrent < static_cast<int>(mAppearances.size()))
        mAppearances[static_cast<size_t>(mCurrent)]->update(dt);
}

bool ChipAppearenceQueue::isFinished() const {
    if (mCurrent < 0 || mCurrent >= static_cast<int>(mAppearances.size()))
        return true;
    return mAppearances[static_cast<size_t>(mCurrent)]->isFinished();
}
