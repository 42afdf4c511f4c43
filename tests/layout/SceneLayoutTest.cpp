// Layout markers on scene nodes: the rule commands as a table of cases, orientation, the marker
// choice, the subtree walk, malformed rules, the number readers, scene widgets and the demo scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConfigManager.h"
#include "EngineAllocators.h"
#include "FileSystem.h"
#include "GameStateManager.h"
#include "SceneLayout.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/markers/Marker.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"
#include "ui/UISceneNode.h"
#include "ui/UIWidget.h"

using AE::ISceneNode;
using V2 = TK::Vector2<float>;

namespace {

// A sentinel compared with ==, so no case may expect this number as a real result. Where it
// stands, the test expects the node's starting value instead.
constexpr float kNone = -12345.0f;  // "unchanged" in the table

// A node at (7, 9), scale (2, 3), rotation 11, with the given marker names, under a root.
struct Fixture {
    std::unique_ptr<ISceneNode> root = std::make_unique<ISceneNode>();
    ISceneNode* node = new ISceneNode();

    // The starting values differ from each other and from the usual defaults, so a rule that
    // resets a value it should keep, or writes one axis into the other, shows up in the checks.
    // Markers are added in the order given, which matters where several of them match the
    // orientation.
    explicit Fixture(const std::vector<std::string>& markers) {
        root->addChild(node, true);
        node->setName("node");
        node->setPosition(V2(7.0f, 9.0f));
        node->setScaleX(2.0f);
        node->setScaleY(3.0f);
        node->setRotation(11.0f);
        for (const std::string& name : markers)
            node->addMarker(new AE::Marker(name));
    }
};

// w and h are the full frame; cx and cy are the part hidden at each side of the x and y axis. Edge
// commands move inwards by that border, unless a '!' follows the edge letter.
LayoutFrame frame(bool portrait, float w, float h, float cx, float cy) {
    LayoutFrame f;
    f.portrait = portrait;
    f.size.set(w, h);
    f.border.set(cx, cy);
    return f;
}

struct Case {
    const char* marker;
    float x, y;            // expected position (kNone: unchanged)
    float sx, sy;          // expected scale (kNone: unchanged)
    float rotation;        // expected rotation (kNone: unchanged)
};

}  // namespace

