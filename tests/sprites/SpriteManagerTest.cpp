/*
 * Checks who owns sprites and for how long. Each manager type registers itself as its own single
 * instance while it lives, hands out sprites it keeps, and deletes those left over when it is
 * destroyed. Destroying goes by membership, so null, foreign and already destroyed pointers change
 * nothing. Creation from several threads at once must lose no sprite.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "FastSprite.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "SpriteTestSupport.h"

using TK::FastSprite;
using TK::Sprite;
using TK::SpriteManager;

TEST(SpriteManager, BothManagersAreSingletonsThatOwnTheirSprites) {
    EXPECT_EQ(SpriteManager<Sprite>::instancePointer(), nullptr);
    {
        SpriteManager<Sprite> sprites;
        SpriteManager<FastSprite> fast;
        EXPECT_EQ(SpriteManager<Sprite>::getInstance(), &sprites);
        EXPECT_EQ(SpriteManager<FastSprite>::getInstance(), &fast);

        Sprite* a = sprites.createSprite(nullptr);
        Sprite* b = sprites.createSpriteCopy(*a);
        EXPECT_EQ(b->getSize(), a->getSize());
        EXPECT_EQ(sprites.getSpriteCount(), 2u);
        EXPECT_TRUE(sprites.owns(b));

        // Pointers the manager does not hold are left alone (a stack object would crash if deleted).
        Sprite outsider;
        sprites.destroySprite(&outsider);
        sprites.destroySprite(nullptr);
        fast.destroySprite(reinterpret_cast<FastSprite*>(a));
        EXPECT_EQ(sprites.getSpriteCount(), 2u);
        EXPECT_EQ(fast.getSpriteCount(), 0u);

        sprites.destroySprite(a);
        EXPECT_EQ(sprites.getSpriteCount(), 1u);
        EXPECT_FALSE(sprites.owns(a));
        // No sprite was created since the first call, so the manager cannot have handed out the
        // same address again.
        sprites.destroySprite(a);  // already gone: nothing
        EXPECT_EQ(sprites.getSpriteCount(), 1u);
        // b is still alive and deleted by the manager's destructor.
    }
    EXPECT_EQ(SpriteManager<Sprite>::instancePointer(), nullptr);
    EXPECT_EQ(SpriteManager<FastSprite>::instancePointer(), nullptr);
}

TEST(SpriteManager, ConcurrentCreationFromLoadingThreads) {
    // Declared before the managers, the environment is destroyed after them.
    spritestest::ContentEnvironment env(std::string(TEST_FIXTURE_DIR) + "/");
    env.map("descriptions", "descriptions.lua");
    SpriteManager<Sprite> sprites;
    SpriteManager<FastSprite> fast;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                sprites.createSpriteFromScript("descriptions", "mesh_vertices", "default");
                fast.createSpriteFromScript("descriptions", "placed", "default");
            }
        });
    // The lambda captures the managers by reference, so all threads must end before the counts are
    // read: 4 threads * 25 rounds = 100 each.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(sprites.getSpriteCount(), 100u);
    EXPECT_EQ(fast.getSpriteCount(), 100u);
}

TEST(SpriteManagerDeathTest, AccessorWithoutInstanceIsFatal) {
    // While no manager exists, instancePointer returns null, but getInstance ends the process.
    EXPECT_EXIT(SpriteManager<Sprite>::getInstance(), ::testing::ExitedWithCode(255),
                "Singleton not initialized: class TK::SpriteManager<TK::Sprite>");
}
