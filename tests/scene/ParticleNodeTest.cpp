// Particle scene nodes with the real particle system and the real device: particle objects of
// scene documents (values, keys, colour, damaged entries), the update rules ("play" freezing,
// "emitCoef", setTime replay, copies, the state stream, key editing) and the pixels the node
// puts in the frame under each data version, with alpha and a stencil mask.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Application.h"
#include "ConfigManager.h"
#include "EngineAllocators.h"
#include "FileSystem.h"
#include "LocalReader.h"
#include "NotificationDispatcher.h"
#include "ObjectFactory.h"
#include "ParticleEmitter.h"
#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "animationeditor/ParticleSceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/SpriteXmlCache.h"
#include "animationeditor/VectorStream.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/ParticleEffects.h"
#include "support/RenderDevice.h"
#include "support/TempContent.h"

using AE::ISceneNode;
using AE::ParticleSceneNode;
using TK::Color;
using V2 = TK::Vector2<float>;

namespace {

// The probes in the pixel tests are coordinates in this frame; the farthest are x = 120 and y =
// 108, so a smaller frame would put them outside.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Holds no alpha: pixelIs passes -1 in that place, and the tests compare the three colour
// channels.
struct Rgb {
    int r, g, b;
};
// What a pixel reads when nothing was drawn on it.
const Rgb kBlack{0, 0, 0};
// Opaque white through the colour curve's arithmetic and the blend.
const Rgb kWhite{249, 249, 249};

// Reads in binary mode, because the same helper copies the PNG atlas. A file that can't be opened
// gives an empty string, not an error.
std::string bundled(const std::string& path) {
    std::ifstream in(std::string(PELLORAN_SOURCE_DIR) + "/media/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Recorder : public AE::EffectMissingListener {
public:
    // Keeps the name passed by the loader, so a test can count how many effects were reported.
    void onEffectMissing(AE::SceneXmlLoader*, const std::string& fileName) override { names.push_back(fileName); }
    std::vector<std::string> names;
};

// The engine, its device and the content directory are opened once and shared by all tests here.
// Each test sets the data version and the random seed again, so that it doesn't depend on the one
// before.
class ParticleNodes : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        sContent = new testsupport::TempContent("particle_node");
        sContent->write("/particle_atlas.png", bundled("textures/particle_atlas.png"));
        sContent->write("/particle_sprites.lua", bundled("particles/particle_sprites.lua"));
        // One particle at once ("block"), and a steady stream of ten a second ("stream").
        sContent->write("/block.xml", testsupport::blockEffectText(100.0f, 1));
        // The cap of 1000 is far above what the tests emit, so the live count follows the rate:
        // about 10 for each second played.
        sContent->write("/stream.xml", testsupport::blockEffectText(10.0f, 1000));
        // The XML itself is well formed. Loading fails later, at an emitter class that no factory
        // knows.
        sContent->write("/broken.xml",
                        "<root><ParticleFX class_name=\"\"><mParticleEmitters sz=\"1\"><e0 class_name=\"NoSuchEmitter\"/>"
                        "</mParticleEmitters></ParticleFX></root>");
        // A failed ASSERT leaves this function at once, so the pointers below stay null.
        ASSERT_TRUE(sEngine.open({.files = true, .width = kWidth, .height = kHeight, .sprites = true,
                                  .particles = true, .autoUpdate = true, .window = "particle node test"}));
        // Scenes and nodes name their resources by these short names. The name ghost_fx used
        // further down is left out on purpose.
        sEngine.map("particle_atlas", "/particle_atlas.png");
        sEngine.map("particle_sprites", "/particle_sprites.lua");
        sEngine.map("block_fx", "/block.xml");
        sEngine.map("stream_fx", "/stream.xml");
        sEngine.map("broken_fx", "/broken.xml");
        // Borrowed from the engine, which owns all three. They may not be used after it is closed.
        sTextures = &sEngine.textures();
        sSystem = sEngine.particles();
        sDevice = sEngine.device();
    }
    static void TearDownTestSuite() {
        // The order matters: the cache is emptied while the engine is still open, and the
        // directory goes last, after everything that reads from it.
        AE::clearSpriteXmlCache();
        sEngine.close();
        delete sContent;
        sContent = nullptr;
    }

protected:
    testsupport::LogScope log;
    void SetUp() override {
        AE::setDataVersion(1);
        // A fixed seed gives each test the same random sequence, whichever tests ran before it.
        TK::srand(7);
    }
    // The version is global state and some tests change it, so it is put back even after a failed
    // assertion.
    void TearDown() override { AE::setDataVersion(0); }

