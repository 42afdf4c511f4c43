// Sound objects of scene documents: the bundled demonstration scene read through the real start-up
// path and played frame by frame, and the reader's defaults and failure path.
#include <AL/al.h>

#include <memory>

#include "ConfigManager.h"
#include "SoundTestSupport.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/SoundSceneNode.h"
#include "sound_system/SoundOAL.h"
#include "sound_system/SoundResourceOAL.h"

namespace {

// One update step. The playing loop compares its counter with key frame numbers, so a step has to
// last one scene frame, here a 24th of a second.
constexpr float kFrame = 1.0f / 24.0f;

TEST(SoundSceneXml, BundledSceneReadsItsSoundNodesAndPlaysThemOnTheirKeys) {
    // The order of these locals matters: they are destroyed in reverse, so the scene goes before
    // the sound manager, and the manager before the file system, even when an ASSERT returns
    // early.
    testsupport::ContentDirectoryScope content{"./media/"};
    testsupport::LogScope log;
    TK::FileSystem files;
    TK::ConfigManager config;
    files.loadFilesLocation();
    TK::SoundManager sm;
    ASSERT_TRUE(sm.isInitialized());
    std::unique_ptr<AE::ISceneNode> root(AE::loadScene("sound_demo_xml"));
    ASSERT_NE(root, nullptr);
    auto* chime = dynamic_cast<AE::SoundSceneNode*>(root->findNode("chime"));
    auto* music = dynamic_cast<AE::SoundSceneNode*>(root->findNode("music"));
    ASSERT_TRUE(chime && music);

    EXPECT_EQ(chime->getGroup(), 0);
    EXPECT_TRUE(chime->getFading());
    EXPECT_EQ(chime->getPriority(), 5);
    ASSERT_GT(chime->getResourceId(), 0);
    EXPECT_GT(sm.getResource(chime->getResourceId())->getChunkCount(), 0);
    EXPECT_EQ(sm.getResource(chime->getResourceId())->getPriority(), 5) << "registered again with the priority";
    // The expected keys also fix what the playing loop should see: play turns to 1 at frame 10 and
    // back to 0 at 40. At 30 the alpha is 0 while the volume is still 0.5.
    const struct {
        uint32_t frame;
        int play;
        float volume;
        int alpha;
    } keys[] = {{0, 0, 1.0f, 255}, {10, 1, 1.0f, 255}, {30, 1, 0.5f, 0}, {40, 0, 0.5f, 0}};
    // Fatal, because the loop below indexes four keys.
    ASSERT_EQ(chime->getKeyFrames().size(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(chime->getKeyFrameNumber(i), keys[i].frame);
        EXPECT_EQ(chime->getKeyValue<int>(i, "play"), keys[i].play) << i;
        EXPECT_FLOAT_EQ(chime->getKeyValue<float>(i, "volume"), keys[i].volume) << i;
        EXPECT_EQ(chime->getKeyValue<TK::Color>(i, "color").getAlpha(), keys[i].alpha) << i;
        EXPECT_FLOAT_EQ(chime->getKeyValue<float>(i, "scaleX"), 1.0f) << "sound keys have scale 1";
    }
    // No frames: "angle" is not this kind's rotation, and the colour is that of "Parameters" (none).
    EXPECT_EQ(music->getRotation(), 0.0f);
    EXPECT_EQ(music->getColor().argb, 0u);
    EXPECT_EQ(music->getPlay(), 1);
    EXPECT_FLOAT_EQ(music->getVolume(), 0.8f);
    EXPECT_EQ(music->getGroup(), 1);

    root->play(false, true);
    // -1 stands for "never seen" and lies outside the tolerance of every check below, so a chime
    // that never starts, never stops or has no sound at frame 30 fails.
    int chimeFrom = -1, chimeTo = -1;
    float fadedGain = -1;
    // The first update advances by 0, so after the pass numbered n exactly n frames have gone by.
    // The last pass is at 45, five frames after the chime's final key.
    for (int frame = 0; frame <= 45; ++frame) {
        root->update(frame == 0 ? 0.0f : kFrame);
        EXPECT_NE(music->getSoundHandle(), 0) << "the music plays with the scene: " << frame;
        const int handle = chime->getSoundHandle();
        if (handle != 0 && chimeFrom < 0)
            chimeFrom = frame;
        // The handle is 0 before the chime starts as well, so an end counts only once a start was
        // seen; otherwise frame 0 would be taken for it.
        if (handle == 0 && chimeFrom >= 0 && chimeTo < 0)
            chimeTo = frame;
        if (frame == 30 && handle != 0)
            alGetSourcef(sm.getSound(handle)->getSourceName(), AL_GAIN, &fadedGain);
    }
    // One frame of tolerance, since summed float steps of 1/24 may land just before or after a
    // key's time.
    EXPECT_NEAR(chimeFrom, 10, 1);
    EXPECT_NEAR(chimeTo, 40, 1);
    EXPECT_NEAR(fadedGain, 0.0f, 0.02f) << "faded out with the alpha keys";
    EXPECT_TRUE(sm.getResource(music->getResourceId())->isLooped()) << "the music loops as its node does";
    // One start for each of the two nodes, and one stop for the chime alone. A sound started again
    // on every update would raise the first count.
    EXPECT_EQ(log.lines->count("SoundSceneNode::updateDerived, createAndPlay"), 2);
    EXPECT_EQ(log.lines->count("SoundSceneNode::updateDerived, stop(mHandle"), 1);
    // The ids are copied first because root owns both nodes, and chime and music dangle after the
    // reset.
    const int chimeId = chime->getResourceId(), musicId = music->getResourceId();
    root.reset();
    EXPECT_EQ(sm.getResource(chimeId), nullptr) << "the nodes gave their resources back";
    EXPECT_EQ(sm.getResource(musicId), nullptr);
}

class SoundSceneObjects : public soundtest::ManagerFixture {};

TEST_F(SoundSceneObjects, AFileThatCannotBeRegisteredStillGivesANodeAndReadingGoesOn) {
    // The two pivot attributes carry different values, 5 and 2, so the check below can tell which
    // one was read.
    mContent->write("/scene.xml", R"(<Scene>
        <Object type="Sound" name="lost" filename="no_such_sound">
          <Parameters Enable="1" Volume="0.5" PivotPointY="5" PivotPoint.y="2" Angle="15" R="1" A="0.5"/>
        </Object>
        <Object name="after"/>
      </Scene>)");
    mFileSystem->setFileLocation("scene_xml", "/scene.xml", "default");
    std::unique_ptr<AE::ISceneNode> root(AE::loadScene("scene_xml"));
    ASSERT_NE(root, nullptr);
    auto* lost = dynamic_cast<AE::SoundSceneNode*>(root->findNode("lost"));
    ASSERT_NE(lost, nullptr);
    EXPECT_NE(root->findNode("after"), nullptr);
    EXPECT_GE(mLog.lines->count("WARNING. Sound not found no_such_sound"), 1);
    // The failed file still has a resource entry, only without chunks, so the lookup gives an
    // object rather than null.
    EXPECT_EQ(mManager->getResource(lost->getResourceId())->getChunkCount(), 0);
    EXPECT_FLOAT_EQ(lost->getPivotPoint().y, 2.0f) << "this kind reads \"PivotPoint.y\"";
    EXPECT_FLOAT_EQ(lost->getRotation(), 15.0f);
    EXPECT_EQ(lost->getColor().getRed(), 255);
    // 0.5 of 255 is 127.5, so both 127 and 128 pass.
    EXPECT_NEAR(lost->getColor().getAlpha(), 128, 1);
    EXPECT_FLOAT_EQ(lost->getVolume(), 0.5f);
    // Enable="1" does not make the node play.
    EXPECT_EQ(lost->getPlay(), 0);
    EXPECT_EQ(mLog.lines->count("cannot be shown yet"), 0);
}

}  // namespace
