#pragma once
// A marker: a named play list of a scene node ("show", "hide", "idle" ...). Each segment drives one
// node of the scene over a frame range; when every bounded segment has run its course the marker
// finishes and tells its listeners. Markers are owned by a node and advanced by its updateDerived.
//
// Segment kinds: from and to different: play the range (backwards when from > to); from = to: seek
// there; from only: seek to from, then play on without end; to only: play from where the node
// stands to `to`. -1 means "no frame".
//
// States: 0 playing, 1 finished, 2 stopped, 3 paused.
#include <string>
#include <vector>

namespace AE {

class ISceneNode;
class Marker;

class MarkerListener {
public:
    virtual ~MarkerListener() = default;
    // The marker has played to its end. A listener may add or remove listeners (itself included)
    // while it is told; one removed during the notification is not told any more.
    virtual void onMarker(Marker* marker) { (void)marker; }
};

class Marker {
public:
    enum State : int { PLAYING = 0, FINISHED = 1, STOPPED = 2, PAUSED = 3 };

    struct Segment {
        ISceneNode* node = nullptr;  // not owned
        int from = -1;
        int to = -1;
        bool recursive = false;
        bool looped = false;
        float endTime = 0.0f;  // marker time at which the range is over; -1 once ended
        bool isValid() const { return node && (from != -1 || to != -1); }
    };

    explicit Marker(const std::string& name);
    // Stops every segment's node, then deletes the segments.
    ~Marker();
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;

    const std::string& getName() const { return mName; }
    bool isPlaying() const { return mState == PLAYING; }
    int getState() const { return mState; }
    float getElapsed() const { return mElapsed; }
    bool isReversed() const { return mReversed; }

    // Ignored for a null node or a node that already has a segment.
    void addSegment(ISceneNode* node, int from, int to, bool recursive, bool looped);
    void removeSegment(ISceneNode* node);
    // Removes the segments of the node and of every node below it.
    void removeNode(ISceneNode* node);
    int getSegmentCount() const { return static_cast<int>(mSegments.size()); }
    const Segment& getSegment(int index) const { return *mSegments[index]; }

    // A fresh start when restart is set or the marker is stopped; otherwise the nodes resume.
    void play(bool restart);
    // Stops the bounded, unlooped segments (all of them with all); paused when time has passed.
    void stop(bool all);
    // Puts every bounded, unlooped segment at its end frame at once; listeners are not told.
    void finish();
    void update(float dt);
    void setReversed(bool reversed);
    // A copy for the tree under newRoot: each segment's node found by name there.
    Marker* clone(ISceneNode* newRoot) const;

    void addListener(MarkerListener* listener);
    void removeListener(MarkerListener* listener);
    int getListenerCount() const { return static_cast<int>(mListeners.size()); }

private:
    void seek(Segment& segment, float seconds);
    static float frameTime(const Segment& segment);
    void notifyListeners();

    std::vector<Segment*> mSegments;
    std::string mName;
    float mElapsed = 0.0f;
    int mState = STOPPED;
    bool mUpdating = false;
    bool mReversed = false;
    std::vector<MarkerListener*> mListeners;
    bool* mAlive = nullptr;  // set while update runs: cleared by the destructor
};

}  // namespace AE
