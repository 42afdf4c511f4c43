// Description loading (Lua tables and XML nodes) for the keys that need no texture, the mesh
// keys and the fatal texts. Textured descriptions are covered by the pixel tests.
#include <gtest/gtest.h>

#include "FastSprite.h"
#include "LuaScript2.h"
#include "RenderData.h"
#include "Sprite.h"
#include "SpriteAnimation.h"
#include "SpriteManager.h"
#include "SpriteTestSupport.h"
#include "XmlDataReader.h"

using TK::Color;
using TK::Rect;
using TK::Sprite;
using V2 = TK::Vector2<float>;

namespace {

// Gives each test a new content environment, in which the two names below stand for the fixture
// files. Sprites and readers ask for these names and not for paths, so the environment has to
// exist before a test loads anything.
class SpriteDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<spritestest::ContentEnvironment>(std::string(TEST_FIXTURE_DIR) + "/");
        env->map("descriptions", "descriptions.lua");
        env->map("descriptions_sxml", "descriptions.xml");
    }
    void TearDown() override { env.reset(); }

    // A sprite loaded from the named table of the fixture script.
    std::unique_ptr<Sprite> fromLua(const char* table) {
        // loadFromScript ends the process when the script or table is missing, so there is no
        // result to check. The fatal tests at the end rely on this helper for that reason.
        auto s = std::make_unique<Sprite>();
        s->loadFromScript("descriptions", "default", table);
        return s;
    }
    // These are EXPECT and not ASSERT checks because ASSERT returns without a value, which does
    // not compile in a function that returns a sprite. The node must be open before loadFromXml,
    // which reads from the reader's current position.
    std::unique_ptr<Sprite> fromXml(const char* node) {
        TK::XmlDataReader reader;
        EXPECT_TRUE(reader.load("descriptions_sxml", "default"));
        EXPECT_TRUE(reader.openNode(node)) << node;
        auto s = std::make_unique<Sprite>();
        s->loadFromXml(reader);
        return s;
    }

    std::unique_ptr<spritestest::ContentEnvironment> env;
};

// The rectangle a sprite reports when its description gives none. It does not mean that clipping
// is on: isClipEnabled is still false in that case.
const Rect kDefaultClip(0, 0, 1024, 768);
const uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

// All three tables must give the same defaults apart from the size. For "sized" the rotation
// centre follows from the size, 40 x 20 giving (20, 10). Without a mesh key the grid is one cell,
// so vertex (1, 1) is the far corner and its position equals the size.
TEST_F(SpriteDescriptionTest, MissingKeysTakeTheirDefaults) {
    for (const char* table : {"empty", "sized", "wrong_forms"}) {
        SCOPED_TRACE(table);
        auto s = fromLua(table);
        const bool sized = std::string(table) == "sized";
        EXPECT_EQ(s->getPosition(), V2(0, 0));
        EXPECT_FALSE(s->isMirrorH());
        EXPECT_FALSE(s->isMirrorV());
        EXPECT_EQ(s->getAngle(), 0.0f);
        EXPECT_EQ(s->getBlendMode(), 0);
        EXPECT_EQ(s->getQuad()->getPairedTextures(), 0);
        EXPECT_EQ(s->getTextureCount(), 0u);
        EXPECT_EQ(s->getFrameCount(), 0u);
        EXPECT_EQ(s->getSize(), sized ? V2(40, 20) : V2(0, 0));
        EXPECT_EQ(s->getRotationCenter(), sized ? V2(20, 10) : V2(0, 0));
        EXPECT_EQ(s->getClipRect(), kDefaultClip);
        EXPECT_EQ(s->getVertexColor(1, 1).argb, kWhite);
        EXPECT_EQ(s->getSizeX(), 1u);
        EXPECT_EQ(s->getSizeY(), 1u);
        EXPECT_FALSE(s->hasCustomMesh());
        EXPECT_EQ(s->getTexelScale(), V2(0, 0));
        EXPECT_EQ(s->getScale(), V2(1, 1));
        EXPECT_FALSE(s->isClipEnabled());
        EXPECT_EQ(s->getMeshPosition(1, 1), s->getSize());
    }
}