    // A scene document written below the content directory and read by the scene reader.
    static std::unique_ptr<ISceneNode> load(const std::string& objects, Recorder* listener = nullptr) {
        // The same file is overwritten on each call, so a document exists on disk until the next
        // load.
        sContent->write("/scene.xml", "<Scene>" + objects + "</Scene>");
        AE::SceneXmlLoader loader;
        // The loader lives only in this function, so the listener has to outlast this call and no
        // more.
        if (listener)
            loader.addListener(listener);
        ISceneNode* root = nullptr;
        // Null means that the document as a whole failed. A damaged object inside it still gives a
        // root, as the tests of damaged entries show.
        if (!loader.load("/scene.xml", root))
            return nullptr;
        return std::unique_ptr<ISceneNode>(root);
    }
    // With a parent the node joins the tree and the returned pointer is just for access. Without
    // one the caller owns the node and has to delete it.
    static ParticleSceneNode* particle(ISceneNode* parent, const std::string& effect, V2 at) {
        auto* n = new ParticleSceneNode();
        EXPECT_TRUE(n->loadEffect(effect));
        n->setPosition(at);
        if (parent)
            parent->addChild(n, true);
        return n;
    }
    // Needs a node whose effect was loaded and has at least one emitter; neither is checked here.
    static const TK::ParticleEmitter& emitter(const ParticleSceneNode* n) { return *n->getEffect()->getEmitters()[0]; }

    // Draws the scene in a frame (textures uploaded first) and reads the frame back.
    static testsupport::Image draw(ISceneNode& root) {
        sTextures->update();
        sDevice->beginFrame();
        root.render();
        // Drawing may still be queued at this point. The flush brings it into the frame target
        // before the pixels are read, and both have to happen before endFrame.
        sDevice->flush();
        const TK::GL::Framebuffer& target = sDevice->getFrameTarget();
        testsupport::Image image =
            testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
        sDevice->endFrame();
        return image;
    }
    // The default tolerance of 3 takes up small rounding differences in blending, while black and
    // white stay far apart.
    static ::testing::AssertionResult pixelIs(const testsupport::Image& f, int x, int y, Rgb e, int tolerance = 3) {
        return testsupport::pixelNear(f, x, y, testsupport::Rgba{e.r, e.g, e.b, -1}, tolerance);
    }

    static inline testsupport::TempContent* sContent = nullptr;
    static inline testsupport::EngineManagers sEngine;
    static inline TK::TextureManager* sTextures = nullptr;
    static inline TK::ParticleSystem* sSystem = nullptr;
    static inline TK::RenderSystem* sDevice = nullptr;
};

// The index is the position in the key list, not the frame number, so it shifts when a key is
// inserted in front.
float key(ISceneNode* n, const char* track, uint32_t index) { return n->getAnimation()->getValue<float>(track, index); }
// This track holds ints, so it needs its own type argument instead of the float used by key().
int playKey(ISceneNode* n, uint32_t index) { return n->getAnimation()->getValue<int>("play", index); }

}  // namespace

// ---- the scene reader ------------------------------------------------------------------------

