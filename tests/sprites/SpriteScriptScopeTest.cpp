// The sprite script scope: inside it, sprite loaders read each description script from one parse
// (a file rewritten during the scope is not read again); outside it, and on other threads, every
// load reads the file anew.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "LuaScript2.h"
#include "Sprite.h"
#include "SpriteAnimation.h"
#include "SpriteScriptScope.h"
#include "SpriteTestSupport.h"
#include "support/TempContent.h"

using TK::Sprite;
using TK::SpriteScriptScope;
using V2 = TK::Vector2<float>;

namespace {

class SpriteScriptScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<spritestest::ContentEnvironment>(content.media().string() + "/");
        env->map("looks", "/looks.lua");
        writeLooks(10);
    }
    void TearDown() override { env.reset(); }

    // Two sprite tables of the given width and an animation of two frames of that duration.
    void writeLooks(int width) {
        const std::string w = std::to_string(width);
        content.write("/looks.lua", "a = { Size = {" + w + ", 4} }\nb = { Size = {" + w +
                                        ", 8}, Animation = { Frames = { {duration = " + w +
                                        "}, {duration = 1} } } }\n");
    }
    static V2 sizeOf(const char* table) {
        Sprite sprite;
        sprite.loadFromScript("looks", "default", table);
        return sprite.getSize();
    }

    testsupport::TempContent content{"sprite_scope"};
    std::unique_ptr<spritestest::ContentEnvironment> env;
};

}  // namespace

TEST_F(SpriteScriptScopeTest, InsideAScopeEveryLoaderReadsTheScriptOnce) {
    {
        SpriteScriptScope scope;
        EXPECT_EQ(sizeOf("a"), V2(10, 4));
        writeLooks(20);
        // Every loader of the scope reads the first parse: plain, fallible, fast and animation.
        EXPECT_EQ(sizeOf("b"), V2(10, 8));
        Sprite tried;
        EXPECT_FALSE(tried.tryLoadFromScript("looks", "default", "a"));
        EXPECT_EQ(tried.getSize(), V2(10, 4));
        TK::SpriteAnimation animation;
        ASSERT_TRUE(animation.loadFromScript("looks", "b", "default"));
        EXPECT_FLOAT_EQ(animation.getTotalDuration(), 11.0f);
        {
            SpriteScriptScope inner;  // a nested scope shares the outer one's scripts
            EXPECT_EQ(sizeOf("a"), V2(10, 4));
        }
        EXPECT_EQ(sizeOf("a"), V2(10, 4));
    }
    // The scope's scripts went with it.
    EXPECT_FALSE(SpriteScriptScope::isOpen());
    EXPECT_EQ(sizeOf("a"), V2(20, 4));
}

TEST_F(SpriteScriptScopeTest, EachUserStartsAtTheGlobalsWhateverThePreviousOneLeftOpen) {
    SpriteScriptScope scope;
    TK::LuaScript2* script = SpriteScriptScope::find("looks", "default");
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->openTable("b"));
    ASSERT_TRUE(script->openTable("Animation"));  // left open, as a reader stopped half way would
    TK::LuaScript2* again = SpriteScriptScope::find("looks", "default");
    EXPECT_EQ(again, script);
    EXPECT_EQ(again->getDepth(), 0);
    EXPECT_EQ(sizeOf("a"), V2(10, 4));
    Sprite missing;
    EXPECT_TRUE(missing.tryLoadFromScript("looks", "default", "no_such_table"));
    EXPECT_EQ(sizeOf("b"), V2(10, 8));
}

TEST_F(SpriteScriptScopeTest, AScriptThatFailsIsTriedAgainAndOtherThreadsReadTheFile) {
    env->map("later", "/later.lua");
    SpriteScriptScope scope;
    EXPECT_EQ(SpriteScriptScope::find("later", "default"), nullptr);
    Sprite before;
    EXPECT_TRUE(before.tryLoadFromScript("later", "default", "a"));
    content.write("/later.lua", "a = { Size = {3, 3} }\n");
    Sprite after;
    EXPECT_FALSE(after.tryLoadFromScript("later", "default", "a"));
    EXPECT_EQ(after.getSize(), V2(3, 3));

    EXPECT_EQ(sizeOf("a"), V2(10, 4));
    writeLooks(30);
    V2 seenElsewhere;
    bool scopeElsewhere = true;
    std::thread other([&] {
        scopeElsewhere = SpriteScriptScope::isOpen();
        seenElsewhere = sizeOf("a");
    });
    other.join();
    EXPECT_FALSE(scopeElsewhere);
    EXPECT_EQ(seenElsewhere, V2(30, 4));
    EXPECT_EQ(sizeOf("a"), V2(10, 4));
}
