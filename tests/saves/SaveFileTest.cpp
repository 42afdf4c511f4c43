// The save-file container: header bytes, checks on reading, and writes that keep the old file when
// they fail.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "SaveStream.h"
#include "SaveTestSupport.h"
#include "support/FileSizeLimit.h"

namespace fs = std::filesystem;
using savetest::SaveFolder;

namespace {

// Takes the file as it lies on disk, header included, past the checks of the save readers. A file
// that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the bytes as given, with no header or checksum added, so a test can build a damaged file.
// Truncating matters because the cases reuse one name: a short case must not keep the tail of a
// longer one.
void putFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(SaveFile, HeaderHoldsByteSumAndVersionWordOfThePlatform) {
    SaveFolder folder;
    const uint8_t abc[] = {97, 98, 99};
    // 97 + 98 + 99 = 294, which is 0x126, so the file below starts with 0x26, 0x01, 0, 0, lowest
    // byte first.
    EXPECT_EQ(saveFileByteSum(abc, 3), 294u);
    // The platform sits in the upper half of the version word: 0x00010041 is stored as 0x41, 0x00,
    // 0x01, 0x00. The sum covers only the data, so the platform does not change it.
    ASSERT_EQ(writeSaveFileTo(folder.folder(), "abc.dat", abc, 3, (1u << 16) | 0x41u), 0);
    EXPECT_EQ(fileBytes(folder.file("abc.dat")),
              (std::vector<uint8_t>{0x26, 0x01, 0, 0, 0x41, 0x00, 0x01, 0x00, 0x61, 0x62, 0x63}));
    EXPECT_FALSE(fs::exists(folder.file("abc.dat.tmp")));

    // Without a platform configuration the program runs as platform 0: a platform-1 file does not
    // load, and the same bytes under platform 0 do.
    EXPECT_EQ(saveVersionWord(), 0x41u);
    char buffer[16];
    // The size is the file's length less the 8 header bytes, 11 - 8 = 3. It is told even for a
    // file whose version word makes the read below fail.
    EXPECT_EQ(saveFileDataSize("abc.dat"), 3);
    EXPECT_EQ(readSaveFile("abc.dat", buffer, sizeof buffer), -1);
    ASSERT_EQ(writeSaveFile("abc.dat", abc, 3), 0);
    EXPECT_EQ(readSaveFile("abc.dat", buffer, sizeof buffer), 3);
    // The length is given because the read puts no terminating zero after the data.
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST(SaveFile, ReadingChecksEveryPartOfTheFile) {
    SaveFolder folder;
    const uint8_t ten[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(writeSaveFile("ten.dat", ten, sizeof ten), 0);
    const std::vector<uint8_t> good = fileBytes(folder.file("ten.dat"));
    char buffer[64];
    // A smaller buffer takes the first bytes.
    EXPECT_EQ(readSaveFile("ten.dat", buffer, 3), 3);
    EXPECT_EQ(buffer[2], 3);
    // A buffer with no room is a failure, not a read of zero bytes.
    EXPECT_EQ(readSaveFile("ten.dat", buffer, 0), -1);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // What saveFileDataSize gives for the damaged file: its length less the header, or -1 when
        // it is shorter than the header. Neither checksum nor platform is looked at, so a file
        // that will not load can still have a size.
        int dataSize;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b = good;
        // Offset 12 is the fifth data byte, after 8 of header. It goes from 5 to 4, so the data
        // sums to 54 against the stored 55.
        b[12] ^= 1;
        cases.push_back({"a data byte changed", b, 10});
    }
    {
        std::vector<uint8_t> b = good;
        // Byte 6 is the low byte of the platform half. The data and its sum of 55 stay right, so
        // only the version word can refuse this file.
        b[6] = 2;
        cases.push_back({"another platform", b, 10});
    }
    cases.push_back({"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 5), -1});
    {
        std::vector<uint8_t> b = good;
        // Leaves 17 bytes, 9 of them data. Without the final 10 they sum to 45, not the stored 55.
        b.pop_back();
        cases.push_back({"cut inside the data", b, 9});
    }
    // No bytes sum to 0, so the checksum and version word both match, and the read must fail for
    // the emptiness alone.
    cases.push_back({"an empty data part", {0, 0, 0, 0, 0x41, 0, 0, 0}, 0});
    {
        // A data part over the largest size, with a matching checksum.
        std::vector<uint8_t> data(kMaxSaveDataSize + 1, 1);
        std::vector<uint8_t> b = {0, 0, 0, 0, 0x41, 0, 0, 0};
        // Every byte is 1, so the sum equals the byte count. It goes into the header lowest byte
        // first, which leaves the size as the only ground for refusal.
        const uint32_t sum = saveFileByteSum(data.data(), data.size());
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<uint8_t>(sum >> (8 * i));
        b.insert(b.end(), data.begin(), data.end());
        cases.push_back({"a data part over 64 KiB", b, kMaxSaveDataSize + 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putFile(folder.file("bad.dat"), c.bytes);
        EXPECT_EQ(saveFileDataSize("bad.dat"), c.dataSize);
        EXPECT_EQ(readSaveFile("bad.dat", buffer, sizeof buffer), -1);
        // Starts with a byte in it, so the check for emptiness shows that a failed read clears
        // what the caller passed in.
        std::vector<uint8_t> data = {1};
        EXPECT_FALSE(readSaveFileData("bad.dat", data));
        EXPECT_TRUE(data.empty());
    }
    EXPECT_EQ(saveFileDataSize("missing.dat"), -1);
    EXPECT_EQ(readSaveFile("missing.dat", buffer, sizeof buffer), -1);
}

TEST(SaveFile, FailedWriteKeepsThePreviousFileAndReportsFailure) {
    SaveFolder folder;
    const uint8_t old[] = {1, 2, 3};
    ASSERT_EQ(writeSaveFile("keep.dat", old, 3), 0);
    const std::vector<uint8_t> before = fileBytes(folder.file("keep.dat"));

    // The disk fills up after the header: the write of the data part fails.
    const uint8_t fresh[] = {9, 9, 9, 9};
    {
        // Eight bytes let the header through and stop the four data bytes. The block ends the
        // limit's life before the files are looked at again.
        testsupport::FileSizeLimit limit(8);
        EXPECT_EQ(writeSaveFile("keep.dat", fresh, 4), 1);
    }
    EXPECT_EQ(fileBytes(folder.file("keep.dat")), before);
    EXPECT_FALSE(fs::exists(folder.file("keep.dat.tmp")));

    // A folder that cannot take the temporary file.
    EXPECT_EQ(writeSaveFileTo(folder.folder() + "no/such/", "keep.dat", fresh, 4, 0x41), 1);
    // Data over the largest size is never written.
    std::vector<uint8_t> huge(kMaxSaveDataSize + 1, 0);
    EXPECT_EQ(writeSaveFile("keep.dat", huge.data(), huge.size()), 1);
    EXPECT_EQ(fileBytes(folder.file("keep.dat")), before);
}

// A save folder that cannot be opened itself (a loop of links, a file at its name, no right to look
// into it) is told once, with why: nothing can be told of its files, which read as missing, and
// every save into it fails, the first with an "ERROR:" line that says so. What stands at the
// folder's name is left as it is.
TEST(SaveFile, AFolderThatCannotBeOpenedIsToldOnceAndNothingIsWrittenIntoIt) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;  // puts the folder's name in place
        const char* why;
    };
    const Case cases[] = {
        {"a link to itself", [](const std::string& at) { fs::create_symlink(fs::path(at).filename(), at); },
         "Too many levels of symbolic links"},
        {"a file", [](const std::string& at) { std::ofstream(at) << "a file"; }, "Not a directory"},
        {"a folder without the right to look into it",
         [](const std::string& at) {
             // The file inside has to be made before the rights are cut: with owner_read alone,
             // names in the folder can be listed but not reached.
             fs::create_directory(at);
             std::ofstream(at + "/last_profile.dat") << "a file";
             fs::permissions(at, fs::perms::owner_read);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (geteuid() == 0 && std::string(c.why) == "Permission denied")
            continue;  // the superuser may look into any folder
        testsupport::TempDir base("pelloran_saves", savetest::fastTempBase());
        const std::string at = base.file("saves");
        c.make(at);
        const std::string folder = at + "/";
        // Taken before any save call, so the comparison at the end covers both the reads and the
        // writes.
        const std::string before = savetest::standing(at);
        // Capture starts before the first read, since the warning is expected once for three
        // reads; the whole-list comparison below fails on a second one.
        testsupport::LogScope log;
        std::vector<uint8_t> data;
        for (const char* name : {"last_profile.dat", "profile_0.dat", "facebook_data.dat"})
            EXPECT_EQ(readSaveFileChecked(folder, name, saveVersionWord(), data), SaveFileRead::kHeld) << name;
        EXPECT_EQ(savetest::warningLines(*log.lines),
                  std::vector<std::string>{"WARNING: The save folder " + folder + " cannot be opened (" + c.why +
                                           "); every save file is read as missing, and no save file is written "
                                           "while the game runs"});
        EXPECT_FALSE(saveFolderHeld(folder).empty());

        const uint8_t fresh[] = {1, 2, 3};
        EXPECT_EQ(writeSaveFileTo(folder, "last_profile.dat", fresh, 3, saveVersionWord()), 1);
        EXPECT_EQ(writeSaveFileTo(folder, "profile_0.dat", fresh, 3, saveVersionWord()), 1);
        // Two writes failed above but one line is expected, so the second failure must add no
        // "ERROR:" line of its own.
        std::vector<std::string> errors;
        for (const std::string& line : log.lines->lines())
            if (line.rfind("ERROR:", 0) == 0)
                errors.push_back(line);
        EXPECT_EQ(errors, std::vector<std::string>{"ERROR: Progress not saved while the game runs: the save folder " +
                                                   folder + " cannot be opened (" + c.why +
                                                   "), and the save files are left as they are"});
        // symlink_status does not follow links, so the looping link goes to the other branch with
        // the plain file.
        if (fs::is_directory(fs::symlink_status(at))) {
            // The rights are given back first, as neither the file nor the listing could be read
            // without them. A single entry then shows that no save or temporary file was left
            // inside.
            fs::permissions(at, fs::perms::owner_all, fs::perm_options::add);
            const std::vector<uint8_t> inside = savetest::bytesOf(folder + "last_profile.dat");
            EXPECT_EQ(std::string(inside.begin(), inside.end()), "a file");
            EXPECT_EQ(std::distance(fs::directory_iterator(at), fs::directory_iterator()), 1);
        } else {
            EXPECT_EQ(savetest::standing(at), before);
        }
    }
}

TEST(SaveStream, ReaderStopsAtTheEndWithoutReadingPastIt) {
    // The string ends at the zero, which the reader also consumes: the position is 3 and the next
    // byte is 120.
    const std::vector<uint8_t> hi = {104, 105, 0, 120};
    SaveReader strings(hi);
    EXPECT_EQ(strings.readString(), "hi");
    EXPECT_EQ(strings.position(), 3u);
    EXPECT_EQ(strings.readByte(), 120);
    EXPECT_FALSE(strings.failed());

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        void (*read)(SaveReader&);
    };
    const Case cases[] = {
        {"a string without its end", {104, 105}, [](SaveReader& r) { r.readString(); }},
        {"a string at the very end", {}, [](SaveReader& r) { r.readString(); }},
        {"a value cut short", {1, 2, 3}, [](SaveReader& r) { r.readU32(); }},
        {"a 64-bit value cut short", {1, 2, 3, 4, 5, 6, 7}, [](SaveReader& r) { r.readU64(); }},
        {"a vector count over the bytes left", {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0},
         [](SaveReader& r) {
             // The count of 3 needs 12 bytes and only 8 follow, so the vector stays empty instead
             // of taking the two values that are there.
             std::vector<uint32_t> v;
             r.readVector(v);
             EXPECT_TRUE(v.empty());
         }},
        {"a huge byte-vector count", {0xff, 0xff, 0xff, 0xff, 1},
         [](SaveReader& r) {
             // The count reads as 4294967295 with one byte left. It has to be held against the
             // bytes left, not used as a size to allocate.
             std::vector<uint8_t> v;
             r.readByteVector(v);
             EXPECT_TRUE(v.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveReader reader(c.bytes);
        // Some cases fail with bytes still unread, such as the vector with 8 left, so the zeros
        // checked next come from the failed state and not just from running out of data.
        c.read(reader);
        EXPECT_TRUE(reader.failed());
        // Every later read gives zeros and the reader stays failed.
        EXPECT_EQ(reader.readU32(), 0u);
        EXPECT_EQ(reader.readString(), "");
        EXPECT_TRUE(reader.failed());
    }

    // Round trip through one buffer: the reads must come in the order of the writes, since each
    // takes its bytes from where the last one stopped.
    std::vector<uint8_t> bytes;
    SaveWriter out(bytes);
    out.writeVector({7, 8});
    out.writeByteVector({1, 2, 3});
    out.writeString("key");
    out.writeFloat(0.8f);
    // Eight different bytes, so a swapped order or a lost half would show.
    out.writeU64(0x0102030405060708ull);
    SaveReader in(bytes);
    std::vector<uint32_t> v;
    std::vector<uint8_t> b;
    in.readVector(v);
    in.readByteVector(b);
    EXPECT_EQ(v, (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(b, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(in.readString(), "key");
    EXPECT_EQ(in.readFloat(), 0.8f);
    EXPECT_EQ(in.readU64(), 0x0102030405060708ull);
    // Nothing left over means each read took as many bytes as its write put in.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_FALSE(in.failed());
}