TEST_F(ParticleNodes, AParticleObjectIsReadWithItsParametersAndKeys) {
    // The parameters and the first frame disagree on purpose, for example emitCoef 1.5 against 0.5
    // and pivot 9 against 4. The checks below can then tell which source a value came from.
    std::unique_ptr<ISceneNode> root = load(
        "<Object type=\"ParticleFX\" name=\"fx\" filename=\"stream_fx\">"
        "<Parameters X=\"30\" Y=\"40\" Z=\"3\" emitCoef=\"1.5\" Enable=\"1\" Stencil=\"1\" Distortion=\"1\""
        " angle=\"45\" scaleX=\"3\" PivotPointX=\"9\" ParallaxEnabled=\"0\"/>"
        "<frames loop=\"1\">"
        "<frame StartFrame=\"0\"><Attributes X=\"30\" Y=\"40\" Z=\"3\" emitCoef=\"0.5\" play=\"1\" scaleX=\"2\""
        " angle=\"10\" PivotPointX=\"4\" R=\"1\" G=\"0\" B=\"0\" A=\"1\"/></frame>"
        "<frame StartFrame=\"12\"><Attributes X=\"60\" Y=\"40\" emitCoef=\"2\" play=\"0\" R=\"1\" G=\"1\" B=\"1\" A=\"1\"/></frame>"
        "</frames><Childs><Object name=\"inner\"/></Childs></Object>");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildCount(), 1);
    // Checked before the static_cast, which would otherwise be undefined for another kind of node.
    ASSERT_EQ(root->getChild(0)->getType(), AE::SCENE_NODE_PARTICLE);
    auto* n = static_cast<ParticleSceneNode*>(root->getChild(0));
    EXPECT_EQ(n->getName(), "fx");
    EXPECT_EQ(n->getResourceFile(), "stream_fx");
    ASSERT_NE(n->getEffect(), nullptr);
    EXPECT_TRUE(sSystem->isInUse(n->getEffect()));
    EXPECT_TRUE(n->isEnabled());
    EXPECT_TRUE(n->getStencil());
    EXPECT_TRUE(n->getDistortion());
    EXPECT_FALSE(n->isParallaxEnabled());
    EXPECT_TRUE(n->isLooped());
    EXPECT_EQ(n->getChildCount(), 1) << "children are read as for every kind";
    // The keys: position, "emitCoef", pivot and "play" from the frame; scale always 1; rotation
    // and colour as the common key reader wrote them.
    ASSERT_EQ(n->getAnimation()->getFrameCount(), 2u);
    // Key 0 is frame 0 and key 1 is frame 12. The second frame's X of 60 is not what is expected
    // here.
    EXPECT_EQ(key(n, "posX", 0), 30.0f);
    EXPECT_EQ(key(n, "emitCoef", 0), 0.5f);
    EXPECT_EQ(key(n, "emitCoef", 1), 2.0f);
    EXPECT_EQ(playKey(n, 0), 1);
    EXPECT_EQ(playKey(n, 1), 0);
    EXPECT_EQ(key(n, "scaleX", 0), 1.0f) << "a frame's scaleX 2 still gives the key 1";
    EXPECT_EQ(key(n, "rotation", 0), 10.0f);
    EXPECT_EQ(n->getAnimation()->getValue<V2>("pivotPoint", 0), V2(4, 0));
    // R, G, B and A run from 0 to 1 in the document: 1, 0, 0, 1 becomes opaque red.
    EXPECT_EQ(n->getAnimation()->getValue<Color>("color", 0).argb, 0xFFFF0000u);
    // Loading ends on the first key's values.
    EXPECT_EQ(n->getPosition(), V2(30, 40));
    // The parameter said 1.5, so 0.5 shows that the first key was applied after the parameters.
    EXPECT_EQ(n->getEmitCoef(), 0.5f);
    EXPECT_EQ(n->getScaleX(), 1.0f);
}

TEST_F(ParticleNodes, ParametersWithoutFramesKeepTheirReadingsAndTheColourRule) {
    struct Case {
        const char* parameters;
        uint32_t colour;
    } cases[] = {
        {"color=\"255\"", 0xFFFFFFFFu},
        {"color=\"0\"", 0x00000000u},
        {"", 0xFFFFFFFFu},
        {"color=\"128\"", 0x80808080u},
        {"color=\"511\"", 0xFFFFFFFFu},  // the low byte only
    };
    // One number fills all four channels, using its low byte: 128 is 0x80 and gives 0x80808080,
    // and 511 is 0x1FF and gives 0xFF in each. A missing colour reads as white. The R and A of 0
    // in each document would show if they were used.
    for (const Case& c : cases) {
        std::unique_ptr<ISceneNode> root = load(
            "<Object type=\"ParticleFX\" name=\"fx\" filename=\"block_fx\"><Parameters X=\"5\" Y=\"6\" Enable=\"1\""
            " angle=\"30\" scaleX=\"2\" R=\"0\" A=\"0\" PivotPointX=\"3\" " +
            std::string(c.parameters) + "/></Object>");
        ASSERT_NE(root, nullptr);
        auto* n = static_cast<ParticleSceneNode*>(root->getChild(0));
        EXPECT_EQ(n->getColor().argb, c.colour) << c.parameters;
        EXPECT_EQ(n->getEmitCoef(), 0.0f) << "a missing emitCoef reads 0";
        EXPECT_EQ(n->getRotation(), 0.0f) << "angle is not read";
        EXPECT_EQ(n->getScaleX(), 1.0f) << "scale is not read";
        EXPECT_EQ(n->getPivotPoint(), V2(0, 0));
        EXPECT_EQ(n->getPosition(), V2(5, 6));
        EXPECT_TRUE(n->isParallaxEnabled());
        // Stencil is absent from the parameters and reads as off, while parallax, also absent,
        // reads as on.
        EXPECT_FALSE(n->getStencil());
        EXPECT_EQ(n->getSize(), V2(64, 64));
    }
}