// Landscape frame 1024 x 768 with a cropped border of (50, 20).
TEST(SceneLayout, RuleCommandsPlaceScaleAndTurnTheNode) {
    // In a position or rotation value the first '-' is only a separator and a second one is the
    // sign: "r--15" is -15 from the right edge, so 1024 + 15 - 50 = 989. Centred positions ignore
    // the border, also when the centre comes from naming both edges: "l-5r-6" gives 512 + 6 = 518.
    // The scale commands skip one character of whatever kind before their number, which is why
    // "sv_0.5" works as well as "sh-1.25".
    const Case cases[] = {
        {"#hor:l-30", 80, kNone, kNone, kNone, kNone},
        {"#hor:l!-30", 30, kNone, kNone, kNone, kNone},
        {"#hor:r-10", 1024 - 10 - 50, kNone, kNone, kNone, kNone},
        {"#hor:r!-10", 1014, kNone, kNone, kNone, kNone},
        {"#hor:r--15", 1024 + 15 - 50, kNone, kNone, kNone, kNone},
        {"#hor:ch-0", 512, kNone, kNone, kNone, kNone},
        {"#hor:ch--40", 472, kNone, kNone, kNone, kNone},
        {"#hor:t-25", kNone, 45, kNone, kNone, kNone},
        {"#hor:t!-25", kNone, 25, kNone, kNone, kNone},
        {"#hor:b-8", kNone, 768 - 8 - 20, kNone, kNone, kNone},
        {"#hor:b!-8", kNone, 760, kNone, kNone, kNone},
        {"#hor:cv--120", kNone, 384 - 120, kNone, kNone, kNone},
        {"#hor:l-40t-25", 90, 45, kNone, kNone, kNone},
        // Both edges of an axis are its centre; the later value counts.
        {"#hor:t-10b-20", kNone, 384 + 20, kNone, kNone, kNone},
        {"#hor:l-5r-6", 512 + 6, kNone, kNone, kNone, kNone},
        {"#hor:ch-3l-9", 512 + 9, kNone, kNone, kNone, kNone},
        {"#hor:cv-3b-9", kNone, 384 + 9, kNone, kNone, kNone},
        {"#hor:sh-1.25", kNone, kNone, 1.25f, kNone, kNone},
        {"#hor:sv_0.5", kNone, kNone, kNone, 0.5f, kNone},
        {"#hor:ch-0cv--120sh-0.8sv-0.8", 512, 264, 0.8f, 0.8f, kNone},
        {"#hor:a-90", kNone, kNone, kNone, kNone, 90},
        {"#hor:a--45l-0", 50, kNone, kNone, kNone, -45},
        // Without its leading '-' a number is 0 and its digits are skipped as unknown characters.
        {"#hor:l20", 50, kNone, kNone, kNone, kNone},
        {"#hor:l-", 50, kNone, kNone, kNone, kNone},
        {"#hor:l--", 50, kNone, kNone, kNone, kNone},
        {"#hor:l-1234567", 1234567 + 50, kNone, kNone, kNone, kNone},
        {"#hor:l--123456", -123456 + 50, kNone, kNone, kNone, kNone},
        // Unknown characters, and 'c' or 's' without 'h' or 'v', are skipped.
        {"#hor:xyz?l-5", 55, kNone, kNone, kNone, kNone},
        {"#hor:cxl-5", 55, kNone, kNone, kNone, kNone},
        {"#hor:sl-5", 55, kNone, kNone, kNone, kNone},
        {"#hor:c", kNone, kNone, kNone, kNone, kNone},
        // Exactly the prefix: nothing changes.
        {"#hor:", kNone, kNone, kNone, kNone, kNone},
        // Only the portrait rule: landscape leaves the node alone.
        {"#ver:l-30t-30sh-5", kNone, kNone, kNone, kNone, kNone},
        {"#HOR:l-30", kNone, kNone, kNone, kNone, kNone},
    };
    const LayoutFrame f = frame(false, 1024, 768, 50, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        // A new node for each case, since a rule changes only what it names and the results of the
        // case before would otherwise remain.
        Fixture fx({c.marker});
        layoutScene(fx.root.get(), f);
        EXPECT_FLOAT_EQ(fx.node->getPosition().x, c.x == kNone ? 7.0f : c.x);
        EXPECT_FLOAT_EQ(fx.node->getPosition().y, c.y == kNone ? 9.0f : c.y);
        EXPECT_FLOAT_EQ(fx.node->getScaleX(), c.sx == kNone ? 2.0f : c.sx);
        EXPECT_FLOAT_EQ(fx.node->getScaleY(), c.sy == kNone ? 3.0f : c.sy);
        EXPECT_FLOAT_EQ(fx.node->getRotation(), c.rotation == kNone ? 11.0f : c.rotation);
        EXPECT_TRUE(fx.node->isEnabled());
    }
}

// Positions are set in the parent's space: the root's offset of (5, 6) is not taken out, so a rule
// for (100, 40) ends at (105, 46) in the world.
TEST(SceneLayout, TheNewTransformIsInTheWorldMatrixAtOnce) {
    Fixture fx({"#hor:l-100t-40"});
    fx.root->setPosition(V2(5.0f, 6.0f));
    // Comes after the root's move and before the layout. Nothing updates the tree afterwards, so
    // the checks see the world matrix as layoutScene itself left it.
    fx.root->update(0.0f);
    layoutScene(fx.root.get(), frame(false, 800, 600, 0, 0));
    EXPECT_FLOAT_EQ(fx.node->getWorldPosition().x, 105.0f);
    EXPECT_FLOAT_EQ(fx.node->getWorldPosition().y, 46.0f);
}

