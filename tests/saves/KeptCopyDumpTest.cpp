// The copy that the game keeps of a save file it refused ("NAME.damaged", "NAME.damaged.N") is
// dumped by the save tool as the file it was kept from: its layout follows NAME, not the copy's
// whole name.
#include <filesystem>

#include "facebook/FacebookDataSaver.h"
#include "SaveTestSupport.h"

namespace fs = std::filesystem;
using savetest::Profiles;
using savetest::runTool;
using savetest::SaveFolder;

TEST(KeptCopyDump, AKeptCopyOfEachSaveFileIsDumpedAsTheFileItWasKeptFrom) {
    SaveFolder folder;
    // Each kind of save file as the game writes it: the profile file and the one that names it,
    // and the social data.
    {
        Profiles profiles;
        profiles.profile()->setId(3);
        profiles.profile()->setGold(77);
    }
    FacebookDataSaver social;
    social.setFolder(folder.folder());
    social.getEntries() = {{5, 6}, {7, 8}};
    ASSERT_TRUE(social.save());
    const struct {
        const char* name;
        const char* says;  // a line that only its own layout gives
    } kinds[] = {
        {"profile_3.dat", "\ngold=77\n"},
        {"last_profile.dat", "\nlastProfile=3\n"},
        {"facebook_data.dat", "\nentries=2\nentry=5:6\nentry=7:8\n"},
    };
    for (const auto& kind : kinds) {
        int exit = -1;
        const std::string original = runTool({"dump", folder.file(kind.name)}, &exit);
        ASSERT_EQ(exit, 0) << kind.name << ": " << original;
        ASSERT_NE(original.find(kind.says), std::string::npos) << kind.name << ": " << original;
        for (const char* kept : {".damaged", ".damaged.1", ".damaged.12"}) {
            const std::string copy = folder.file(std::string(kind.name) + kept);
            SCOPED_TRACE(copy);
            fs::copy_file(folder.file(kind.name), copy);
            EXPECT_EQ(runTool({"dump", copy}, &exit), original);
            EXPECT_EQ(exit, 0);
        }
    }
}