TEST_F(ParticleNodes, DamagedParticleEntriesGiveAnErrorAndNoCrash) {
    struct Case {
        const char* what;
        std::string object;
        const char* error;
        bool node;         // the object still gives a node
        bool toListeners;  // the effect's name reaches the effect-missing listeners
    } cases[] = {
        {"no file name", "<Object type=\"ParticleFX\" name=\"t\"><Childs><Object/></Childs></Object>",
         "particle object 't' names no effect file", false, false},
        {"empty file name", "<Object type=\"ParticleFX\" name=\"t\" filename=\"\"/>", "names no effect file", false,
         false},
        {"an effect that is not listed", "<Object type=\"ParticleFX\" name=\"t\" filename=\"ghost_fx\"/>",
         "names effect 'ghost_fx' that cannot be loaded", true, true},
        {"a damaged effect file", "<Object type=\"ParticleFX\" name=\"t\" filename=\"broken_fx\"/>",
         "names effect 'broken_fx' that cannot be loaded", true, true},
        {"a negative key frame",
         "<Object type=\"ParticleFX\" name=\"t\" filename=\"block_fx\"><frames><frame StartFrame=\"-2\"/></frames></Object>",
         "key frame -2", true, false},
    };
    for (const Case& c : cases) {
        // Without this, an error logged by an earlier case could satisfy the check of a later one.
        log.lines->clear();
        Recorder listener;
        std::unique_ptr<ISceneNode> root = load(c.object, &listener);
        ASSERT_NE(root, nullptr) << c.what;
        EXPECT_TRUE(log.lines->has("ERROR:", c.error)) << c.what;
        // An object that names no file is dropped together with its children, so the root stays
        // empty. When the effect merely fails to load, the node is kept.
        EXPECT_EQ(root->getChildCount(), c.node ? 1 : 0) << c.what;
        EXPECT_EQ(listener.names.size(), c.toListeners ? 1u : 0u) << c.what;
        // There is no child to look at in these cases, and getChild(0) would have nothing to
        // return.
        if (!c.node)
            continue;
        auto* n = static_cast<ParticleSceneNode*>(root->getChild(0));
        // Holds for the negative frame as well: the faulty key is refused, not moved to frame 0.
        EXPECT_EQ(n->getAnimation()->getFrameCount(), 0u) << c.what;
        if (c.toListeners) {
            EXPECT_EQ(n->getEffect(), nullptr) << c.what;
            // A node without an effect updates, seeks and draws without touching one.
            root->update(0.5f);
            n->setTime(1.0f, true);
            testsupport::Image f = draw(*root);
            EXPECT_TRUE(pixelIs(f, 0, 0, kBlack)) << c.what;
        }
    }
}

// ---- update rules ----------------------------------------------------------------------------