TEST_F(SpriteDescriptionTest, EveryPlainKeyFromLuaAndXml) {
    auto lua = fromLua("placed");
    EXPECT_EQ(lua->getPosition(), V2(12, 34));
    EXPECT_TRUE(lua->isMirrorH());
    EXPECT_TRUE(lua->isMirrorV());
    EXPECT_EQ(lua->getAngle(), 30.0f);
    EXPECT_EQ(lua->getBlendMode(), 1);
    EXPECT_EQ(lua->getQuad()->getPairedTextures(), 3);
    // The quad and the mesh keep separate settings: the blend mode reaches both, the paired
    // textures value just the quad.
    EXPECT_EQ(lua->getMesh()->getPairedTextures(), 0);  // not copied into the mesh
    EXPECT_EQ(lua->getMesh()->getBlendMode(), 1);
    EXPECT_EQ(lua->getSize(), V2(64, 32));
    EXPECT_EQ(lua->getRotationCenter(), V2(5, 6));
    EXPECT_EQ(lua->getClipRect(), Rect(1, 2, 300, 400));
    // The description gives one colour for the whole sprite, so reading any single corner is
    // enough; the XML half reads a different one.
    EXPECT_EQ(lua->getVertexColor(0, 1).argb, Color(10, 20, 30, 40).argb);

    // The XML twin: rectangle attributes are v1 left, v0 top, v3 right, v2 bottom; a colour
    // without "a" is transparent.
    auto xml = fromXml("placed");
    EXPECT_EQ(xml->getPosition(), V2(12, 34));
    EXPECT_TRUE(xml->isMirrorH());
    EXPECT_FALSE(xml->isMirrorV());
    EXPECT_EQ(xml->getAngle(), 30.0f);
    EXPECT_EQ(xml->getBlendMode(), 2);
    EXPECT_EQ(xml->getQuad()->getPairedTextures(), 3);
    EXPECT_EQ(xml->getSize(), V2(64, 32));
    EXPECT_EQ(xml->getRotationCenter(), V2(5, 6));
    EXPECT_EQ(xml->getClipRect(), Rect(1, 2, 300, 400));
    EXPECT_EQ(xml->getVertexColor(1, 0).argb, Color(10, 20, 30, 0).argb);

    auto empty = fromXml("empty");
    EXPECT_EQ(empty->getClipRect(), kDefaultClip);
    EXPECT_EQ(empty->getVertexColor(0, 0).argb, kWhite);
}

TEST_F(SpriteDescriptionTest, BlendModeNamesAndLuaBooleans) {
    const std::pair<const char*, int> cases[] = {
        {"blend_add", 2}, {"blend_Add", 0}, {"blend_alpha", 0}, {"placed", 1}, {"empty", 0}};
    // Each table is loaded into a new sprite, so a mode from an earlier case cannot carry over and
    // hide a name that was not recognised.
    for (const auto& [table, mode] : cases)
        EXPECT_EQ(fromLua(table)->getBlendMode(), mode) << table;
    auto s = fromLua("lua_true");  // a Lua true is not a number: false
    EXPECT_FALSE(s->isMirrorH());
    EXPECT_FALSE(s->isMirrorV());
}

