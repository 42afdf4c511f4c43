// The bundled sound table and sounds, through the real start-up path ("/config.lua" and the file
// lists) and the real reader chain.
#include <gtest/gtest.h>

#include "ConfigManager.h"
#include "FileSystem.h"
#include "sound_system/OggFile.h"
#include "sound_system/SoundManager.h"
#include "sound_system/SoundResourceOAL.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

namespace {

// Loads the table as the game does, then acquires each sound by name and decodes it chunk by
// chunk, so a missing table entry, a missing file or a damaged stream each fails under the name of
// its sound.
TEST(BundledSounds, TableRegistersEverySoundTheGameNamesAndEachDecodesWhole) {
    testsupport::ContentDirectoryScope content{"./media/"};
    testsupport::LogScope log;
    TK::FileSystem files;
    TK::ConfigManager config;
    files.loadFilesLocation();
    // Made last and so destroyed first, while the file system and the configuration it loads from
    // still exist.
    TK::SoundManager sm;
    ASSERT_TRUE(sm.isInitialized());
    ASSERT_TRUE(sm.loadResources("sound_resources_lua", "default"));
    std::vector<std::string> names = {"button_clicked_sound", "wrong_click_sound", "click_miss_sound",
                                      "tile_destroy_sound", "comet_bonus_sound", "light_bonus_sound",
                                      "fusion_chip_effect_sound", "flight_silver_star_the_level_sound",
                                      "game_level_ambient_sound_1_sound"};
    // Adds combo3_sound to combo11_sound, nine names, which makes 18 with the list above.
    for (int n = 3; n <= 11; ++n)
        names.push_back("combo" + std::to_string(n) + "_sound");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const int id = sm.acquireResource(TK::SoundResourceDesc(name, 0, 1.0f, false, 0));
        ASSERT_NE(id, 0);
        TK::SoundResourceOAL* res = sm.getResource(id);
        // A file that cannot be decoded still gets an id but has no chunks, so the id alone proves
        // little.
        ASSERT_GT(res->getChunkCount(), 0);
        const int channels = res->getFile()->getChannels();
        for (int i = 0; i < res->getChunkCount(); ++i) {
            TK::SoundBufferOAL* chunk = res->getChunk(i);
            chunk->acquire();
            // Samples are 16 bits, two bytes for each channel: a full stereo chunk of 8192 frames
            // is 8192 * 2 * 2 = 32768 bytes. A chunk that decoded short would break this equation.
            EXPECT_EQ(chunk->getByteSize(), chunk->getFrameCount() * channels * 2);
            chunk->release();
        }
        // The request above passed 0 and false for every name, so the group and the looping seen
        // here come from the loaded table and not from the request.
        EXPECT_EQ(res->getGroup() == 1, name == "game_level_ambient_sound_1_sound");
        EXPECT_EQ(res->isLooped(), res->getGroup() == 1) << "the music loops, effects do not";
    }
    const TK::SoundResourceOAL* music =
        sm.getResource(sm.acquireResource(TK::SoundResourceDesc("game_level_ambient_sound_1_sound", 1, 1, true, 0)));
    EXPECT_EQ(music->getFile()->getChannels(), 2);
    EXPECT_NE(music->getFile()->getTotalFrames() % 8192, 0) << "the loop point falls inside a chunk";
    // The log scope was opened before the files were located, so these counts cover start-up,
    // loading and decoding alike.
    EXPECT_EQ(log.lines->count("ERROR"), 0);
    EXPECT_EQ(log.lines->count("WARNING"), 0);
}

}  // namespace