TEST_F(ParticleNodes, APlayKeyOfZeroFreezesTheEffectUntilPlayReturns) {
    std::unique_ptr<ISceneNode> root(new ISceneNode());
    ParticleSceneNode* n = particle(root.get(), "stream_fx", V2(10, 0));
    // Frames at 24 per second: play until 1 s, frozen while the node moves, play again from 2 s.
    n->setKeyFrame(10, 0, 0, 1.0f, V2(0, 0), 1, 0);
    n->setKeyFrame(10, 0, 0, 1.0f, V2(0, 0), 0, 24);
    n->setKeyFrame(50, 0, 0, 1.0f, V2(0, 0), 0, 36);
    n->setKeyFrame(50, 0, 0, 1.0f, V2(0, 0), 1, 48);
    root->playForward(true);
    // Puts the node on its first key without letting any time pass.
    root->update(0.0f);
    for (int i = 0; i < 3; ++i)
        root->update(0.25f);
    // Three steps of 0.25 s, all with play at 1, so the emitter has seen all of the time.
    EXPECT_NEAR(emitter(n).getTime(), 0.75f, 1e-5f);
    // Remembered as a number, not worked out, because the frozen part only has to keep it
    // unchanged.
    const int live = emitter(n).getLiveCount();
    EXPECT_GT(live, 0);
    for (int i = 0; i < 4; ++i)  // 1.0 s .. 1.75 s: frozen
        root->update(0.25f);
    // The first of the four steps lands on the key at 1 s, where play is already 0, so this step
    // adds nothing and the emitter stays at 0.75 s.
    EXPECT_FALSE(n->isEffectActive());
    EXPECT_FALSE(n->getEffect()->isActive());
    EXPECT_NEAR(emitter(n).getTime(), 0.75f, 1e-5f) << "no time passes for a frozen effect";
    EXPECT_EQ(emitter(n).getLiveCount(), live) << "no emission while frozen";
    // By 1.75 s the node has reached x = 50, while the effect is still where it was when it froze.
    EXPECT_GT(n->getPosition().x, 40.0f);
    EXPECT_EQ(n->getEffect()->mPosition.x, 10.0f) << "a frozen effect does not follow its node";
    // This step plays in full: 0.75 + 0.25 = 1 s on the emitter's clock, although 2 s have passed
    // for the node. The effect also jumps to the node's current place.
    root->update(0.25f);  // 2.0 s: playing again
    EXPECT_TRUE(n->getEffect()->isActive());
    EXPECT_NEAR(emitter(n).getTime(), 1.0f, 1e-5f) << "resumed, not restarted";
    EXPECT_EQ(n->getEffect()->mPosition.x, 50.0f);
}

TEST_F(ParticleNodes, EmitCoefScalesTheEmissionAndSetTimeReplaysFromTheStart) {
    std::unique_ptr<ISceneNode> root(new ISceneNode());
    ParticleSceneNode* once = particle(root.get(), "stream_fx", V2(20, 20));
    ParticleSceneNode* thrice = particle(root.get(), "stream_fx", V2(60, 20));
    thrice->setEmitCoef(3.0f);
    root->update(0.0f);
    // Drawing comes before the update in each round, so the factor is in place for the first
    // quarter second too. Eight rounds make 2 s: 10 * 2 = 20 particles, and three times as many
    // with the factor 3.
    for (int i = 0; i < 8; ++i) {  // the coefficient reaches the emitters when the node draws
        draw(*root);
        root->update(0.25f);
    }
    // The tolerance of 1 allows for a particle that falls just before or after the end of a step.
    EXPECT_NEAR(emitter(once).getLiveCount(), 20, 1);
    EXPECT_NEAR(emitter(thrice).getLiveCount(), 60, 1);

    // The count of 25 is 10 a second over the whole 2.5 s, so the seek emits what would have been
    // emitted on the way.
    once->setTime(2.5f, false);
    EXPECT_NEAR(emitter(once).getTime(), 2.5f, 1e-5f);
    EXPECT_NEAR(emitter(once).getLiveCount(), 25, 1);
    // Particles can't be run backwards, so the effect starts again and is played for 0.5 s, which
    // leaves 5.
    once->setTime(0.5f, false);
    EXPECT_NEAR(emitter(once).getTime(), 0.5f, 1e-5f) << "a seek back restarts the effect";
    EXPECT_NEAR(emitter(once).getLiveCount(), 5, 1);
    EXPECT_TRUE(once->getEffect()->isActive());
}

