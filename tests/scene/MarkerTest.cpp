// Markers: the four kinds of segment played through a scene's update, pause and resume, reversal,
// finish, copies, and listeners that change the listener list while they are told.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "animationeditor/markers/Marker.h"

using AE::ISceneNode;
using AE::Marker;
using namespace scenetest;

namespace {

// Records every call; an optional action runs inside onMarker.
struct Recorder : AE::MarkerListener {
    std::string name;
    // Not owned. Several recorders may share one list, which then shows the order in which they
    // were told.
    std::vector<std::string>* log;
    std::function<void(Marker*)> action;
    Recorder(const std::string& n, std::vector<std::string>* l) : name(n), log(l) {}
    void onMarker(Marker* marker) override {
        // The name is stored before the action runs, because an action may unregister this
        // listener or delete the marker. Nothing after the action touches either.
        log->push_back(name);
        if (action)
            action(marker);
    }
};

// A root holding one marker over a child that runs x from 0 to 24 over frames 0..24.
struct Scene {
    // Members are set up in this order: the target needs the root as its parent, and the listener
    // takes the address of told.
    std::unique_ptr<ISceneNode> root{node("root")};
    ISceneNode* target = ramp("target", root.get());
    Marker* marker = new Marker("show");
    std::vector<std::string> told;
    Recorder listener{"listener", &told};
    // A bound of -1 leaves that end of the segment open. The ramp moves x by one for each frame,
    // and at 24 frames a second x can be read as the frame number: 0.5 s gives 12.
    Scene(int from, int to, bool looped = false) {
        marker->addSegment(target, from, to, false, looped);
        root->addMarker(marker);
        marker->addListener(&listener);
    }
};

// One update and what must hold after it. The action, if there is one, runs before the update, and
// toldCount counts all calls since the scene was made, not those of this step.
struct Step {
    const char* what;
    std::function<void(Scene&)> action;
    float dt;
    int state;
    float x;
    int toldCount;
    bool targetPlaying;
};

void run(Scene& scene, const std::vector<Step>& steps, const char* name) {
    for (const Step& s : steps) {
        if (s.action)
            s.action(scene);
        // Updating the root drives both the marker and the node, so the order between them inside
        // the scene is tested as well.
        scene.root->update(s.dt);
        EXPECT_EQ(scene.marker->getState(), s.state) << name << ": " << s.what;
        EXPECT_NEAR(xOf(scene.target), s.x, 1e-3f) << name << ": " << s.what;
        EXPECT_EQ(int(scene.told.size()), s.toldCount) << name << ": " << s.what;
        EXPECT_EQ(scene.target->isPlaying(), s.targetPlaying) << name << ": " << s.what;
    }
}

// The flag is captured by value because the returned function runs after this call has ended.
auto play(bool restart) {
    return [restart](Scene& s) { s.marker->play(restart); };
}

}  // namespace

TEST(Marker, SegmentKindsOverTime) {
    struct Case {
        const char* name;
        int from, to;
        bool looped;
        std::vector<Step> steps;
    } cases[] = {
        {"forward 0 to 24",
         0,
         24,
         false,
         {{"half way", play(true), 0.5f, Marker::PLAYING, 12, 0, true},
          {"at the end: told, stopped at frame 24", nullptr, 0.5f, Marker::FINISHED, 24, 1, false},
          {"nothing more", nullptr, 0.5f, Marker::FINISHED, 24, 1, false}}},
        {"backward 24 to 0",
         24,
         0,
         false,
         {{"half way back", play(true), 0.5f, Marker::PLAYING, 12, 0, true},
          {"at frame 0", nullptr, 0.5f, Marker::FINISHED, 0, 1, false}}},
        {"seek 10 to 10",
         10,
         10,
         false,
         {{"seeks and finishes at the first update", play(true), 0.0f, Marker::FINISHED, 10, 1, false}}},
        {"from 6 only",
         6,
         -1,
         false,
         {{"seeks, plays on, finishes at once", play(true), 0.25f, Marker::FINISHED, 12, 1, true},
          {"the node keeps going", nullptr, 0.25f, Marker::FINISHED, 18, 1, true}}},
        {"to 12 only, from frame 18",
         -1,
         12,
         false,
         {{"seek the node to 18 first", [](Scene& s) { s.target->setTime(0.75f, false); }, 0.0f, Marker::STOPPED, 18,
           0, false},
          {"runs back toward 12", play(true), 0.125f, Marker::PLAYING, 15, 0, true},
          {"reaches 12", nullptr, 0.125f, Marker::FINISHED, 12, 1, false}}},
        {"looped 0 to 12",
         0,
         12,
         true,
         {{"finished at once, still looping", play(true), 0.25f, Marker::FINISHED, 6, 1, true},
          {"overshoot of 0.125 s restarts at frame 3", nullptr, 0.375f, Marker::FINISHED, 3, 1, true}}},
        {"stop(false) pauses, play(false) resumes",
         0,
         24,
         false,
         {{"0.25 s in", play(true), 0.25f, Marker::PLAYING, 6, 0, true},
          {"paused: the node keeps its frame", [](Scene& s) { s.marker->stop(false); }, 0.5f, Marker::PAUSED, 6, 0,
           false},
          {"resumed from frame 6", play(false), 0.5f, Marker::PLAYING, 18, 0, true},
          {"the range ends 0.75 s of playing after the start", nullptr, 0.25f, Marker::FINISHED, 24, 1, false}}},
        {"reversed 0.25 s into the range",
         0,
         24,
         false,
         {{"0.25 s in", play(true), 0.25f, Marker::PLAYING, 6, 0, true},
          {"turns back", [](Scene& s) { s.marker->setReversed(true); }, 0.125f, Marker::PLAYING, 3, 0, true},
          {"back at the start as long after as it ran", nullptr, 0.125f, Marker::FINISHED, 0, 1, false}}},
        {"finish of a marker that never played",
         0,
         24,
         false,
         {{"at the end frame, paused, nobody told", [](Scene& s) { s.marker->finish(); }, 0.0f, Marker::FINISHED, 24,
           0, false}}},
    };
    // Times follow from 24 frames a second. The looped range 0 to 12 lasts 0.5 s, so after 0.25 +
    // 0.375 s it is 0.125 s into the second round, at frame 3. In the pause case the 0.5 s spent
    // paused doesn't count: 0.25 + 0.5 + 0.25 s of playing reach frame 24.
    for (Case& c : cases) {
        // Each case gets a new scene, while the steps within a case build on each other.
        Scene scene(c.from, c.to, c.looped);
        run(scene, c.steps, c.name);
    }
}

