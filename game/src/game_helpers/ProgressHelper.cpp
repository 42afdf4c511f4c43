/*
 * Eases a displayed score and a bar position from their present values to new ones. The
 * constructor reads three mark times from the scene and keeps them as segment lengths, matching
 * the point segments of setStarThresholds. setScore finds the segment a score lies in and turns it
 * into a time on the bar; update does the visible work with one countdown, mTimer, shared by
 * number and thumb. Thresholds must be set before the first setScore, since the score is scaled by
 * them.
 */
#include "game_helpers/ProgressHelper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/TextSceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "game_helpers/HelperLog.h"

ProgressHelper::ProgressHelper(const std::string& sceneKey) : mScene(AE::loadScene(sceneKey)) {
    if (!mScene) {
        helperError("the score bar \"%s\" cannot be loaded", sceneKey.c_str());
        return;
    }
    mThumb = mScene->getMarker("thumb");
    mScoreText = dynamic_cast<AE::TextSceneNode*>(mScene->findNode("#textScore"));
    if (mScoreText)
        mScoreText->setLocalized(false);
    // The star marks: the times of the first three key frames of "#timeNode".
    std::array<float, 3> marks{};
    if (AE::ISceneNode* timeNode = mScene->findNode("#timeNode"); timeNode && timeNode->getAnimation()) {
        const std::vector<uint32_t> frames = timeNode->getKeyFrames();
        const float frameTime = timeNode->getAnimation()->getFrameTime();
        // A missing key frame repeats the mark before it, which makes its segment zero long
        // instead of negative.
        for (size_t i = 0; i < marks.size(); ++i)
            marks[i] = i < frames.size() ? float(frames[i]) * frameTime : (i > 0 ? marks[i - 1] : 0.0f);
    } else {
        helperError("the score bar \"%s\" has no node \"#timeNode\"", sceneKey.c_str());
    }
    mTimeSegments = {marks[0], marks[1] - marks[0], marks[2] - marks[1]};
}

ProgressHelper::~ProgressHelper() = default;

float ProgressHelper::getMarkTime(int index) const {
    float time = 0.0f;
    for (int i = 0; i <= index && i < 3; ++i)
        time += mTimeSegments[i];
    return time;
}

void ProgressHelper::setStarThresholds(int32_t first, int32_t second, int32_t third) {
    mPointSegments = {first, second - first, third - second};
}

// With thresholds 100, 300 and 600 the point segments are 100, 200 and 300. A score of 200 passes
// one mark, so segment is 1, before is 100 and the quotient 100 / 200 = 0.5: the thumb aims
// halfway between the first and second marks. Beyond the third threshold the last segment stays
// full.
void ProgressHelper::setScore(int32_t score, bool immediate) {
    // Counting restarts from the number on display, so a score that arrives during a count causes
    // no jump.
    mPrevious = mShown;
    mScore = score;
    int32_t stars = 0;
    int64_t reached = 0;
    for (int32_t segment : mPointSegments) {
        reached += segment;
        if (reached > score)
            break;
        ++stars;
    }
    const int segment = std::min(2, stars);
    int64_t before = 0;
    float timeBefore = 0.0f;
    for (int i = 0; i < segment; ++i) {
        before += mPointSegments[i];
        timeBefore += mTimeSegments[i];
    }
    const float quotient = float(score - before) / float(mPointSegments[segment]);
    // A zero segment (two equal thresholds) counts as full.
    const float fraction = quotient < 1.0f ? quotient : 1.0f;
    mBarStart = mBarPosition;
    mBarTarget = mTimeSegments[segment] * fraction + timeBefore;
    mTimer = mDuration;
    if (immediate)
        mShown = score;
}

void ProgressHelper::reset() {
    mScore = 0;
    mPrevious = 0;
    mBarTarget = 0.0f;
    mBarStart = 0.0f;
    // A non-zero timer lets update run its body; -1 is clamped to 0 there, so r is 0 and number
    // and thumb land on zero at once.
    mTimer = -1.0f;
    if (mScene)
        mScene->playMarker("init", true);
    update(0.0f);
}

void ProgressHelper::update(float dt) {
    if (mTimer != 0.0f) {
        mTimer = std::max(mTimer - dt, 0.0f);
        // r falls from 1 to 0. Going from 100 to 200 with half the time left, the number is 200 -
        // 100 * 0.5 = 150.
        const float r = mTimer / mDuration;
        mShown = mScore - static_cast<int32_t>(std::trunc(float(mScore - mPrevious) * r));
        if (mScoreText)
            mScoreText->setText(std::to_string(mShown));
        mBarPosition = mBarTarget - (mBarTarget - mBarStart) * r;
        if (mThumb)
            for (int i = 0; i < mThumb->getSegmentCount(); ++i) {
                const AE::Marker::Segment& segment = mThumb->getSegment(i);
                if (segment.node)
                    segment.node->setTime(mBarPosition, segment.recursive);
            }
        int32_t stars = 0;
        for (int i = 0; i < 3 && mBarPosition >= getMarkTime(i); ++i)
            ++stars;
        if (stars != mStarsShown) {
            mStarsShown = stars;
            if (mScene)
                mScene->playMarker("#star" + std::to_string(stars), true);
        }
    }
    if (mScene)
        mScene->update(dt);
}

void ProgressHelper::drawAboveField() {
    if (mScene)
        mScene->render();
}

void ProgressHelper::setPosition(const TK::Vector2<float>& position) {
    if (mScene)
        mScene->setPosition(position);
}
