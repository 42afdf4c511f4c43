/*
 * Plays a list of timed frames and, at each update, has the tracks write their value for the
 * current time into the fields bound to them. Frames and keys change together: adding, loading or
 * clearing frames adjusts mDurations, mTotalDuration and the keys of the tracks, so that key i
 * belongs to frame i. update advances mTime, locate turns it into a pair of frames and a position
 * between them, and the tracks apply that. Bind parameters before loading, because only tracks
 * that exist by then read keys from the script.
 */
#include "SpriteAnimation.h"

#include <cmath>

#include <lua.h>

#include "LuaScript2.h"
#include "SpriteScriptScope.h"

namespace TK {

SpriteAnimation::SpriteAnimation(const SpriteAnimation& other)
    : mDurations(other.mDurations),
      mTime(other.mTime),
      mTotalDuration(other.mTotalDuration),
      mLoop(other.mLoop),
      mPlaying(other.mPlaying),
      mSpeedCoef(other.mSpeedCoef),
      mCurved(other.mCurved) {
    // The pointers cannot be copied as they are: the destructor deletes the tracks, so two
    // animations sharing them would delete them twice.
    mTracks.reserve(other.mTracks.size());
    for (const Animation::IContainer* track : other.mTracks)
        mTracks.push_back(track->clone());
}

SpriteAnimation::~SpriteAnimation() {
    for (Animation::IContainer* track : mTracks)
        delete track;
}

Animation::IContainer* SpriteAnimation::findTrack(const std::string& name) const {
    // bindParameter reuses a track found here instead of adding a second one, so the first match
    // is the only one.
    for (Animation::IContainer* track : mTracks)
        if (track->getName() == name)
            return track;
    return nullptr;
}

bool SpriteAnimation::addParameterFunction(const std::string& name, IFunction* function) {
    Animation::IContainer* track = findTrack(name);
    if (!track)
        return false;
    track->addFunction(function);
    return true;
}

void SpriteAnimation::addFrame(float duration, int index) {
    // An index at or past the end appends, like a negative one, so that every track keeps
    // exactly one key per frame.
    if (index >= 0 && static_cast<size_t>(index) >= mDurations.size())
        index = -1;
    if (index < 0)
        mDurations.push_back(duration);
    else
        mDurations.insert(mDurations.begin() + index, duration);
    mTotalDuration += duration;
    // Tracks get the adjusted index. With 3 frames, index 1 makes the new frame the second, while
    // index 7 has become -1 and makes it the fourth.
    for (Animation::IContainer* track : mTracks)
        track->insertKey(index);
}

void SpriteAnimation::clearFrames() {
    mDurations.clear();
    mTotalDuration = 0.0f;
    for (Animation::IContainer* track : mTracks)
        track->clearKeys();
}

void SpriteAnimation::setCurved(bool curved) {
    // Kept as well as passed on, because bindParameter hands it to tracks created later.
    mCurved = curved;
    for (Animation::IContainer* track : mTracks)
        track->setCurved(curved);
}

bool SpriteAnimation::load(LuaScript2& script) {
    if (!script.openTable("Animation"))
        return false;
    bool loop = false;
    script.getBool("loop", &loop);
    mLoop = loop;
    float speed = 1.0f;
    if (!script.getFloat("speedCoef", &speed))
        speed = 1.0f;
    mSpeedCoef = speed;
    if (!script.openTable("Frames")) {
        script.closeTable();
        return false;
    }
    bool ok = true;
    // Frames are appended to those already held. When an entry is not a table, the frames read
    // before it stay and the result is false.
    for (LuaScript2::iterator it = script.begin(); it != script.end(); ++it) {
        if (!script.openCurrentTable()) {
            ok = false;
            // Leave the iteration early: drop the key/value pair that lua_next left, so that
            // the tables below can be closed.
            lua_pop(script.getLuaState(), 2);
            break;
        }
        float duration = 0.0f;
        if (!script.getFloat("duration", &duration))
            duration = 0.0f;
        mDurations.push_back(duration);
        mTotalDuration += duration;
        for (Animation::IContainer* track : mTracks)
            track->loadKey(script);
        script.closeTable();
    }
    script.closeTable();
    script.closeTable();
    return ok;
}

bool SpriteAnimation::loadFromScript(const std::string& scriptName, const std::string& table,
                                     const std::string& package) {
    SpriteScript script(scriptName, package);
    if (!script)
        return false;
    const bool opened = !table.empty();
    if (opened && !script->openTable(table.c_str()))
        return false;
    const bool result = load(*script);
    if (opened)
        script->closeTable();
    return result;
}

void SpriteAnimation::locate(unsigned* frame, unsigned* next, float* t) const {
    const unsigned count = static_cast<unsigned>(mDurations.size());
    const unsigned last = count - 1;
    unsigned index = last;
    float start = 0.0f;
    float found = -1.0f;
    // With durations 0.1, 0.2 and 0.3, a time of 0.15 falls in frame 1, which starts at 0.1, and
    // the position is 0.05 / 0.2 = 0.25. A frame of zero duration never matches here.
    for (unsigned k = 0; k < count; ++k) {
        const float d = mDurations[k];
        if (start <= mTime && mTime < start + d) {
            index = k;
            found = start;
            break;
        }
        start += d;
    }
    if (found < 0.0f) {
        // The last frame starts where the others end.
        found = 0.0f;
        for (unsigned k = 0; k < last; ++k)
            found += mDurations[k];
    }
    const float d = mDurations[index];
    // Stays 1 when the chosen frame has no duration, which avoids dividing by zero. A time past
    // the end is also held at 1, on the last frame.
    float pos = 1.0f;
    if (d > 0.0f) {
        pos = (mTime - found) / d;
        if (pos > 1.0f)
            pos = 1.0f;
    }
    *frame = index;
    *next = index + 1 < count ? index + 1 : last;
    *t = pos;
}

void SpriteAnimation::update(float dt) {
    if (mDurations.empty())
        return;
    if (mPlaying)
        mTime += dt * mSpeedCoef;
    // Whole rounds are taken off at once, so a large dt is fine: time 1.4 with a total of 0.6
    // loses 2 rounds and becomes 0.2. A time equal to the total is not wrapped.
    if (mLoop && mTime > mTotalDuration) {
        if (mTotalDuration > 0.0f)
            mTime = mTime - std::trunc(mTime / mTotalDuration) * mTotalDuration;
        else
            mTime = 0.0f;
    }
    unsigned frame = 0, next = 0;
    float t = 0.0f;
    locate(&frame, &next, &t);
    // Runs while stopped too, so the bound fields are still written. The functions of a track run
    // after its own apply but before the next track is applied.
    for (Animation::IContainer* track : mTracks) {
        track->apply(frame, next, t);
        track->callFunctions();
    }
}

}  // namespace TK