TEST_F(ParticleNodes, NodesSwitchAutoUpdateOffAndCopiesHoldTheirOwnRestartedEffect) {
    // Switched on first, so that the check after the node is made shows a change and not a
    // leftover setting.
    sSystem->setAutoUpdate(true);
    std::unique_ptr<ParticleSceneNode> source(particle(nullptr, "stream_fx", V2(10, 10)));
    EXPECT_FALSE(sSystem->getAutoUpdate());
    // Any value other than 0 or 1 would do. The copy is expected to hold 1, so the 5 is not
    // carried over as it stands.
    source->setPlay(5);
    source->setEmitCoef(2.0f);
    source->setStencil(true);
    // Moves the source's effect off time 0; otherwise a restarted copy would look the same as one
    // that shared its time.
    source->getEffect()->update(1.0f);
    std::unique_ptr<ISceneNode> parent(new ISceneNode());
    parent->setPosition(V2(100, 0));
    parent->update(0.0f);
    std::unique_ptr<ISceneNode> copy(source->clone(parent.get()));
    parent.release();  // the copy's parent; deleted with it below
    auto* c = static_cast<ParticleSceneNode*>(copy.get());
    ASSERT_NE(c->getEffect(), nullptr);
    // Two nodes sharing one effect would advance it twice and both try to give it back.
    EXPECT_NE(c->getEffect(), source->getEffect());
    EXPECT_TRUE(sSystem->isInUse(c->getEffect()));
    EXPECT_EQ(emitter(c).getTime(), 0.0f) << "the copy's effect is restarted";
    EXPECT_EQ(c->getPlay(), 1);
    EXPECT_EQ(c->getEmitCoef(), 2.0f);
    EXPECT_TRUE(c->getStencil());
    // The copy's tracks drive its own fields.
    c->setKeyFrame(0, 0, 0, 4.0f, V2(0, 0), 1, 0);
    // Seeking applies the key at frame 0, which writes 4 through the copy's tracks. If they were
    // still bound to the source's fields, the source would change from 2 to 4.
    c->setTime(0.0f, false);
    EXPECT_EQ(c->getEmitCoef(), 4.0f);
    EXPECT_EQ(source->getEmitCoef(), 2.0f);

    // Destroying a node gives its effect back to the pool of its name.
    const size_t pooled = sSystem->getPooledCount("stream_fx");
    ISceneNode* parentNode = c->getParent();
    // The copy is a child of this parent, and deleting the parent deletes it too. Releasing the
    // unique_ptr first prevents a second delete.
    copy.release();
    delete parentNode;
    // Exactly one more: the copy's effect returns to the pool, while the source still holds its
    // own.
    EXPECT_EQ(sSystem->getPooledCount("stream_fx"), pooled + 1);
}

TEST_F(ParticleNodes, TheStateStreamKeepsTheValuesAndTakesANewEffect) {
    std::unique_ptr<ParticleSceneNode> n(particle(nullptr, "block_fx", V2(3, 4)));
    // Each value set here differs from what a plain loaded node would show, so reading them back
    // proves that they went through the stream.
    n->setEmitCoef(0.25f);
    n->setPlay(0);
    n->setDistortion(true);
    std::vector<uint8_t> buffer;
    AE::VectorStream out(buffer);
    n->writeState(out, false);
    ParticleSceneNode back;
    AE::VectorStream in(buffer);
    back.readState(in);
    // The reader has to consume exactly what the writer produced. Bytes left over would shift
    // everything read after this node in a longer stream.
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_EQ(back.getEmitCoef(), 0.25f);
    EXPECT_EQ(back.getPlay(), 0);
    EXPECT_FALSE(back.getStencil());
    EXPECT_TRUE(back.getDistortion());
    // The stream carries the name of the effect, and the reading node loads an effect of its own
    // from it, which is why the two pointers differ.
    EXPECT_EQ(back.getResourceFile(), "block_fx");
    ASSERT_NE(back.getEffect(), nullptr);
    EXPECT_NE(back.getEffect(), n->getEffect());

    // The same values take the other route, through a data object instead of a stream.
    std::unique_ptr<AE::ISceneNodeData> data(n->createNodeData(false));
    ParticleSceneNode other;
    other.applyNodeData(*data);
    EXPECT_EQ(other.getEmitCoef(), 0.25f);
    EXPECT_TRUE(other.getDistortion());
    // Pins the size that the data object reports. A field added to the record changes this number.
    EXPECT_EQ(static_cast<AE::ParticleSceneNodeData*>(data.get())->getDataSize(), 126u);
}

