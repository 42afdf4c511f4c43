// The sound scene node on the real sound manager (OpenAL Soft's null device): "play" keys start
// the sound once per stretch and stop it, "volume" and fading level it, stopping or pausing the
// node stops it, handles of ended sounds are never used again, and the node's records, key
// editing, copies and state stream.
#include <AL/al.h>

#include <memory>

#include "SoundTestSupport.h"
#include "animationeditor/SoundSceneNode.h"
#include "animationeditor/VectorStream.h"
#include "sound_system/SoundOAL.h"
#include "sound_system/SoundResourceOAL.h"

using soundtest::ManagerFixture;

namespace {

constexpr float kFrame = 1.0f / 24.0f;  // the animation's default frame rate

class SoundNode : public ManagerFixture {
protected:
    // A node of the file with "play" keys at the frames (value, frame) and the node playing.
    std::unique_ptr<AE::SoundSceneNode> node(const std::string& file, int group,
                                             std::initializer_list<std::pair<int, uint32_t>> keys) {
        // Loads the sound before the keys are set and ends with the node playing but not yet
        // updated. No sound starts until the test calls update, so tests can still change loop or
        // fading first.
        auto n = std::make_unique<AE::SoundSceneNode>();
        n->loadSound(file, group);
        for (auto [play, frame] : keys)
            n->setKeyFrame(play, 1.0f, frame);
        n->playForward(false);
        return n;
    }
    // The handle must name a live sound with a source, since the lookup result is used without a
    // check. The gain is read from OpenAL, so it includes what the manager multiplies in.
    float gain(int handle) {
        ALfloat g = -1;
        alGetSourcef(sm().getSound(handle)->getSourceName(), AL_GAIN, &g);
        return g;
    }
    int lines(const std::string& text) { return mLog.lines->count(text); }
};

TEST_F(SoundNode, PlayKeysStartTheSoundOnceAndStopIt) {
    // Three seconds at 44100 samples a second outlast the stretch from frame 10 to 40, which is
    // 1.25 seconds. The sound therefore stops because of the key and not because it ran out.
    addSine("long", 44100 * 3);
    auto n = node("long", 1, {{0, 0}, {1, 10}, {0, 40}, {0, 60}});
    int started = -1, stopped = -1, handle = 0;
    for (int frame = 0; frame <= 50; ++frame) {
        // The first update has step 0, so it evaluates the keys at frame 0 itself; each later one
        // moves on by one frame.
        n->update(frame == 0 ? 0.0f : kFrame);
        if (n->getSoundHandle() != 0 && started < 0) {
            started = frame;
            handle = n->getSoundHandle();
        }
        if (started >= 0 && n->getSoundHandle() == 0 && stopped < 0)
            stopped = frame;
        if (started >= 0 && stopped < 0) {
            EXPECT_EQ(n->getSoundHandle(), handle) << "one sound for the whole stretch";
            EXPECT_TRUE(sm().isPlaying(handle)) << frame;
        }
    }
    // Time is a sum of rounded 1/24 steps and can fall just short of a key, so a change may show
    // one frame late.
    EXPECT_NEAR(started, 10, 1);
    EXPECT_NEAR(stopped, 40, 1);
    EXPECT_FALSE(sm().isPlaying(handle));
    const auto all = mLog.lines->lines();
    std::vector<std::string> node;
    // Keeps the lines that begin with the node's class name. Exactly two are expected over 51
    // updates, so the node logs when a sound starts or stops and not on each frame.
    for (const std::string& line : all)
        if (line.rfind("SoundSceneNode::", 0) == 0)
            node.push_back(line);
    ASSERT_EQ(node.size(), 2u);
    EXPECT_EQ(node[0], "SoundSceneNode::updateDerived, createAndPlay(mID " + std::to_string(n->getResourceId()) +
                           "); handle = " + std::to_string(handle) + " B ");
    EXPECT_EQ(node[1], "SoundSceneNode::updateDerived, stop(mHandle " + std::to_string(handle) + "); A");
}

TEST_F(SoundNode, VolumeKeysAndFadingLevelTheSoundWithoutStoppingIt) {
    addSine("long", 44100 * 3);
    auto n = node("long", 1, {});
    n->setFading(true);
    // Keys 0 and 24: volume 0.8 -> 0.4, alpha 255 -> 0.
    n->setColor(TK::Color(1.0f, 1.0f, 1.0f, 1.0f));
    n->setKeyFrame(1, 0.8f, 0);
    n->setColor(TK::Color(1.0f, 1.0f, 1.0f, 0.0f));
    n->setKeyFrame(1, 0.4f, 24);
    n->update(0.0f);
    const int handle = n->getSoundHandle();
    ASSERT_NE(handle, 0);
    // With fading on, the gain is volume times alpha: 0.8 * 1 = 0.8 at frame 0 and 0.4 * 0 = 0 at
    // frame 24.
    EXPECT_NEAR(gain(handle), 0.8f, 0.01f);
    float last = gain(handle);
    for (int frame = 1; frame <= 24; ++frame) {
        n->update(kFrame);
        EXPECT_LE(gain(handle), last + 1e-6f) << frame;
        last = gain(handle);
        // Play stays 1 in both keys, and silence is a level, not a stop: the same handle must last
        // even when the gain reaches 0.
        EXPECT_EQ(n->getSoundHandle(), handle) << "the sound goes on: " << frame;
    }
    EXPECT_NEAR(last, 0.0f, 0.01f) << "faded to silence";
    EXPECT_TRUE(sm().isPlaying(handle));
    n->setFading(false);
    // A step of 0 applies the changed setting without moving the time, so the result is the volume
    // at frame 24 without the alpha factor.
    n->update(0.0f);
    EXPECT_NEAR(gain(handle), 0.4f, 0.01f) << "the volume key alone";
    // The new volume reaches the source within the call; no update comes before the gain is read.
    n->setVolume(0.25f);
    EXPECT_NEAR(gain(handle), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(n->getVolume(), 0.25f);
}

TEST_F(SoundNode, ASoundThatEndedIsNotRestartedBeforePlayReturnsToZero) {
    // No file: the sound ends at once, as a short one would.
    auto n = node("silent_sound", 1, {{1, 0}, {1, 10}, {0, 11}, {1, 12}, {1, 30}});
    for (int frame = 0; frame <= 10; ++frame)
        n->update(frame == 0 ? 0.0f : kFrame);
    EXPECT_EQ(lines("createAndPlay"), 1) << "started once while play stays 1";
    EXPECT_EQ(n->getSoundHandle(), 0) << "the ended sound's handle is dropped";
    // Running on to frame 14 leaves room for a key that is met one frame late through rounding.
    for (int frame = 11; frame <= 14; ++frame)
        n->update(kFrame);
    EXPECT_EQ(lines("createAndPlay"), 2) << "a new stretch starts it again";
    EXPECT_EQ(lines("stop(mHandle"), 0) << "nothing to stop: the sounds had ended";
}

TEST_F(SoundNode, HandlesOfEndedSoundsAreNeverUsedAgain) {
    addSine("music", 5000);
    const int music = resource("music", 1, 0, 1.0f, true);
    auto n = node("silent_sound", 1, {{1, 0}, {0, 48}});
    n->update(0.0f);
    const int old = n->getSoundHandle();
    ASSERT_NE(old, 0);
    // The seventh manager update frees the ended sound. The node is updated alongside it, because
    // it drops its stored handle during its own update.
    for (int frame = 0; frame < 8; ++frame) {
        sm().update();
        n->update(kFrame);
    }
    ASSERT_EQ(sm().getSound(old), nullptr) << "the manager freed the ended sound";
    // Enough sounds for the manager's search to come round to the old number.
    int reused = 0;
    // The search goes on from the last handle and wraps after 63. If the old handle is 1, these
    // sounds take 2 to 63 first and the 63rd call returns 1, so the limit is just enough.
    for (int i = 0; i < 63 && !reused; ++i) {
        const int h = sm().playSound(music);
        if (h == old)
            reused = h;
    }
    ASSERT_EQ(reused, old);
    // From here on, each call would reach the music sound if the node still held the old number:
    // first the volume, then the three ways of stopping.
    n->setVolume(0.1f);
    EXPECT_NEAR(gain(reused), 1.0f, 1e-5) << "another sound's volume is not touched";
    // 2.5 seconds is frame 60, beyond the key at frame 48, so the next update reads play as 0.
    n->setTime(2.5f, false);  // past the key with play 0
    n->update(kFrame);
    n->stop(false);
    n->setPlaying(false, false);
    EXPECT_TRUE(sm().isPlaying(reused)) << "another sound is not stopped";
    EXPECT_EQ(lines("stop(mHandle"), 0);
}

TEST_F(SoundNode, StoppingPausingOrLeavingPlaybackStopsTheSound) {
    addSine("loop", 5000);
    // The ways of stopping differ in what they leave behind. Calling stop, or updating a paused
    // node, clears play and logs a line, while setPlaying(false, false) stops the sound without a
    // line and leaves play at 1.
    struct Case {
        const char* what;
        void (*act)(AE::SoundSceneNode&);
        const char* line;  // the log line of the stop ("" when none)
        bool playCleared;
    } cases[] = {
        {"stop", [](AE::SoundSceneNode& n) { n.stop(false); }, "SoundSceneNode::stopDerived, stop(mHandle ", true},
        {"setPlaying false", [](AE::SoundSceneNode& n) { n.setPlaying(false, false); }, "", false},
        {"pause, then an update", [](AE::SoundSceneNode& n) { n.pause(false); n.update(kFrame); },
         "SoundSceneNode::updateDerived, stop(mHandle ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mLog.lines->clear();
        // The node lives for one pass. Its destruction gives up the resource, so the next case
        // registers the file afresh.
        auto n = node("loop", 1, {{1, 0}, {1, 100}});
        // The loop flag is set before the first update, so the sound starts from a resource that
        // already loops and cannot end before the case acts on it.
        n->setLoop(true, false);
        n->update(0.0f);
        const int handle = n->getSoundHandle();
        ASSERT_NE(handle, 0);
        ASSERT_TRUE(sm().getResource(n->getResourceId())->isLooped()) << "the resource loops as the node does";
        c.act(*n);
        EXPECT_FALSE(sm().isPlaying(handle));
        EXPECT_EQ(n->getSoundHandle(), 0);
        if (*c.line) {
            EXPECT_EQ(lines(std::string(c.line) + std::to_string(handle) + ");"), 1);
        }
        EXPECT_EQ(n->getPlay(), c.playCleared ? 0 : 1);
        // Playback resumes and the animation writes play 1 again: the sound starts anew.
        n->playForward(false);
        n->update(kFrame);
        EXPECT_NE(n->getSoundHandle(), 0);
        // The stopped sound is not revived. A new one starts, and the handle search has moved past
        // the old number.
        EXPECT_NE(n->getSoundHandle(), handle);
    }
}

TEST_F(SoundNode, ADisabledNodeLeavesItsSoundPlaying) {
    addSine("loop", 5000);
    auto n = node("loop", 1, {{1, 0}, {0, 5}});
    n->setLoop(true, false);
    n->update(0.0f);
    const int handle = n->getSoundHandle();
    n->setEnabled(false);
    // The updates run past the key at frame 5 that sets play to 0. A disabled node does not act on
    // its keys, so the looped sound goes on.
    for (int frame = 0; frame < 10; ++frame)
        n->update(kFrame);
    EXPECT_TRUE(sm().isPlaying(handle));
}

TEST_F(SoundNode, CopiesHoldTheirOwnReferenceAndDestructionGivesItBack) {
    addSine("loop", 5000);
    auto n = node("loop", 1, {{1, 0}});
    n->setFading(true);
    n->update(0.0f);
    // Both numbers are saved now because they are looked up again after the node is gone.
    const int id = n->getResourceId(), handle = n->getSoundHandle();
    ASSERT_GT(id, 0);
    EXPECT_EQ(sm().getResource(id)->getReferenceCount(), 1);
    std::unique_ptr<AE::ISceneNode> copy(n->clone(nullptr));
    auto* sound = dynamic_cast<AE::SoundSceneNode*>(copy.get());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getType(), AE::SCENE_NODE_SOUND);
    EXPECT_EQ(sound->getResourceId(), id);
    // A copy shares the resource but not the running sound. With the same handle, destroying or
    // stopping the copy would silence the original.
    EXPECT_EQ(sound->getSoundHandle(), 0);
    EXPECT_TRUE(sound->getFading());
    EXPECT_EQ(sm().getResource(id)->getReferenceCount(), 2);
    copy.reset();
    EXPECT_EQ(sm().getResource(id)->getReferenceCount(), 1);
    // This is the last reference, so the resource goes within the call and takes the sound with
    // it, although it was playing and no update has run.
    n.reset();
    EXPECT_EQ(sm().getResource(id), nullptr) << "the last reference went with the node";
    EXPECT_EQ(sm().getSound(handle), nullptr) << "its sound went with the resource";
}

TEST_F(SoundNode, SetPriorityStopsTheSoundAndHoldsTheResourceAgain) {
    addSine("loop", 5000);
    auto n = node("loop", 1, {{1, 0}});
    n->setLoop(true, false);
    n->update(0.0f);
    const int handle = n->getSoundHandle(), id = n->getResourceId();
    // The priority belongs to the registered resource, and a registered name cannot be registered
    // twice. The node therefore releases it first and registers it again, which ends the sound and
    // gives a new id, as a freed id is not reused at once.
    n->setPriority(7);
    EXPECT_EQ(n->getPriority(), 7);
    EXPECT_FALSE(sm().isPlaying(handle));
    // The node held the only reference: the resource went and came back with the new priority.
    EXPECT_EQ(sm().getResource(id), nullptr);
    ASSERT_GT(n->getResourceId(), 0);
    EXPECT_EQ(sm().getResource(n->getResourceId())->getPriority(), 7);
    EXPECT_EQ(sm().getResource(n->getResourceId())->getReferenceCount(), 1);
}

TEST_F(SoundNode, KeyEditingAndRecordsCarryPlayAndVolume) {
    auto n = std::make_unique<AE::SoundSceneNode>();
    n->loadSound("k_sound", 2);
    // The form with one argument sets the keyed play value. Whether the animation runs is a
    // separate state, which is why isPlaying stays false.
    n->setPlaying(true);  // the play value only
    EXPECT_EQ(n->getPlay(), 1);
    EXPECT_FALSE(n->isPlaying());
    n->setVolume(0.75f);
    // Stores the node's current values, play 1 and volume 0.75, whereas the next call gives its
    // values directly.
    n->storeKeyFrame(0);
    n->setKeyFrame(0, 0.5f, 10);
    EXPECT_EQ(n->getKeyValue<float>(0, "scaleX"), 1.0f);
    struct Check {
        uint32_t frame;
        int play;
        float volume;
    };
    auto expectKey = [&](const Check& c) {
        // The caller owns the record that createFrameData returns, so it is wrapped at once. The
        // ASSERT below leaves just this lambda, and the test goes on with the next key.
        std::unique_ptr<AE::IFrameData> data(n->createFrameData(c.frame, false));
        auto* sound = dynamic_cast<AE::SoundFrameData*>(data.get());
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->mPlay, c.play) << c.frame;
        EXPECT_FLOAT_EQ(sound->mVolume, c.volume) << c.frame;
    };
    expectKey({0, 1, 0.75f});
    expectKey({10, 0, 0.5f});
    n->copyKeyFrame(0, 20);
    expectKey({20, 1, 0.75f});
    n->copyKeyFrame(10, 20);  // the target has a key: nothing
    expectKey({20, 1, 0.75f});
    // Frame 12 lies between the keys at 10 and 20. The inserted key takes the values of frame 10,
    // play 0 and volume 0.5; a linear blend would give a volume of 0.55.
    n->setTime(12 * kFrame, false);
    n->insertKeyFrame(12);
    expectKey({12, 0, 0.5f});
    // Frame data: a sound record writes its values; a plain one takes the previous key's.
    AE::SoundFrameData record;
    record.mPlay = 1;
    record.mVolume = 0.3f;
    n->writeFrameData(30, record);
    expectKey({30, 1, 0.3f});
    AE::IFrameData plain;
    // A plain record has no play or volume to write, so the new key repeats those of frame 30.
    n->writeFrameData(40, plain);
    expectKey({40, 1, 0.3f});
    // The sound record adds a play value and a volume of four bytes each.
    EXPECT_EQ(record.getDataSize(), plain.getDataSize() + 8);

    std::unique_ptr<AE::ISceneNodeData> data(n->createNodeData(false));
    auto* soundData = dynamic_cast<AE::SoundSceneNodeData*>(data.get());
    ASSERT_NE(soundData, nullptr);
    EXPECT_EQ(soundData->mGroup, 2);
    AE::SoundSceneNode other;
    // Group, play and volume are copied, but the resource id stays at -1, the value for none. The
    // node cannot play from the record alone; it must still take its resource.
    other.applyNodeData(*data);
    EXPECT_EQ(other.getGroup(), 2);
    EXPECT_EQ(other.getPlay(), soundData->mPlay);
    EXPECT_FLOAT_EQ(other.getVolume(), soundData->mVolume);
    EXPECT_EQ(other.getResourceId(), -1) << "applying a record does not take a resource";
}

TEST_F(SoundNode, StateStreamCarriesTheSoundFieldsAndTakesTheResource) {
    addSine("tone", 3000);
    AE::SoundSceneNode plain;
    std::vector<uint8_t> plainBytes;
    AE::VectorStream plainStream(plainBytes);
    // The qualified call skips the override and writes the base part alone. Its length is the
    // baseline, so the size check below measures just what a sound node adds.
    plain.ISceneNode::writeState(plainStream, false);

    auto n = std::make_unique<AE::SoundSceneNode>();
    n->loadSound("tone", 2);
    n->setPlaying(true);
    n->setVolume(0.6f);
    n->setFading(true);
    std::vector<uint8_t> bytes;
    AE::VectorStream out(bytes);
    n->writeState(out, false);
    EXPECT_EQ(bytes.size(), plainBytes.size() + 13 + 4) << "the sound fields, and the resource file's name";

    AE::SoundSceneNode copy;
    AE::VectorStream in(bytes);
    copy.readState(in);
    // Nothing may be left over: a field read with another size or left out would shift whatever
    // follows in the stream.
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_EQ(copy.getPlay(), 1);
    EXPECT_FLOAT_EQ(copy.getVolume(), 0.6f);
    EXPECT_EQ(copy.getGroup(), 2);
    EXPECT_TRUE(copy.getFading());
    // The resource is found by its name, so the copy gets the same id and adds its own reference,
    // making 2.
    EXPECT_EQ(copy.getResourceId(), n->getResourceId());
    EXPECT_EQ(sm().getResource(n->getResourceId())->getReferenceCount(), 2);
}

// A plain TEST without the fixture, so no sound manager exists. The calls cover loading, a play
// key that asks for a start, volume, priority and stop, and the handle must stay 0 throughout.
TEST(SoundNodeWithoutSoundManager, DoesNothingAndDoesNotFail) {
    testsupport::LogScope log;
    AE::SoundSceneNode n;
    n.loadSound("anything", 0);
    n.setKeyFrame(1, 1.0f, 0);
    n.playForward(false);
    n.update(0.0f);
    n.setVolume(0.5f);
    n.setPriority(3);
    EXPECT_EQ(n.getSoundHandle(), 0);
    n.stop(false);
}

}  // namespace
