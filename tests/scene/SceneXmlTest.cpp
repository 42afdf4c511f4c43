// Scene documents read into node trees: the value readings and their defaults, key frames, the
// "Childs" rule, cameras, markers, and damaged documents.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include "FileSystem.h"
#include "LocalReader.h"
#include "animationeditor/MovieCamera.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/markers/Marker.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

using AE::ISceneNode;
using TK::Matrix3;
using V2 = TK::Vector2<float>;

namespace {

// Gtest builds the fixture anew for each test, so every test starts with its own log capture and
// content directory.
class SceneXml : public ::testing::Test {
protected:
    testsupport::LogScope log;
    testsupport::TempContent content{"scenexml"};

    // Writes the document as /s.xml below the content directory and loads it.
    std::unique_ptr<ISceneNode> load(const std::string& xml, const std::string& path = "/s.xml") {
        // A second load within a test replaces the document at the same path.
        content.write(path, xml);
        // The caller owns the returned tree. A document that cannot be loaded gives null, which
        // the unique_ptr carries on.
        return std::unique_ptr<ISceneNode>(AE::loadScene(path));
    }
    // A scene of one object given by its inner XML and attributes.
    std::unique_ptr<ISceneNode> object(const std::string& attributes, const std::string& inner) {
        return load("<Scene><Object " + attributes + ">" + inner + "</Object></Scene>");
    }
};

// The key argument counts the keys in sorted order. It is not a frame number.
float track(ISceneNode* n, const char* name, uint32_t key) { return n->getAnimation()->getValue<float>(name, key); }

}  // namespace