TEST_F(ParticleNodes, KeyEditingWritesOnlyTheParticleValues) {
    ParticleSceneNode n;
    // Two keys, at frames 0 and 10, whose values make the halfway results easy to follow.
    n.setKeyFrame(0, 0, 1, 1.0f, V2(2, 2), 1, 0);
    n.setKeyFrame(100, 50, 3, 3.0f, V2(4, 6), 0, 10);
    // getValue gives access to the stored value, so it can be assigned. With 30 on the earlier
    // key, the 0 expected after the insert shows that rotation was neither copied nor blended.
    n.getAnimation()->getValue<float>("rotation", 0) = 30.0f;

    // Frame 5 lies midway, so x is (0 + 100) / 2 = 50, emitCoef (1 + 3) / 2 = 2 and the pivot (3,
    // 4). Play is a switch and can't be blended. The new key takes index 1 and the old second key
    // moves to 2.
    n.insertKeyFrame(5);  // halfway: floats blend, "play" keeps the earlier key's value
    ASSERT_EQ(n.getAnimation()->getFrameCount(), 3u);
    EXPECT_FLOAT_EQ(key(&n, "posX", 1), 50.0f);
    EXPECT_FLOAT_EQ(key(&n, "posY", 1), 25.0f);
    EXPECT_FLOAT_EQ(key(&n, "posZ", 1), 2.0f);
    EXPECT_FLOAT_EQ(key(&n, "emitCoef", 1), 2.0f);
    EXPECT_EQ(n.getAnimation()->getValue<V2>("pivotPoint", 1), V2(3, 4));
    EXPECT_EQ(playKey(&n, 1), 1);
    EXPECT_EQ(key(&n, "rotation", 1), 0.0f) << "rotation is not inserted";
    EXPECT_EQ(key(&n, "scaleX", 1), 1.0f);

    // The copy lands at the end of the list, as index 3, with the values of frame 10.
    n.copyKeyFrame(10, 20);
    EXPECT_EQ(key(&n, "posX", 3), 100.0f);
    EXPECT_EQ(playKey(&n, 3), 0);
    n.copyKeyFrame(0, 20);  // the target has a key: nothing
    EXPECT_EQ(key(&n, "posX", 3), 100.0f);

    // setKeyFrameAt records the node's present values, so they are set just before it.
    n.setEmitCoef(7.0f);
    n.setPlay(1);
    n.setKeyFrameAt(30.9f);  // truncated to frame 30
    EXPECT_TRUE(n.hasKeyFrame(30));
    EXPECT_EQ(key(&n, "emitCoef", 4), 7.0f);

    // A key written from the common record takes the previous key's particle values.
    AE::IFrameData common;
    // The common record has no emitCoef or play of its own, so 7 and 1 come from the key at frame
    // 30.
    n.writeFrameData(40, common);
    EXPECT_EQ(key(&n, "emitCoef", 5), 7.0f);
    EXPECT_EQ(playKey(&n, 5), 1);
    AE::ParticleFrameData own;
    own.mEmitCoef = 0.5f;
    own.mPlay = 0;
    // The particle record brings both values, and they win over those of the previous key.
    n.writeFrameData(50, own);
    EXPECT_EQ(key(&n, "emitCoef", 6), 0.5f);
    // Built from the node and the frame, this reads the key back, so writing and reading are
    // checked against each other.
    AE::ParticleFrameData read(n, 50, false);
    EXPECT_EQ(read.mEmitCoef, 0.5f);
    EXPECT_EQ(read.mPlay, 0);
}

// ---- pixels ----------------------------------------------------------------------------------

// A parent at (80, 60), scaled 2 and turned 90 degrees; its particle child at (10, 0) stands at
// world (80, 80).
TEST_F(ParticleNodes, DataVersionOnePlacesTheEffectAtTheWorldOriginUnturnedAndUnscaled) {
    // The child's offset (10, 0) is doubled to (20, 0) and turned by 90 degrees to (0, 20), which
    // added to (80, 60) gives (80, 80).
    std::unique_ptr<ISceneNode> root(new ISceneNode());
    ISceneNode* parent = new ISceneNode();
    parent->setPosition(V2(80, 60));
    parent->setScaleX(2.0f);
    parent->setScaleY(2.0f);
    parent->setRotation(90.0f);
    root->addChild(parent, true);
    particle(parent, "block_fx", V2(10, 0));
    root->update(0.0f);
    // At 100 particles a second, 0.05 s is enough for the one particle this effect may have.
    root->update(0.05f);
    testsupport::Image f = draw(*root);
    EXPECT_TRUE(pixelIs(f, 80, 80, kWhite));
    // The unscaled block covers 64 to 96 on both axes, so 66 and 94 lie just inside two opposite
    // corners.
    EXPECT_TRUE(pixelIs(f, 66, 66, kWhite));
    EXPECT_TRUE(pixelIs(f, 94, 94, kWhite));
    // With the parent's scale the block would reach 112, and this pixel would be white.
    EXPECT_TRUE(pixelIs(f, 100, 80, kBlack)) << "a 32-pixel square, not scaled by the parent";
    // The parent's own origin lies just above the block, so an effect placed there instead would
    // show.
    EXPECT_TRUE(pixelIs(f, 80, 60, kBlack));
}