TEST_F(SpriteDescriptionTest, MeshGridAndVertexEntries) {
    auto plain = fromLua("mesh_plain");
    EXPECT_TRUE(plain->hasCustomMesh());
    EXPECT_EQ(plain->getSizeX(), 2u);
    EXPECT_EQ(plain->getSizeY(), 1u);
    // A grid of 2 x 1 cells has one more vertex than cells in each direction: (2 + 1) * (1 + 1) =
    // 6. The vertices are spread evenly over the 100 x 50 size, which puts column 1 at x = 50.
    EXPECT_EQ(plain->getMesh()->getVertexBuffer()->getCount(), 6u);
    EXPECT_EQ(plain->getMeshPosition(1, 0), V2(50, 0));
    EXPECT_EQ(plain->getMeshPosition(2, 1), V2(100, 50));
    EXPECT_EQ(plain->getVertexColor(1, 1).argb, kWhite);

    // Vertex entries are applied in order on top of the even grid. An entry replaces both position
    // and colour, so a missing part becomes zero and does not keep the grid value. The index is x
    // + y * 3 for this width, so x = 3, y = 0 is index 3, the start of the second row.
    auto lua = fromLua("mesh_vertices");
    EXPECT_EQ(lua->getMeshPosition(1, 0), V2(51, -6));  // the later entry wins
    EXPECT_EQ(lua->getVertexColor(1, 0).argb, Color(0, 0, 255, 255).argb);
    EXPECT_EQ(lua->getMeshPosition(2, 1), V2(0, 0));    // entry without Pos
    EXPECT_EQ(lua->getVertexColor(2, 1).argb, 0u);      // entry without Color: transparent black
    EXPECT_EQ(lua->getMeshPosition(0, 1), V2(7, 8));    // x = 3, y = 0 is vertex (0, 1)
    EXPECT_EQ(lua->getVertexColor(0, 1).argb, Color(0, 255, 0, 255).argb);
    EXPECT_EQ(lua->getMeshPosition(0, 0), V2(0, 0));
    EXPECT_EQ(lua->getVertexColor(0, 0).argb, kWhite);
    EXPECT_EQ(lua->getMeshPosition(2, 0), V2(100, 0));  // untouched grid vertex

    // XML entries are numbered and reading stops at the first number that is absent, so vertex (0,
    // 0) keeps its grid position and white colour.
    auto xml = fromXml("mesh_vertices");
    EXPECT_EQ(xml->getMeshPosition(1, 0), V2(50, -5));
    EXPECT_EQ(xml->getVertexColor(1, 0).argb, Color(255, 0, 0, 255).argb);
    EXPECT_EQ(xml->getMeshPosition(2, 1), V2(0, 0));
    EXPECT_EQ(xml->getMeshPosition(0, 1), V2(7, 8));
    EXPECT_EQ(xml->getMeshPosition(0, 0), V2(0, 0));  // "v4" after the gap is not read
    EXPECT_EQ(xml->getVertexColor(0, 0).argb, kWhite);
}

TEST_F(SpriteDescriptionTest, CustomMeshBindsPerVertexTracks) {
    auto s = fromLua("animated_mesh");
    TK::SpriteAnimation anim;
    // Binding has to come before loading, because it creates the tracks that the frames fill. A 1
    // x 1 grid has four vertices numbered row by row, so the names run from 0 to 3 and "p3", "c3"
    // and "uv3" drive vertex (1, 1).
    s->bindAnimation(anim);
    // The animation takes the table before the package, while Sprite and FastSprite take the
    // package before the table. All are strings, so a swap compiles and shows up as a failed load.
    ASSERT_TRUE(anim.loadFromScript("descriptions", "animated_mesh", "default"));
    for (const char* name : {"p0", "c0", "uv0", "p3", "c3", "uv3"})
        EXPECT_NE(anim.findTrack(name), nullptr) << name;
    anim.update(0.5f);
    EXPECT_EQ(s->getMeshPosition(1, 1), V2(30, 25));
    EXPECT_EQ(s->getVertexUV(1, 1), V2(4, 2));
    EXPECT_EQ(s->getVertexColor(1, 1).getRed(), 126);
    EXPECT_EQ(s->getMeshPosition(0, 0), V2(0, 0));  // p0 absent from the frames: left alone
}

