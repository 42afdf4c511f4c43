// The save that writes the name of a refused file keeps that file beside, under its first free
// kept name, in the same step as it puts the new file in place: the name holds the old file or the
// whole new one after every call the save makes, whether or not the file system can give the old
// file a second name. A step that fails leaves the old file at its name, no kept name taken and no
// temporary file behind, and the save says it failed; the next save that can, keeps it beside.
#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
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

namespace keptbeside {

// The bytes the save of kNext writes: its header, then kNext.
std::vector<uint8_t> newFileBytes() {
    std::vector<uint8_t> bytes(8);
    const uint32_t words[2] = {saveFileByteSum(kNext, sizeof kNext), saveVersionWord()};
    for (int i = 0; i < 8; ++i)
        bytes[i] = uint8_t(words[i / 4] >> (8 * (i % 4)));
    bytes.insert(bytes.end(), kNext, kNext + sizeof kNext);
    return bytes;
}

void putBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

}  // namespace keptbeside

// A run killed in the middle of the step that keeps a refused file beside leaves the file at its
// name and at a kept name too (a second name of the same file), or, where the file cannot be given
// a second name, the whole new file at a kept name. The save of the next run that refuses the file
// again takes that kept name rather than a further one. A different file, or a kept name that holds
// other bytes than the new file's, is kept as ever: nothing already kept is replaced.
TEST(KeptBeside, AFileAKilledSaveKeptIsNotKeptAgain) {
    const std::string damaged = "not a save file at all";
    struct Case {
        const char* what;
        int linkError;                                  // 0: hard links can be made
        std::function<void(const std::string&)> make;  // the folder as the killed run left it
        const char* oldGoesTo;                          // the name that keeps what stood at the name
        std::set<std::string> names;                    // every kept name once the save has ended
    };
    const auto damagedFile = [damaged](const std::string& path) { std::ofstream(path) << damaged; };
    const Case cases[] = {
        {"the file given its second kept name", 0,
         [&](const std::string& path) {
             damagedFile(path);
             std::ofstream(path + ".damaged") << "an earlier copy";
             fs::create_hard_link(path, path + ".damaged.1");
         },
         ".damaged.1", {".damaged", ".damaged.1"}},
        {"a link to itself given its kept name", 0,
         [](const std::string& path) {
             fs::create_symlink(fs::path(path).filename(), path);
             ASSERT_EQ(::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, (path + ".damaged").c_str(), 0), 0);
         },
         ".damaged", {".damaged"}},
        {"a folder, the new file at its kept name", 0,
         [](const std::string& path) {
             fs::create_directory(path);
             putBytes(path + ".damaged", newFileBytes());
         },
         ".damaged", {".damaged"}},
        {"a file without hard links, the new file at its second kept name", EPERM,
         [&](const std::string& path) {
             damagedFile(path);
             std::ofstream(path + ".damaged") << "an earlier copy";
             putBytes(path + ".damaged.1", newFileBytes());
         },
         ".damaged.1", {".damaged", ".damaged.1"}},
        // Nothing kept already: a further kept name.
        {"the file with a second name that is not a kept one", 0,
         [&](const std::string& path) {
             damagedFile(path);
             fs::create_hard_link(path, path + ".mine");
         },
         ".damaged", {".damaged", ".mine"}},
        {"the same bytes kept, as another file", 0,
         [&](const std::string& path) {
             damagedFile(path);
             std::ofstream(path + ".damaged") << damaged;
         },
         ".damaged.1", {".damaged", ".damaged.1"}},
        {"a folder, another whole save at its kept name", 0,
         [](const std::string& path) {
             fs::create_directory(path);
             std::vector<uint8_t> other = newFileBytes();
             other.back() ^= 1;
             putBytes(path + ".damaged", other);
         },
         ".damaged.1", {".damaged", ".damaged.1"}},
        {"a file without hard links, a longer file at its kept name", EPERM,
         [&](const std::string& path) {
             damagedFile(path);
             std::vector<uint8_t> longer = newFileBytes();
             longer.push_back(0);
             putBytes(path + ".damaged", longer);
         },
         ".damaged.1", {".damaged", ".damaged.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder folder;
        const std::string path = folder.file("last_profile.dat");
        ASSERT_NO_FATAL_FAILURE(c.make(path));
        std::map<std::string, std::string> before;
        for (const std::string& name : folderNames(folder))
            before[name] = standing(folder.file(name));
        testsupport::LogScope log;
        std::vector<uint8_t> data;
        ASSERT_EQ(readSaveFileChecked(folder.folder(), "last_profile.dat", saveVersionWord(), data),
                  SaveFileRead::kRefused);
        {
            FileCallFaults faults;
            faults.failLinks(c.linkError);
            faults.watch(path);
            EXPECT_EQ(write(folder), 0) << ::testing::PrintToString(log.lines->lines());
            EXPECT_EQ(faults.momentsWithoutTheFile(), 0);
        }
        EXPECT_TRUE(holdsTheNewFile(folder));
        const std::string keptAt = std::string("last_profile.dat") + c.oldGoesTo;
        EXPECT_TRUE(log.lines->has("The save file", "is moved to " + folder.file(keptAt)))
            << ::testing::PrintToString(log.lines->lines());
        std::set<std::string> names = {"last_profile.dat"};
        for (const std::string& kept : c.names)
            names.insert("last_profile.dat" + kept);
        EXPECT_EQ(folderNames(folder), names);
        EXPECT_EQ(standing(folder.file(keptAt)), before.at("last_profile.dat"));
        for (const auto& [name, stood] : before) {
            if (name != "last_profile.dat" && name != keptAt) {
                EXPECT_EQ(standing(folder.file(name)), stood) << name;
            }
        }
    }
}