TEST_F(ParticleNodes, DataVersionTwoDrawsTheEffectThroughTheWorldMatrix) {
    AE::setDataVersion(2);
    std::unique_ptr<ISceneNode> root(new ISceneNode());
    ISceneNode* parent = new ISceneNode();
    parent->setPosition(V2(80, 60));
    parent->setScaleX(2.0f);
    parent->setScaleY(2.0f);
    root->addChild(parent, true);
    // There is no turn in this test: (0, 10) doubled is (0, 20), again the world point (80, 80).
    ParticleSceneNode* n = particle(parent, "block_fx", V2(0, 10));
    root->update(0.0f);
    root->update(0.05f);
    // The effect stays at its own origin and the matrix alone places it. If the position were set
    // as well, the offset would count twice.
    EXPECT_EQ(n->getEffect()->mPosition, V2(0, 0));
    testsupport::Image f = draw(*root);
    // Scaled by 2 about the world origin (80, 80): 64 pixels wide.
    EXPECT_TRUE(pixelIs(f, 80, 80, kWhite));
    // The doubled block runs from 48 to 112. This pixel and the one at 52 would be black at the
    // version 1 size, which spans 64 to 96.
    EXPECT_TRUE(pixelIs(f, 108, 108, kWhite));
    EXPECT_TRUE(pixelIs(f, 52, 52, kWhite));
    EXPECT_TRUE(pixelIs(f, 116, 80, kBlack));
    // The view transform is back after the node: a later frame without the node is empty.
    EXPECT_FALSE(sDevice->getTransform().hasMatrix);
}

TEST_F(ParticleNodes, AlphaFollowsTheNodeFromDataVersionOne) {
    // White reads 249 here, so half alpha gives 249 * 128 / 255, about 125.
    struct Case {
        int version;
        uint8_t alpha;
        int expected;  // grey level at the centre
    } cases[] = {
        {1, 255, 249},
        {1, 128, 125},
        {1, 1, 0},    // below 2: not drawn
        {0, 1, 249},  // version 0 ignores the node's alpha
    };
    for (const Case& c : cases) {
        // Set inside the loop and before the node is made, so creating, updating and drawing all
        // run under the same version.
        AE::setDataVersion(c.version);
        std::unique_ptr<ISceneNode> root(new ISceneNode());
        ParticleSceneNode* n = particle(root.get(), "block_fx", V2(40, 40));
        n->setColor(Color(255, 255, 255, c.alpha));
        root->update(0.0f);
        root->update(0.05f);
        testsupport::Image f = draw(*root);
        EXPECT_TRUE(pixelIs(f, 40, 40, Rgb{c.expected, c.expected, c.expected}, 4))
            << "version " << c.version << " alpha " << int(c.alpha);
    }
}

TEST_F(ParticleNodes, AStencilNodeIsClippedByItsMaskAncestor) {
    std::unique_ptr<ISceneNode> root(new ISceneNode());
    auto* mask = new AE::SpriteSceneNode();
    mask->loadSprite("particle_sprites", "particle_block");
    // Without its sprite the mask would have no shape, and the pixel checks below would say
    // nothing about clipping.
    ASSERT_TRUE(mask->hasSprite());
    mask->setUseStencil(1);
    mask->setPosition(V2(100, 20));  // covers (100, 20) .. (132, 52)
    root->addChild(mask, true);
    // A sprite is placed by its corner but the block by its centre. The two squares therefore
    // overlap only in (100, 20) to (116, 36), and that is all that may appear of this effect.
    ParticleSceneNode* clipped = particle(mask, "block_fx", V2(0, 0));  // (84, 4) .. (116, 36)
    clipped->setStencil(true);
    // Drawn after the masked branch, so it also shows that the clipping ends with that branch.
    particle(root.get(), "block_fx", V2(30, 60));  // not clipped
    root->update(0.0f);
    root->update(0.05f);
    testsupport::Image f = draw(*root);
    // Inside both squares. The two black probes after it lie inside the effect's square but left
    // of the mask and above it.
    EXPECT_TRUE(pixelIs(f, 108, 28, kWhite));
    EXPECT_TRUE(pixelIs(f, 90, 28, kBlack)) << "outside the mask";
    EXPECT_TRUE(pixelIs(f, 108, 10, kBlack)) << "outside the mask";
    // Inside the mask but past the effect's edge at 116, so white here could come only from the
    // mask's own sprite.
    EXPECT_TRUE(pixelIs(f, 120, 45, kBlack)) << "the mask itself is not drawn";
    EXPECT_TRUE(pixelIs(f, 30, 60, kWhite));
}