TEST(Marker, SegmentsAreOnePerNodeAndFollowTheTree) {
    Scene scene(0, 24);
    // The node already has a segment, so this one is ignored and the end stays at 24 instead of 6.
    // The null node below is refused in the same way.
    scene.marker->addSegment(scene.target, 5, 6, true, true);
    scene.marker->addSegment(nullptr, 0, 1, false, false);
    ASSERT_EQ(scene.marker->getSegmentCount(), 1);
    EXPECT_EQ(scene.marker->getSegment(0).to, 24);

    std::unique_ptr<ISceneNode> copy(scene.root->clone(nullptr));
    Marker* copied = copy->getMarkerAt(0);
    EXPECT_EQ(copied->getName(), "show");
    EXPECT_EQ(copied->getState(), Marker::STOPPED);
    EXPECT_EQ(copied->getListenerCount(), 0);
    ASSERT_EQ(copied->getSegmentCount(), 1);
    // The copied segment must point at the node in the copied tree. If it kept the original
    // pointer, playing the copy would move the source scene.
    EXPECT_EQ(copied->getSegment(0).node, copy->findNode("target"));

    // From here on scene.target dangles, so nothing below may use it.
    delete scene.target;  // leaving the tree takes its segment out of the root's marker
    EXPECT_EQ(scene.marker->getSegmentCount(), 0);
}

TEST(MarkerListeners, ListenersChangingTheListWhileTheyAreTold) {
    Scene scene(0, 12);
    std::vector<std::string>& told = scene.told;
    // The scene's own listener writes to the same list and would add its name between the others.
    scene.marker->removeListener(&scene.listener);
    Recorder selfRemoving("self", &told);
    Recorder victim("victim", &told);
    Recorder late("late", &told);
    // Allocated on its own so that another listener can delete it in the middle of a notification.
    auto* doomed = new Recorder("doomed", &told);
    Recorder killer("killer", &told);
    selfRemoving.action = [&](Marker* m) {
        m->removeListener(&selfRemoving);
        m->addListener(&late);
    };
    killer.action = [&](Marker* m) {
        // The killer is told in both rounds, so the second call has to find the pointer already
        // cleared.
        if (doomed) {
            m->removeListener(doomed);
            delete doomed;
            doomed = nullptr;
        }
        m->removeListener(&victim);
    };
    scene.marker->addListener(&selfRemoving);
    // Registering twice must not lead to two calls: self appears once in the first round.
    scene.marker->addListener(&selfRemoving);
    scene.marker->addListener(&killer);
    scene.marker->addListener(doomed);
    scene.marker->addListener(&victim);

    scene.marker->play(true);
    // The range of 12 frames ends exactly here. Self leaves and adds late, then killer removes
    // doomed and victim before their turn. The list that remains is killer, late.
    scene.root->update(0.5f);
    EXPECT_EQ(told, (std::vector<std::string>{"self", "killer"}))
        << "told once each; the removed and the deleted are not called; the added waits";
    scene.marker->play(true);
    // In this round killer removes a victim that is no longer registered, which has no effect, and
    // late gets its first call.
    scene.root->update(0.5f);
    EXPECT_EQ(told, (std::vector<std::string>{"self", "killer", "killer", "late"}));
}

TEST(MarkerListeners, AListenerMayDeleteTheMarkerItIsToldBy) {
    // The node stands alone and the marker belongs to no scene, so the test updates the marker
    // directly and the listener's delete is the one that frees it.
    ISceneNode target;
    keyX(&target, 0, 0);
    keyX(&target, 2, 2);
    auto* marker = new Marker("gone");
    marker->addSegment(&target, 0, 2, false, false);
    std::vector<std::string> told;
    Recorder deleter("deleter", &told);
    Recorder after("after", &told);
    deleter.action = [](Marker* m) { delete m; };
    marker->addListener(&deleter);
    marker->addListener(&after);
    marker->play(true);
    // One second is far past the two-frame range, so the marker finishes inside this call. After
    // the deleter returns, update may not touch the marker again, and the second listener is not
    // reached.
    marker->update(1.0f);
    EXPECT_EQ(told, (std::vector<std::string>{"deleter"}));
    EXPECT_FALSE(target.isPlaying()) << "the deleted marker stopped its segments";
}