// Reads the same "placed" table as the Lua half of the plain key test, so a change to that table
// must be followed in both. There is one colour for the whole sprite in place of colours per
// vertex.
TEST_F(SpriteDescriptionTest, FastSpriteReadsTheSameKeysWithoutMesh) {
    TK::FastSprite f;
    f.loadFromScript("descriptions", "default", "placed");
    EXPECT_EQ(f.getPosition(), V2(12, 34));
    EXPECT_TRUE(f.isMirrorH());
    EXPECT_EQ(f.getAngle(), 30.0f);
    EXPECT_EQ(f.getBlendMode(), 1);
    EXPECT_EQ(f.getSize(), V2(64, 32));
    EXPECT_EQ(f.getRotationCenter(), V2(5, 6));
    EXPECT_EQ(f.getClipRect(), Rect(1, 2, 300, 400));
    EXPECT_EQ(f.getColor().argb, Color(10, 20, 30, 40).argb);
    EXPECT_EQ(f.getFrameCount(), 0u);
}

// tryLoadFromScript returns true when loading failed and false when it succeeded, the reverse of
// what load returns elsewhere in these tests.
TEST_F(SpriteDescriptionTest, TryLoadReportsMissingScriptOrTable) {
    Sprite s;
    EXPECT_TRUE(s.tryLoadFromScript("no_such_script", "default", "empty"));
    Sprite t;
    EXPECT_TRUE(t.tryLoadFromScript("descriptions", "default", "no_such_table"));
    Sprite u;
    EXPECT_FALSE(u.tryLoadFromScript("descriptions", "default", "sized"));
    EXPECT_EQ(u.getSize(), V2(40, 20));

    TK::SpriteManager<Sprite> manager;
    // A failed creation returns null and must not leave a half-made sprite in the manager, so the
    // count stays 0. As in the animation loader, the table comes before the package here.
    EXPECT_EQ(manager.tryCreateSpriteFromScript("descriptions", "no_such_table", "default"), nullptr);
    EXPECT_EQ(manager.getSpriteCount(), 0u);
    Sprite* made = manager.tryCreateSpriteFromScript("descriptions", "sized", "default");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(manager.getSpriteCount(), 1u);
}

TEST_F(SpriteDescriptionTest, FatalTexts) {
    struct Case {
        const char* table;
        const char* text;
    };
    // The four mesh size cases cover both limits: zero, missing and negative sizes are refused
    // with the same text as one that is too large. A vertex index is checked separately, against
    // the grid already created.
    const Case cases[] = {
        {"mesh_zero", "Bad mesh size specified"},     {"mesh_missing", "Bad mesh size specified"},
        {"mesh_negative", "Bad mesh size specified"}, {"mesh_huge", "Bad mesh size specified"},
        {"mesh_bad_vertex", "Bad index specified"},   {"mesh_negative_vertex", "Bad index specified"},
    };
    // Each load ends its own child process with code 255, so the loop can go on to the next table.
    for (const Case& c : cases)
        EXPECT_EXIT(fromLua(c.table), ::testing::ExitedWithCode(255), c.text) << c.table;
    EXPECT_EXIT(fromXml("mesh_zero"), ::testing::ExitedWithCode(255), "Bad mesh size specified");
    EXPECT_EXIT(fromXml("mesh_bad_vertex"), ::testing::ExitedWithCode(255), "Bad index specified");
    EXPECT_EXIT(fromLua("no_such_table"), ::testing::ExitedWithCode(255),
                "Failed to open table 'no_such_table' in script 'descriptions' from package 'default' ");
    EXPECT_EXIT(
        {
            Sprite s;
            s.loadFromScript("missing_script", "default", "empty");
        },
        ::testing::ExitedWithCode(255), "Failed to load script 'missing_script' from package 'default' ");
    // The text is matched against part of the error output, so it may stop before the package
    // name. The sprite is created inside the block and so exists just in the child process.
    EXPECT_EXIT(
        {
            TK::FastSprite f;
            f.loadFromScript("descriptions", "default", "nothing");
        },
        ::testing::ExitedWithCode(255), "Failed to open table 'nothing' in script 'descriptions'");
}