TEST_F(SceneXml, AnEmptySceneIsARootNamedAfterThePathAndListedUntilDeleted) {
    std::unique_ptr<ISceneNode> root = load("<Scene/>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "/s.xml");
    EXPECT_EQ(root->getResourceFile(), "/s.xml");
    EXPECT_EQ(root->getChildCount(), 0);
    EXPECT_TRUE(AE::isLoadedScene(root.get()));
    // Kept as an address to look up after the tree is gone. It must not be read through then.
    ISceneNode* raw = root.get();
    root.reset();
    EXPECT_FALSE(AE::isLoadedScene(raw));

    std::unique_ptr<ISceneNode> other = load("<Other><Object/></Other>");
    ASSERT_NE(other, nullptr) << "a document without Scene is a root without children";
    EXPECT_EQ(other->getChildCount(), 0);
}

TEST_F(SceneXml, AnEmptyNodeKeepsTheFormatsDefaults) {
    std::unique_ptr<ISceneNode> root = object("type=\"sprite\" name=\"n\"", "");
    ASSERT_EQ(root->getChildCount(), 1);
    ISceneNode* n = root->getChild(0);
    EXPECT_EQ(n->getType(), AE::SCENE_NODE_PLAIN) << "kind names are compared exactly";
    EXPECT_EQ(n->getName(), "n");
    // The values here differ from those of a node made in code, which is enabled, white and has
    // scale 1. An absent number or flag reads as 0, so a document has to state its scale, colour
    // and enabled state.
    EXPECT_FALSE(n->isEnabled());
    EXPECT_EQ(n->getScaleX(), 0.0f);
    EXPECT_EQ(n->getScaleY(), 0.0f);
    EXPECT_EQ(n->getColor().argb, 0u);
    EXPECT_EQ(n->getPosition(), V2(0, 0));
    EXPECT_EQ(n->getShear(), Matrix3());
    // The exception among the flags: parallax is on for a plain node unless the document turns it
    // off.
    EXPECT_TRUE(n->isParallaxEnabled());
}

// A number is read as far as it goes: "1,5" stops at the comma and gives 1, "2e1" gives 20, and
// "abc" gives 0. A nan becomes 0, and 1e300, too large for a float, must still end up finite.
TEST_F(SceneXml, ParameterReadings) {
    // The shear is read only when shear00 is present: shear01 alone leaves the identity, while
    // shear00 alone makes the other three entries 0 and not their identity values. A colour
    // channel is cut off, not rounded: 0.5 * 255 = 127.5 gives 0x7F.
    struct Case {
        const char* parameters;
        // Flags are matched without trimming, so " 1" with its leading space counts as off, while
        // "1", "true" and "Yes" count as on.
        bool (*check)(ISceneNode*);
    } cases[] = {
        {"ParallaxEnabled=\"0\"", [](ISceneNode* n) { return !n->isParallaxEnabled(); }},
        {"ParallaxEnabled=\"no\"", [](ISceneNode* n) { return !n->isParallaxEnabled(); }},
        {"ParallaxEnabled=\"Yes\"", [](ISceneNode* n) { return n->isParallaxEnabled(); }},
        {"Enable=\"true\"", [](ISceneNode* n) { return n->isEnabled(); }},
        {"Enable=\"1\"", [](ISceneNode* n) { return n->isEnabled(); }},
        {"Enable=\" 1\"", [](ISceneNode* n) { return !n->isEnabled(); }},
        {"X=\"1,5\"", [](ISceneNode* n) { return n->getPosition().x == 1.0f; }},
        {"X=\"2e1\"", [](ISceneNode* n) { return n->getPosition().x == 20.0f; }},
        {"X=\"abc\"", [](ISceneNode* n) { return n->getPosition().x == 0.0f; }},
        {"X=\"nan\" Y=\"1e300\"", [](ISceneNode* n) { return n->getPosition().x == 0.0f && std::isfinite(n->getPosition().y); }},
        {"shear01=\"0.5\"", [](ISceneNode* n) { return n->getShear() == Matrix3(); }},
        {"shear00=\"2\"", [](ISceneNode* n) { return n->getShear() == Matrix3(2, 0, 0, 0, 0, 0, 0, 0, 1); }},
        {"R=\"1\" G=\"0.5\" B=\"0\" A=\"1\"", [](ISceneNode* n) { return n->getColor().argb == 0xFFFF7F00u; }},
        {"angle=\"30\" scaleX=\"2\" scaleY=\"3\" Z=\"4\" PivotPointX=\"5\" PivotPointY=\"6\"",
         [](ISceneNode* n) {
             // Exact comparison is fine here, because small whole numbers have an exact float
             // form.
             return n->getRotation() == 30.0f && n->getScaleX() == 2.0f && n->getScaleY() == 3.0f &&
                    n->getPosZ() == 4.0f && n->getPivotPoint() == V2(5, 6);
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ISceneNode> root = object("", std::string("<Parameters ") + c.parameters + "/>");
        // A missing child would make the check read a node that is not there.
        ASSERT_EQ(root->getChildCount(), 1);
        EXPECT_TRUE(c.check(root->getChild(0))) << c.parameters;
    }
}

TEST_F(SceneXml, NumbersReadTheSameInACommaLocale) {
    // A null locale only asks for the current setting.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    // A locale that is not installed makes setlocale return null and change nothing, so after a
    // skip there is nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    std::unique_ptr<ISceneNode> root = object("", "<Parameters X=\"1.5\"/>");
    // The locale belongs to the whole process, so it is put back right after the load, before the
    // check and the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // A reader that obeyed the locale would stop at the point and give 1.
    EXPECT_EQ(root->getChild(0)->getPosition().x, 1.5f);
}

TEST_F(SceneXml, KeyFramesAreSortedAndTheFirstKeyWinsAtTheEnd) {
    std::unique_ptr<ISceneNode> root = object(
        "name=\"n\"",
        "<Parameters X=\"100\" scaleX=\"1\" scaleY=\"1\" Enable=\"1\"/>"
        "<frames loop=\"1\">"
        "<frame StartFrame=\"10\"><Attributes X=\"10\" bezierPosEnabled=\"1\" bezierX=\"3\" bezierCoeffY=\"0.25\""
        " scaleX=\"1\" scaleY=\"1\" A=\"1\" R=\"1\"/></frame>"
        "<frame StartFrame=\"5\"><Attributes X=\"5\" shear01=\"0.5\" scaleX=\"2\" scaleY=\"2\" A=\"0.5\"/></frame>"
        "<frame StartFrame=\"10\"><Attributes X=\"11\" scaleX=\"1\" scaleY=\"1\" A=\"1\"/></frame>"
        "<notframe StartFrame=\"1\"/>"
        "</frames>");
    ISceneNode* n = root->getChild(0);
    // The document lists 10, 5 and 10 again: the keys are sorted, the repeated frame adds none,
    // and the element that is not called frame is passed over although it has a StartFrame.
    EXPECT_EQ(n->getKeyFrames(), (std::vector<uint32_t>{5, 10}));
    EXPECT_TRUE(n->isLooped());
    // Index 1 is frame 10, since frame 5 sorts before it.
    EXPECT_EQ(track(n, "posX", 1), 11.0f) << "a repeated frame overwrites the key";
    EXPECT_EQ(track(n, "posX", 0), 5.0f);
    // The first key is frame 5, although it comes second in the document, so neither X = 100 from
    // the parameters nor X = 10 from the first frame element survives.
    EXPECT_EQ(n->getPosition().x, 5.0f) << "the first key's values replace the parameters";
    EXPECT_EQ(n->getScaleX(), 2.0f);
    // 0.5 * 255 is cut to 127, and (127 * 255) >> 8 = 126.
    EXPECT_EQ(n->getColor().getAlpha(), 126) << "key alpha 127, blended at t = 0 as (127 * 255) >> 8";
    EXPECT_EQ(track(n, "shear01", 0), 0.0f) << "a key without shear00 gets the identity";
    // The repeated frame 10 has no curve attributes: they read 0 (not a new key's 0.5).
    EXPECT_EQ(n->getAnimation()->getBezierEnabled("posX", 1), 0);
    // The first frame 10 had set this to 0.25. The repeat clears it, so it replaces the whole key
    // and does not merge with it.
    EXPECT_EQ(n->getAnimation()->getBezierCoeff("posY", 1), 0.0f);
    // Frame 5 was never repeated, and its absent curve attributes read 0 as well.
    EXPECT_EQ(n->getAnimation()->getBezierCoeff("rotation", 0), 0.0f);
}

TEST_F(SceneXml, CurveAttributesOfAKey) {
    std::unique_ptr<ISceneNode> root = object(
        "", "<frames><frame StartFrame=\"0\"><Attributes bezierPosEnabled=\"1\" bezierX=\"3\" bezierCoeffY=\"0.25\""
            " bezierScaleEnabled=\"1\" bezierCoeffScaleX=\"0.75\" bezierAngleEnabled=\"1\" bezierAngle=\"9\"/></frame></frames>");
    AE::SceneNodeAnimation* a = root->getChild(0)->getAnimation();
    // One position flag switches the curve for both axes, as the next check shows, while the
    // values and coefficients are given for each axis. Scale works the same way: its flag also
    // enables scaleY, which has no attribute of its own here.
    EXPECT_EQ(a->getBezierEnabled("posX", 0), 1);
    EXPECT_EQ(a->getBezierEnabled("posY", 0), 1);
    EXPECT_EQ(a->getBezier("posX", 0), 3.0f);
    EXPECT_EQ(a->getBezierCoeff("posY", 0), 0.25f);
    EXPECT_EQ(a->getBezierEnabled("scaleY", 0), 1);
    EXPECT_EQ(a->getBezierCoeff("scaleX", 0), 0.75f);
    EXPECT_EQ(a->getBezier("rotation", 0), 9.0f);
}

TEST_F(SceneXml, ChildsReadsTheFirstObjectAndEverySiblingAfterIt) {
    std::unique_ptr<ISceneNode> root = object(
        "name=\"parent\"",
        "<Childs><Before name=\"skipped\"/><Object name=\"a\"/><Other type=\"MovieCamera\" name=\"cam\"/></Childs>");
    ISceneNode* parent = root->getChild(0);
    // Reading starts at the first Object, so the element before it is dropped. From there on the
    // tag name no longer matters: Other becomes a child too, and its type attribute makes it a
    // camera.
    ASSERT_EQ(parent->getChildCount(), 2);
    EXPECT_EQ(parent->getChild(0)->getName(), "a");
    EXPECT_EQ(parent->getChild(1)->getName(), "cam");
    EXPECT_EQ(parent->getChild(1)->getType(), AE::SCENE_NODE_CAMERA);
}

TEST_F(SceneXml, CameraParameters) {
    std::unique_ptr<ISceneNode> root = load(
        "<Scene>"
        "<Object type=\"MovieCamera\" name=\"a\"><Parameters PivotPointY=\"5\" parallaxEnable=\"1\"/></Object>"
        "<Object type=\"MovieCamera\" name=\"b\"><Parameters PivotPoint.y=\"5\" parallaxCoef=\"0.5\"/>"
        "<frames><frame StartFrame=\"0\"><Attributes X=\"10\" scaleX=\"1\" scaleY=\"1\"/></frame>"
        "<frame StartFrame=\"24\"><Attributes X=\"20\" scaleX=\"1\" scaleY=\"1\"/></frame></frames>"
        "<Activationframes><Attribute startFrame=\"24\"/><Attribute startFrame=\"12\"/>"
        "<Attribute startFrame=\"0\"/></Activationframes></Object>"
        "<Object type=\"MovieCamera\" name=\"c\"><Parameters PivotPoint.y=\"5\"/></Object>"
        "</Scene>");
    // The cast gives null if the loader built a plain node, and the assertions below then stop the
    // test before it is used.
    auto* a = dynamic_cast<AE::MovieCamera*>(root->getChild(0));
    auto* b = dynamic_cast<AE::MovieCamera*>(root->getChild(1));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The attribute is spelled PivotPointY here, the form that plain nodes read, and a camera
    // passes over it.
    EXPECT_EQ(a->getPivotPoint().y, 0.0f) << "cameras read PivotPoint.y";
    EXPECT_TRUE(a->isParallaxEnabled()) << "parallaxEnable stands in for ParallaxEnabled";
    // An absent coefficient stays 0 in the node. Rendering has to cope with that value, which the
    // pixel tests cover.
    EXPECT_EQ(a->getParallaxCoef(), 0.0f);
    EXPECT_EQ(root->getChild(2)->getPivotPoint().y, 5.0f);
    // Camera b has neither spelling of the flag and reads as off, whereas a plain node without the
    // attribute has parallax on.
    EXPECT_FALSE(b->isParallaxEnabled());
    EXPECT_EQ(b->getParallaxCoef(), 0.5f);
    // The document gives 24, 12 and 0. The list comes out sorted, and only the frames that b has
    // keys for, 0 and 24, are kept.
    EXPECT_EQ(b->getActivationFrames(), (std::vector<int32_t>{0, 24})) << "12 is no key frame";
    // The parameters give no X, so the value comes from the first key.
    EXPECT_EQ(b->getPosition().x, 10.0f);
}

TEST_F(SceneXml, MarkersAreReadAfterTheChildrenOfTheirNode) {
    // The segments name nodes inside the same panel, so they can only be resolved once its
    // children exist. The last marker belongs to the scene itself and reaches down two levels.
    std::unique_ptr<ISceneNode> root = load(
        "<Scene>"
        "<Object name=\"panel\"><Childs><Object name=\"button\"/><Object name=\"label\"/></Childs>"
        "<markers><m><name>show</name><playList>"
        "<s path=\"panel/button\" name=\"label\" from=\"0\" to=\"24\" recursive=\"1\"/>"
        "<s name=\"panel\" from=\"10\"/>"
        "<s name=\"label\" from=\"3\" to=\"3\" looped=\"yes\"/>"
        "<s name=\"button\" from=\"5\" to=\"6\"/>"
        "</playList></m>"
        "<m name=\"attribute\"/>"
        "</markers></Object>"
        "<markers><m><name>all</name><playList><s path=\"/s.xml/panel/label\" from=\"1\" to=\"2\"/></playList></m></markers>"
        "</Scene>");
    ISceneNode* panel = root->findNode("panel");
    ASSERT_EQ(panel->getMarkerCount(), 2);
    AE::Marker* show = panel->getMarkerAt(0);
    EXPECT_EQ(show->getName(), "show");
    // Four segments are given, but a node may appear only once in a marker. The first one for
    // button is kept, so the indexes below are button, panel, label.
    ASSERT_EQ(show->getSegmentCount(), 3) << "the second segment for button is dropped";
    // The first segment has a path to button and the name of label, so the result tells which of
    // the two was used.
    EXPECT_EQ(show->getSegment(0).node, root->findNode("button")) << "path wins over name";
    EXPECT_TRUE(show->getSegment(0).recursive);
    EXPECT_EQ(show->getSegment(1).node, panel) << "the owner itself by name";
    EXPECT_EQ(show->getSegment(1).to, 0) << "a missing to reads 0";
    EXPECT_TRUE(show->getSegment(2).looped);
    EXPECT_EQ(panel->getMarkerAt(1)->getName(), "") << "the name is element text, not an attribute";
    ASSERT_EQ(root->getMarkerCount(), 1);
    ASSERT_EQ(root->getMarkerAt(0)->getSegmentCount(), 1);
    // The root is named after its document, so its paths begin with "/s.xml", just as those of the
    // panel's markers begin with "panel".
    EXPECT_EQ(root->getMarkerAt(0)->getSegment(0).node, root->findNode("label")) << "root paths start with the path";
}

TEST_F(SceneXml, AListedResourceIsReadThroughTheFileSystem) {
    // Starts without readers, so the one added below is the only way to a file. It is not passed
    // to loadScene, so reader and listing have to be in place before the call.
    TK::FileSystem files{TK::FileSystem::NoReaders{}};
    files.addReader(new TK::LocalReader());
    content.write("/scenes/listed.xml", "<Scene><Object name=\"listed\"/></Scene>");
    // Ties the resource name to its location. The root is then named after the resource name and
    // not after the file.
    files.setFileLocation("listed_xml", "/scenes/listed.xml", "default");
    std::unique_ptr<ISceneNode> root(AE::loadScene("listed_xml"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "listed_xml");
    EXPECT_NE(root->findNode("listed"), nullptr);
}

// Only a document that cannot be parsed gives null. Any other damage is logged and costs at most
// the object concerned: the particle object without an effect is dropped together with its child,
// while the node with the negative key frame stays.
TEST_F(SceneXml, DamagedDocumentsGiveAnErrorAndNoCrash) {
    struct Case {
        const char* name;
        std::string xml;
        bool loads;
        // Null means that no particular message is asked for, only that the load survives.
        const char* error;
        int children;
    } cases[] = {
        {"not well-formed", "<Scene><Object></Scene>", false, "not well-formed", 0},
        {"empty file", "", false, "not well-formed", 0},
        {"negative key frame", "<Scene><Object><frames><frame StartFrame=\"-3\"/></frames></Object></Scene>", true,
         "key frame -3", 1},
        {"marker naming a missing node",
         "<Scene><markers><m><name>x</name><playList><s name=\"ghost\" from=\"0\" to=\"1\"/></playList></m></markers></Scene>",
         true, "no node 'ghost'", 0},
        {"particle object without an effect", "<Scene><Object type=\"ParticleFX\" name=\"t\"><Childs><Object/></Childs></Object></Scene>",
         true, "particle object 't' names no effect file", 0},
        {"text naming a font that is not listed",
         "<Scene><Object type=\"Text\" name=\"t\" filename=\"no_such_font\"><Parameters Text=\"hi\"/></Object></Scene>",
         true, "text 't' names font 'no_such_font'", 1},
        {"text with a preset that cannot be read",
         "<Scene><Object type=\"Text\" name=\"t\"><Parameters Preset=\"Ghost\" UsePreset=\"1\"/></Object></Scene>",
         true, "preset 'Ghost'", 1},
        {"huge activation and frame numbers",
         "<Scene><Object type=\"MovieCamera\"><frames><frame StartFrame=\"99999999999\"/></frames>"
         "<Activationframes><Attribute startFrame=\"-1\"/></Activationframes></Object></Scene>",
         true, nullptr, 1},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a message of an earlier one cannot satisfy the check.
        log.lines->clear();
        std::unique_ptr<ISceneNode> root = load(c.xml);
        EXPECT_EQ(root != nullptr, c.loads) << c.name;
        if (c.error) {
            EXPECT_TRUE(log.lines->has("ERROR:", c.error)) << c.name;
        }
        // The cases that do not load have no tree to count.
        if (root) {
            EXPECT_EQ(root->getChildCount(), c.children) << c.name;
        }
    }
    log.lines->clear();
    EXPECT_EQ(AE::loadScene("/missing.xml"), nullptr);
    // A path that climbs out of the content directory is refused before any reading, with its own
    // message.
    EXPECT_EQ(AE::loadScene("../outside.xml"), nullptr);
    EXPECT_TRUE(log.lines->has("ERROR:", "outside the content directory"));
}
