// The save that writes the name of a refused file keeps that file beside, under its first free
// kept name, in the same step as it puts the new file in place: the name holds the old file or the
// whole new one after every call the save makes, whether or not the file system can give the old
// file a second name. A step that fails leaves the old file at its name, no kept name taken and no
// temporary file behind, and the save says it failed; the next save that can, keeps it beside.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>

#include "FileCallFaults.h"
#include "SaveTestSupport.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using savetest::FileCallFaults;
using savetest::SaveFolder;
using savetest::folderNames;
using savetest::standing;

namespace keptbeside {

const uint8_t kNext[8] = {7, 0, 0, 0, 0, 0, 0, 0};

struct Refused {
    const char* what;
    std::function<void(const std::string&)> make;  // puts the refused thing at the path
    bool linkable;                                  // it can be given a second name
};

const Refused kRefused[] = {
    {"a damaged file",
     [](const std::string& path) {
         std::ofstream(path, std::ios::binary) << "not a save file at all";
     },
     true},
    {"a folder", [](const std::string& path) { fs::create_directory(path); }, false},
    {"a link to itself", [](const std::string& path) { fs::create_symlink(fs::path(path).filename(), path); },
     true},
};

int write(const SaveFolder& folder) {
    return writeSaveFileTo(folder.folder(), "last_profile.dat", kNext, sizeof kNext, saveVersionWord());
}

bool holdsTheNewFile(const SaveFolder& folder) {
    std::vector<uint8_t> data;
    return readSaveFileDataFrom(folder.folder(), "last_profile.dat", saveVersionWord(), data) &&
           data == std::vector<uint8_t>(kNext, kNext + sizeof kNext);
}

}  // namespace keptbeside

using namespace keptbeside;

TEST(KeptBeside, TheNameHoldsTheOldFileOrTheWholeNewOneAfterEveryCall) {
    struct FileSystem {
        const char* what;
        int linkError;  // 0: hard links can be made
    };
    const FileSystem systems[] = {{"hard links", 0}, {"no hard links", EPERM}, {"too many links", EMLINK}};
    for (const FileSystem& system : systems) {
        for (const Refused& refused : kRefused) {
            SCOPED_TRACE(std::string(refused.what) + ", " + system.what);
            SaveFolder folder;
            const std::string path = folder.file("last_profile.dat");
            refused.make(path);
            const std::string before = standing(path);
            // An earlier refusal's copy keeps its name.
            std::ofstream(path + ".damaged") << "an earlier copy";
            testsupport::LogScope log;
            std::vector<uint8_t> data;
            ASSERT_EQ(readSaveFileChecked(folder.folder(), "last_profile.dat", saveVersionWord(), data),
                      SaveFileRead::kRefused);
            EXPECT_EQ(standing(path), before) << "refused, it stays until the save";

            FileCallFaults faults;
            faults.failLinks(system.linkError);
            faults.watch(path);
            EXPECT_EQ(write(folder), 0) << ::testing::PrintToString(log.lines->lines());
            EXPECT_EQ(faults.momentsWithoutTheFile(), 0);
            EXPECT_TRUE(holdsTheNewFile(folder));
            EXPECT_EQ(standing(path + ".damaged.1"), before);
            const std::vector<uint8_t> earlier = savetest::bytesOf(path + ".damaged");
            EXPECT_EQ(std::string(earlier.begin(), earlier.end()), "an earlier copy");
            EXPECT_EQ(folderNames(folder),
                      (std::set<std::string>{"last_profile.dat", "last_profile.dat.damaged", "last_profile.dat.damaged.1"}));
        }
    }
}

TEST(KeptBeside, AFailedStepLeavesTheOldFileAndTheNextSaveKeepsIt) {
    struct Fault {
        const char* what;
        std::function<void(FileCallFaults&, const std::string&)> make;
        bool afterALink;  // only where the old file can be given a second name
    };
    const Fault faults[] = {
        {"the new file cannot take the name after the link",
         [](FileCallFaults& f, const std::string& path) { f.failRenamesOnto(path, EIO); }, true},
        {"neither a second name nor an exchange of names",
         [](FileCallFaults& f, const std::string&) {
             f.failLinks(EPERM);
             f.failExchanges(EINVAL);
         },
         false},
    };
    for (const Fault& fault : faults) {
        for (const Refused& refused : kRefused) {
            if (fault.afterALink && !refused.linkable)
                continue;
            SCOPED_TRACE(std::string(refused.what) + ": " + fault.what);
            SaveFolder folder;
            const std::string path = folder.file("last_profile.dat");
            refused.make(path);
            const std::string before = standing(path);
            testsupport::LogScope log;
            std::vector<uint8_t> data;
            ASSERT_EQ(readSaveFileChecked(folder.folder(), "last_profile.dat", saveVersionWord(), data),
                      SaveFileRead::kRefused);
            {
                FileCallFaults faults;
                fault.make(faults, path);
                EXPECT_EQ(write(folder), 1);
            }
            EXPECT_TRUE(log.lines->has("ERROR: Failed to write save file", path))
                << ::testing::PrintToString(log.lines->lines());
            EXPECT_EQ(standing(path), before);
            EXPECT_EQ(folderNames(folder), (std::set<std::string>{"last_profile.dat"}));

            EXPECT_EQ(write(folder), 0);
            EXPECT_TRUE(holdsTheNewFile(folder));
            EXPECT_EQ(standing(path + ".damaged"), before);
        }
    }
}
