// A save writes into a new file of its own at its temporary name: whatever stood there (a link to
// the save itself or to another file, a pipe, a folder, a leftover of a killed save) is never
// followed, written into or waited on, and the save puts its whole file in place.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "SaveTestSupport.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using savetest::SaveFolder;
using savetest::folderNames;

namespace temporaryname {

const uint8_t kOld[] = {1, 2, 3};
const uint8_t kNew[] = {9, 8, 7, 6, 5};

struct Standing {
    const char* what;
    std::function<void(const SaveFolder&, const std::string& temporary)> make;
    std::set<std::string> staying;  // names beside the save's own that stay after it
};

const Standing kStanding[] = {
    {"a link to the save itself",
     [](const SaveFolder&, const std::string& temporary) { fs::create_symlink("keep.dat", temporary); },
     {}},
    {"a link to another file",
     [](const SaveFolder&, const std::string& temporary) { fs::create_symlink("other.dat", temporary); },
     {}},
    {"a link to nothing",
     [](const SaveFolder&, const std::string& temporary) { fs::create_symlink("nowhere", temporary); },
     {}},
    {"a link to itself",
     [](const SaveFolder&, const std::string& temporary) {
         fs::create_symlink(fs::path(temporary).filename(), temporary);
     },
     {}},
    {"a pipe", [](const SaveFolder&, const std::string& temporary) { ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0); },
     {}},
    {"a socket", [](const SaveFolder&, const std::string& temporary) { savetest::bindSocketAt(temporary); }, {}},
    {"what a killed save left",
     [](const SaveFolder&, const std::string& temporary) { std::ofstream(temporary) << "half a sa"; },
     {}},
    {"a folder with a file in it",
     [](const SaveFolder&, const std::string& temporary) {
         fs::create_directory(temporary);
         std::ofstream(temporary + "/inside") << "kept";
     },
     {"keep.dat.tmp"}},
    {"a folder, and a link past it",
     [](const SaveFolder&, const std::string& temporary) {
         fs::create_directory(temporary);
         fs::create_symlink("other.dat", temporary + ".1");
     },
     {"keep.dat.tmp"}},
};

std::vector<uint8_t> savedData(const SaveFolder& folder) {
    std::vector<uint8_t> data;
    readSaveFileDataFrom(folder.folder(), "keep.dat", saveVersionWord(), data);
    return data;
}

}  // namespace temporaryname

using namespace temporaryname;

TEST(TemporaryName, WhatStandsThereIsNeitherFollowedNorWaitedOnAndTheSaveIsWhole) {
    for (const bool refused : {false, true}) {
        for (const Standing& stands : kStanding) {
            SCOPED_TRACE(std::string(stands.what) + (refused ? ", the old file refused" : ""));
            SaveFolder folder;
            const std::string path = folder.file("keep.dat");
            ASSERT_EQ(writeSaveFile("keep.dat", kOld, sizeof kOld), 0);
            std::ofstream(folder.file("other.dat")) << "another file";
            testsupport::LogScope log;
            std::set<std::string> expected = {"keep.dat", "other.dat"};
            if (refused) {
                std::ofstream(path, std::ios::trunc) << "damaged";
                std::vector<uint8_t> data;
                ASSERT_EQ(readSaveFileChecked(folder.folder(), "keep.dat", saveVersionWord(), data),
                          SaveFileRead::kRefused);
                expected.insert("keep.dat.damaged");
            }
            stands.make(folder, path + ".tmp");
            expected.insert(stands.staying.begin(), stands.staying.end());
            // A reader on a pipe there, so that a save that opened it would write into it rather
            // than wait for ever.
            struct stat info;
            const bool pipe = ::lstat((path + ".tmp").c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
            const int reader = pipe ? ::open((path + ".tmp").c_str(), O_RDONLY | O_NONBLOCK) : -1;

            EXPECT_EQ(writeSaveFile("keep.dat", kNew, sizeof kNew), 0) << ::testing::PrintToString(log.lines->lines());

            EXPECT_EQ(savedData(folder), std::vector<uint8_t>(kNew, kNew + sizeof kNew));
            ASSERT_EQ(::lstat(path.c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode)) << "the save is a file of its own, not a link";
            EXPECT_EQ(savetest::bytesOf(folder.file("other.dat")),
                      std::vector<uint8_t>({'a', 'n', 'o', 't', 'h', 'e', 'r', ' ', 'f', 'i', 'l', 'e'}));
            if (refused) {
                EXPECT_EQ(savetest::bytesOf(path + ".damaged"), std::vector<uint8_t>({'d', 'a', 'm', 'a', 'g', 'e', 'd'}));
            }
            EXPECT_EQ(folderNames(folder), expected);
            if (reader >= 0) {
                char byte;
                EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the pipe";
                ::close(reader);
            }
        }
    }
}

// Where no temporary file can be made, the save fails and says so, and the old file stays whole.
TEST(TemporaryName, WithNoTemporaryNameFreeTheSaveFailsAndTheOldFileStays) {
    SaveFolder folder;
    ASSERT_EQ(writeSaveFile("keep.dat", kOld, sizeof kOld), 0);
    fs::create_directory(folder.file("keep.dat.tmp"));
    for (int number = 1; number < 100; ++number)
        fs::create_directory(folder.file("keep.dat.tmp." + std::to_string(number)));
    testsupport::LogScope log;
    EXPECT_EQ(writeSaveFile("keep.dat", kNew, sizeof kNew), 1);
    EXPECT_EQ(savedData(folder), std::vector<uint8_t>(kOld, kOld + sizeof kOld));
    bool told = false;
    for (const std::string& line : log.lines->lines())
        told = told || (line.rfind("ERROR: Failed to create save file", 0) == 0 &&
                        line.find("keep.dat.tmp") != std::string::npos);
    EXPECT_TRUE(told) << ::testing::PrintToString(log.lines->lines());
    EXPECT_TRUE(fs::is_directory(folder.file("keep.dat.tmp")));
}