// "show" is passed over as no rule. In landscape the first "#hor:" marker wins, giving 1000 - 10
// and 500 - 20, and the later "#hor:l-500" is never applied, nor merged with the first.
TEST(SceneLayout, OrientationChoosesTheRuleAndOnlyTheFirstMatchingMarkerCounts) {
    Fixture fx({"show", "#ver:l-10t-20", "#hor:r-10b-20", "#hor:l-500", "#ver:l-600"});
    layoutScene(fx.root.get(), frame(false, 1000, 500, 0, 0));
    EXPECT_FLOAT_EQ(fx.node->getPosition().x, 990.0f);
    EXPECT_FLOAT_EQ(fx.node->getPosition().y, 480.0f);

    // The same node is laid out again without a reset: the new position comes from the rule and
    // the frame alone, not from the previous layout.
    layoutScene(fx.root.get(), frame(true, 500, 1000, 0, 0));
    EXPECT_FLOAT_EQ(fx.node->getPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(fx.node->getPosition().y, 20.0f);
}

// Disabling a node does not stop the walk. Its descendants report themselves disabled through it,
// yet their own rules are applied, so they already stand in the right place when another
// orientation enables the node again.
TEST(SceneLayout, EnabledCommandSwitchesTheSubtreeAndEveryNodeFollowsItsOwnMarkers) {
    Fixture fx({"#hor:e-0", "#ver:e-1"});
    ISceneNode* child = new ISceneNode();
    ISceneNode* grandchild = new ISceneNode();
    fx.node->addChild(child, true);
    child->addChild(grandchild, true);
    grandchild->addMarker(new AE::Marker("#hor:l-3"));
    grandchild->addMarker(new AE::Marker("#ver:l-4"));

    layoutScene(fx.root.get(), frame(false, 100, 100, 0, 0));
    EXPECT_FALSE(fx.node->isEnabled());
    EXPECT_FALSE(child->isEnabled());
    EXPECT_FALSE(grandchild->isEnabled());
    EXPECT_FLOAT_EQ(grandchild->getPosition().x, 3.0f) << "children of a node are still laid out";
    EXPECT_FLOAT_EQ(fx.node->getPosition().x, 7.0f) << "a rule without an axis command keeps the position";

    layoutScene(fx.root.get(), frame(true, 100, 100, 0, 0));
    EXPECT_TRUE(fx.node->isEnabled());
    EXPECT_TRUE(grandchild->isEnabled());
    EXPECT_FLOAT_EQ(grandchild->getPosition().x, 4.0f);

    // Any non-zero value enables, 0 or an empty value disables; the rest of the rule still counts.
    const struct {
        // Unlike a position, this value is read as a plain integer, where '-' is the sign: "e-1"
        // is -1 and "e-7" is -7, both non-zero and so enabling. That is also why "e5" works
        // without a '-'. "e--0" reads as 0 and disables.
        const char* marker;
        bool enabled;
    } values[] = {{"#hor:e-1", true}, {"#hor:e5", true}, {"#hor:e0", false}, {"#hor:e", false},
                  {"#hor:e--0l-1", false}, {"#hor:e-7l-1", true}};
    for (const auto& v : values) {
        SCOPED_TRACE(v.marker);
        Fixture one({v.marker});
        layoutScene(one.root.get(), frame(false, 100, 100, 0, 0));
        EXPECT_EQ(one.node->isEnabled(), v.enabled);
    }
}

TEST(SceneLayout, MalformedRulesWarnAndLeaveTheNodeButNotItsChildren) {
    // One bad value drops the whole rule, including the commands before it: "l-10sh" does not even
    // move the node to x = 10. The limits differ by command. Position and rotation take at most 7
    // characters after the separator, the sign counted; scale and integer values take at most 31,
    // and an integer must also fit its type.
    const char* malformed[] = {
        "#hor:a-12345678",            // 8 digits
        "#hor:l--1234567",            // sign and 7 digits
        "#hor:t-99999999999999999999999999999999999999",
        "#hor:sh-12345678901234567890123456789012",  // 32 characters
        "#hor:e-99999999999",         // does not fit an integer
        "#hor:e-12345678901234567890123456789012",
        "#hor:l-10sh",                // the scale command ends before its separator
        "#hor:l-10sv",
    };
    for (const char* marker : malformed) {
        SCOPED_TRACE(marker);
        testsupport::LogScope log;
        Fixture fx({marker});
        // The child has a valid rule of its own, to show that a refused rule on the parent does
        // not end the walk.
        ISceneNode* child = new ISceneNode();
        child->addMarker(new AE::Marker("#hor:l-1t-2"));
        fx.node->addChild(child, true);
        layoutScene(fx.root.get(), frame(false, 100, 100, 0, 0));
        EXPECT_FLOAT_EQ(fx.node->getPosition().x, 7.0f);
        EXPECT_FLOAT_EQ(fx.node->getPosition().y, 9.0f);
        EXPECT_FLOAT_EQ(fx.node->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(fx.node->getRotation(), 11.0f);
        EXPECT_TRUE(fx.node->isEnabled());
        // The warning names the marker, so that the faulty rule can be found in the scene.
        EXPECT_TRUE(log.lines->has("WARNING:", marker));
        EXPECT_FLOAT_EQ(child->getPosition().x, 1.0f);
        EXPECT_FLOAT_EQ(child->getPosition().y, 2.0f);
    }
    // The longest numbers that fit are read.
    testsupport::LogScope log;
    // The scale has 31 digits, the most that is read. The 'e' after them is no exponent but the
    // enable command, followed by an integer that fits.
    Fixture fx({"#hor:sh-1234567890123456789012345678901e-1234567890"});
    layoutScene(fx.root.get(), frame(false, 100, 100, 0, 0));
    EXPECT_FLOAT_EQ(fx.node->getScaleX(), 1234567890123456789012345678901.0f);
    EXPECT_EQ(log.lines->count("WARNING:"), 0);
}

namespace {

// read is the number of characters consumed, which tells the rule parser where the next command
// starts. Reading nothing is not a refusal: for empty input the readers return 0 and still set the
// value to 0.
template <class T>
struct ReadCase {
    const char* text;
    size_t read;  // npos: refused, the value left as it was (99)
    T value;
};

template <class T, size_t N, class Reader>
void checkReads(const ReadCase<T> (&cases)[N], Reader reader) {
    for (const ReadCase<T>& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value that no accepted case produces, so an untouched value can be told from
        // one set to 0.
        T value = T(99);
        EXPECT_EQ(reader(c.text, value), c.read);
        EXPECT_EQ(value, c.value);
    }
}

constexpr size_t kRefused = std::string_view::npos;

}  // namespace

TEST(SceneLayout, NumberReaders) {
    // The reader consumes the whole run of digits and minus signs but takes the value from its
    // valid start: "-17-3" uses up 5 characters and gives -17, "--5" uses up 3 and gives 0. The
    // last two cases hold 31 and 32 characters, on either side of the length limit.
    const ReadCase<int> ints[] = {
        {"-0", 2, 0},   {"42x", 2, 42}, {"-17-3", 5, -17}, {"--5", 3, 0}, {"", 0, 0}, {"x", 0, 0},
        {"2147483647", 10, 2147483647}, {"2147483648", kRefused, 99},
        {"0000000000000000000000000000001", 31, 1}, {"00000000000000000000000000000001", kRefused, 99},
    };
    checkReads(ints, [](const char* t, int& v) { return parseInt(t, v); });
    // The same holds here with '.' added to the run: "1.2.3" is consumed entirely and gives 1.2,
    // while "-0.5sv" stops before the 's' of the next command.
    const ReadCase<float> floats[] = {
        {"1.25", 4, 1.25f}, {"-0.5sv", 4, -0.5f}, {".5", 2, 0.5f}, {"1.2.3", 5, 1.2f},
        {"-", 1, 0.0f},     {"", 0, 0.0f},         {"0.00000000000000000000000000001", 31, 1e-29f},
        {"0.000000000000000000000000000001", kRefused, 99.0f},
    };
    checkReads(floats, [](const char* t, float& v) { return parseFloat(t, v); });
    // The count includes the separator: "-40t" reads 3 characters and gives 40. "20" has no
    // separator, so nothing is read and the value is 0, which leaves the digits for the rule
    // parser to skip.
    const ReadCase<float> numbers[] = {
        {"-40t", 3, 40.0f}, {"--15", 4, -15.0f}, {"20", 0, 0.0f}, {"", 0, 0.0f}, {"-", 1, 0.0f},
        {"-1234567", 8, 1234567.0f}, {"-12345678", kRefused, 99.0f},
        {"--123456", 8, -123456.0f}, {"--1234567", kRefused, 99.0f},
    };
    checkReads(numbers, [](const char* t, float& v) { return parseLayoutNumber(t, v); });
}

namespace {

// The marker sits on the scene's root itself, so the walk has to apply the rule of the node it
// starts from, not only those of its children.
ISceneNode* markedScene(const char* marker) {
    ISceneNode* root = new ISceneNode();
    root->addMarker(new AE::Marker(marker));
    return root;
}

}  // namespace

// The inner scene hangs below a plain widget, so the walk must go on through widgets that have no
// scene. The empty scene widget has no node to lay out and must be passed over.
TEST(SceneLayout, SceneTreeLaysOutTheScenesOfEverySceneWidget) {
    testsupport::LogScope log;
    TK::UIWidget top("top", nullptr);
    auto* outer = new TK::UISceneNode("outer", markedScene("#hor:l-1"), nullptr, true);
    auto* plain = new TK::UIWidget("plain", nullptr);
    auto* inner = new TK::UISceneNode("inner", markedScene("#hor:l-2"), nullptr, true);
    auto* empty = new TK::UISceneNode("empty", nullptr, nullptr, false);
    top.addChild(outer);
    top.addChild(plain);
    plain->addChild(inner);
    plain->addChild(empty);

    layoutSceneTree(&top, frame(false, 100, 100, 0, 0));
    EXPECT_FLOAT_EQ(outer->getNode()->getPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(inner->getNode()->getPosition().x, 2.0f) << "below a widget that is no scene widget";

    // Null is accepted by both functions as nothing to do; these calls only have to return.
    layoutSceneTree(nullptr, frame(false, 100, 100, 0, 0));
    layoutScene(nullptr);
}

TEST(SceneLayout, TheFrameComesFromItsSource) {
    // Static, because the lambda below captures nothing and can still name a static local.
    static LayoutFrame sFrame;
    sFrame = frame(true, 300, 600, 10, 0);
    setLayoutFrameSource([] { return sFrame; });
    Fixture fx({"#hor:l-1", "#ver:r-20"});
    layoutScene(fx.root.get());
    // The frame is portrait, so the "#ver:" rule applies: 300 - 20 - 10 = 270.
    EXPECT_FLOAT_EQ(fx.node->getPosition().x, 270.0f);
    // The source is global and would stay in force for the tests that follow. Clearing it also
    // brings back the built-in frame checked below, landscape 1024 x 768.
    setLayoutFrameSource(nullptr);

    const LayoutFrame fallback = currentLayoutFrame();
    EXPECT_FALSE(fallback.portrait);
    EXPECT_FLOAT_EQ(fallback.size.x, 1024.0f);
    EXPECT_FLOAT_EQ(fallback.size.y, 768.0f);
}

// No source is set in this test; the frame has to come from the state manager. The position of
// 1700 for an offset of 26 means a frame 1726 wide, which is neither the platform's 1000 nor the
// fallback's 1024.
TEST(SceneLayout, TheGameStateManagerGivesTheFrame) {
    TK::ConfigManager::Platform platform;
    platform.name = "square";
    platform.resolution = TK::Point(1000, 1000);
    TK::ConfigManager config(platform);
    GameStateManager states;
    Fixture fx({"#hor:r-26", "#ver:b-26"});

    // 0 selects landscape and 1 portrait. The change must come before the layout, which reads the
    // frame at the moment it is called.
    states.onOrientationChanged(0);
    layoutScene(fx.root.get());
    EXPECT_FLOAT_EQ(fx.node->getPosition().x, 1700.0f);
    EXPECT_FLOAT_EQ(fx.node->getPosition().y, 9.0f);

    states.onOrientationChanged(1);
    layoutScene(fx.root.get());
    // The long side has moved to the height: 1726 - 26 again, now on the y axis.
    EXPECT_FLOAT_EQ(fx.node->getPosition().y, 1700.0f);
    const LayoutFrame f = currentLayoutFrame();
    EXPECT_TRUE(f.portrait);
    EXPECT_FLOAT_EQ(f.border.x, 0.0f) << "no window, no hidden border";
}

// The bundled demo scene, in landscape with a cropped window and in portrait.
TEST(SceneLayout, DemoSceneInBothOrientations) {
    testsupport::ContentDirectoryScope media(std::string(PELLORAN_SOURCE_DIR) + "/media/");
    testsupport::LogScope log;
    // The managers stand before the scene is loaded. Locals are destroyed in reverse order, so the
    // scene tree declared after them goes first, while the managers and allocators still exist.
    TK::EngineAllocators allocators;
    allocators.init();
    TK::FileSystem files;
    TK::ConfigManager config;
    files.loadFilesLocation();
    TK::TextureManager textures;
    TK::SpriteManager<TK::Sprite> sprites;
    std::unique_ptr<ISceneNode> root(AE::loadScene("layout_demo_xml"));
    ASSERT_NE(root, nullptr);
    // The found node is used unchecked, so pass only names that the demo scene contains.
    auto at = [&](const char* name) { return root->findNode(name)->getPosition(); };

    // Only the sides are cropped here: the close button gives up 40 at the right and lands at 914,
    // while its y of 30 has no border in it.
    layoutScene(root.get(), frame(false, 1024, 768, 40, 0));
    EXPECT_FLOAT_EQ(at("close").x, 1024 - 70 - 40);
    EXPECT_FLOAT_EQ(at("close").y, 30);
    EXPECT_FLOAT_EQ(at("score").x, 60);
    EXPECT_FLOAT_EQ(at("title").x, 512);
    EXPECT_FLOAT_EQ(root->findNode("title")->getScaleX(), 4);
    EXPECT_TRUE(root->findNode("hint")->isEnabled());
    EXPECT_FLOAT_EQ(at("hint").y, 700);
    EXPECT_FLOAT_EQ(at("bar").x, 0);
    EXPECT_FLOAT_EQ(at("bar").y, 740);

    // Now only the top and bottom are cropped: the close button moves down by 30 to 70, and its x
    // of 718 has no border in it.
    layoutScene(root.get(), frame(true, 768, 1024, 0, 30));
    EXPECT_FLOAT_EQ(at("close").x, 768 - 50);
    EXPECT_FLOAT_EQ(at("close").y, 40 + 30);
    EXPECT_FLOAT_EQ(at("score").y, 150);
    EXPECT_FLOAT_EQ(at("score_icon").x, 0) << "a node without markers keeps its place";
    EXPECT_FLOAT_EQ(at("title").x, 384);
    EXPECT_FLOAT_EQ(root->findNode("title")->getScaleY(), 1.5f);
    EXPECT_FALSE(root->findNode("hint")->isEnabled());
    EXPECT_FLOAT_EQ(at("bar").y, 1024 - 28);

    // Without a border the close button stands at 954 instead of the first pass's 914: each layout
    // starts from the markers and the frame, and nothing adds up over repeated turns.
    layoutScene(root.get(), frame(false, 1024, 768, 0, 0));
    EXPECT_TRUE(root->findNode("hint")->isEnabled()) << "turned back to landscape";
    EXPECT_FLOAT_EQ(at("close").x, 1024 - 70);
    // Covers all three layouts and the loading, so a malformed rule in the demo scene fails the
    // test even if its node is not checked above.
    EXPECT_EQ(log.lines->count("WARNING:") + log.lines->count("ERROR:"), 0);
}
