/*
 * Runs a marker's segments against one shared clock, the elapsed time. Starting turns frame bounds
 * into seconds and gives each bounded segment an end time on that clock; each update then advances
 * the clock, wraps looped segments, halts ended ones and tells the listeners once no unlooped
 * range is still running. An end time of -1 marks a segment as ended, and both updating and
 * resuming skip it. Segments hold bare node pointers, so a node must be removed from the marker
 * before it is destroyed.
 */
#include "animationeditor/markers/Marker.h"

#include <algorithm>
#include <cmath>

#include "animationeditor/SceneNode.h"

namespace AE {

Marker::Marker(const std::string& name) : mName(name) {}

Marker::~Marker() {
    // While update is notifying, this points at a flag on its stack. Clearing it tells update and
    // notifyListeners to return without touching the deleted marker.
    if (mAlive)
        *mAlive = false;
    stop(true);
    for (Segment* segment : mSegments)
        delete segment;
}

void Marker::addSegment(ISceneNode* node, int from, int to, bool recursive, bool looped) {
    if (!node)
        return;
    for (const Segment* segment : mSegments)
        if (segment->node == node)
            return;
    Segment* segment = new Segment;
    segment->node = node;
    segment->from = from;
    segment->to = to;
    segment->recursive = recursive;
    segment->looped = looped;
    mSegments.push_back(segment);
}

void Marker::removeSegment(ISceneNode* node) {
    for (auto it = mSegments.begin(); it != mSegments.end(); ++it) {
        if ((*it)->node == node) {
            delete *it;
            mSegments.erase(it);
            return;
        }
    }
}

void Marker::removeNode(ISceneNode* node) {
    if (!node)
        return;
    for (ISceneNode* below : node->getDescendants())
        removeSegment(below);
    removeSegment(node);
}

float Marker::frameTime(const Segment& segment) { return segment.node->getAnimation()->getFrameTime(); }

void Marker::seek(Segment& segment, float seconds) { segment.node->setTime(seconds, segment.recursive); }

void Marker::play(bool restart) {
    if (restart || mState == STOPPED) {
        mElapsed = 0.0f;
        for (Segment* s : mSegments) {
            s->endTime = 0.0f;
            const float ft = frameTime(*s);
            if (s->from == -1 && s->to == -1)
                continue;
            // Without an end frame there is no end time to work out; update passes over these
            // segments.
            if (s->to == -1) {
                seek(*s, float(s->from) * ft);
                s->node->playForward(s->recursive);
                continue;
            }
            // Read before the stop and sought again below, so the range begins where the node
            // stood whatever stopping does to its time. With 0.5 s frames, a node at 7 s and to =
            // 10, the target is 5 s: it plays backwards and ends after 2 s.
            const float c = s->node->getAnimation()->getTime();
            s->node->stop(s->recursive);
            if (s->from == -1) {
                seek(*s, c);
                s->node->play(float(s->to) * ft < c, s->recursive);
                s->endTime = std::fabs(float(s->to) * ft - c);
            } else {
                seek(*s, float(s->from) * ft);
                if (s->from != s->to)
                    s->node->play(s->from > s->to, s->recursive);
                s->endTime = ft * float(std::abs(s->to - s->from));
            }
        }
    } else {
        for (Segment* s : mSegments) {
            if (s->to != -1 && s->endTime == -1.0f)
                continue;  // already ended
            const float ft = frameTime(*s);
            if (s->from == s->to)
                seek(*s, float(s->from) * ft);
            else if (s->from == -1)
                s->node->play(float(s->to) * ft < s->node->getAnimation()->getTime(), s->recursive);
            else
                s->node->play(s->to != -1 && s->from > s->to, s->recursive);
        }
    }
    mState = PLAYING;
}

void Marker::stop(bool all) {
    for (Segment* s : mSegments)
        if (all || (s->to != -1 && !s->looped))
            s->node->setPlaying(false, s->recursive);
    // With no time elapsed the marker counts as stopped, so the next play starts afresh instead of
    // resuming.
    mState = mElapsed == 0.0f ? STOPPED : PAUSED;
}

void Marker::finish() {
    // A marker that has not advanced is started first, so that its looped and open-ended segments
    // run too; the loop below then moves only the bounded, unlooped ones.
    if (mElapsed == 0.0f)
        play(true);
    for (Segment* s : mSegments) {
        if (s->looped || s->to == -1)
            continue;
        seek(*s, float(s->to) * frameTime(*s));
        s->node->pause(s->recursive);
        s->endTime = -1.0f;
    }
    mState = FINISHED;
}

void Marker::update(float dt) {
    // The flag stays set while listeners run, so an update called from a listener returns at once.
    if (mUpdating || mState == STOPPED)
        return;
    mUpdating = true;
    mElapsed += dt;
    bool running = false;
    for (Segment* s : mSegments) {
        if (s->to == -1 || s->endTime < 0.0f)
            continue;
        // Looped and open-ended segments never hold the marker back: one that has nothing else
        // finishes on its first update.
        running = running || (s->endTime > mElapsed && !s->looped);
        if (!s->node->isPlaying() && mState == PAUSED) {
            s->endTime += dt;  // a pause does not use up the range
            continue;
        }
        if (s->from != s->to && mElapsed >= s->endTime) {
            const float ft = frameTime(*s);
            if (s->looped) {
                // The overshoot is carried into the next round, in the playing direction. From 10
                // to 4 with 0.5 s frames the range lasts 3 s; at 3.2 s the node is put at 5 - 0.2
                // = 4.8 s.
                float over = mElapsed - s->endTime;
                if (s->from > s->to)
                    over = -over;
                seek(*s, float(s->from) * ft + over);
                s->node->update(0.0f);
                s->endTime = mElapsed + ft * float(std::abs(s->to - s->from));
            } else if (mState == PLAYING) {
                s->node->setPlaying(false, s->recursive);
                seek(*s, float(s->to) / s->node->getAnimation()->getFrameRate());
                s->endTime = -1.0f;
            }
        }
    }
    if (mState == PLAYING && !running) {
        // Set before the listeners run, so one that calls play leaves the marker playing.
        mState = FINISHED;
        bool alive = true;
        bool* outer = mAlive;
        mAlive = &alive;
        notifyListeners();
        if (!alive)
            return;  // a listener deleted this marker
        mAlive = outer;
    }
    mUpdating = false;
}

void Marker::notifyListeners() {
    // Listeners may change the list while it is walked, hence the copy; one added now is first
    // told at the next finish.
    const std::vector<MarkerListener*> copy = mListeners;
    // Kept outside the marker: a listener may delete it, after which no member can be read.
    bool* const alive = mAlive;
    for (MarkerListener* listener : copy) {
        // A listener removed (and maybe deleted) by an earlier one is not called.
        if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
            continue;
        listener->onMarker(this);
        if (alive && !*alive)
            return;
    }
}

void Marker::setReversed(bool reversed) {
    if (reversed == mReversed)
        return;
    for (Segment* s : mSegments)
        if (s->from != -1 && s->to != -1)
            std::swap(s->from, s->to);
    mReversed = reversed;
    if (mState == PLAYING) {
        for (Segment* s : mSegments) {
            if (s->from != -1 && s->to != -1) {
                // The way back takes as long as the way so far. A first run from 0 to 10, reversed
                // after 2 s, gets an end time of 2 on a clock that restarts at 0. The clock is
                // therefore cleared only after this loop.
                s->endTime = mElapsed;
                s->node->play(s->from > s->to, s->recursive);
            }
        }
    } else {
        mState = STOPPED;
    }
    mElapsed = 0.0f;
}

// The copy starts stopped and without listeners, and belongs to the caller. A segment whose node
// name is not found under the new root is dropped.
Marker* Marker::clone(ISceneNode* newRoot) const {
    Marker* copy = new Marker(mName);
    for (const Segment* s : mSegments) {
        if (!s->isValid() || !newRoot)
            continue;
        if (ISceneNode* node = newRoot->findNode(s->node->getName()))
            copy->addSegment(node, s->from, s->to, s->recursive, s->looped);
    }
    return copy;
}

void Marker::addListener(MarkerListener* listener) {
    if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void Marker::removeListener(MarkerListener* listener) {
    auto it = std::find(mListeners.begin(), mListeners.end(), listener);
    if (it != mListeners.end())
        mListeners.erase(it);
}

}  // namespace AE
