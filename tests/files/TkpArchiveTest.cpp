/*
 * Checks the package archive from the hash rule up to reading in parallel. An archive is a 12-byte
 * header with the file count at byte 8, a table of 136-byte entries (128 bytes of name, then data
 * offset and size), and the file data. Most tests pack name and data pairs with writeTkp, then
 * build a TKPReader, which loads and checks the table as it is constructed, so the archive must be
 * on disk by then. Opening a name finds its entry through the hash table and gives a file limited
 * to that entry's bytes.
 */
#include <cstring>
#include <random>
#include <thread>

#include "FilesTestSupport.h"
#include "TKPReader.h"

using filestest::bytes;
using filestest::readAll;

namespace {

class TkpArchive : public filestest::ContentDirTest {};

// The same seed gives the same bytes on every call, so a test can build the expected data again
// instead of keeping it.
std::string pattern(size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::string data(length, '\0');
    for (char& c : data)
        c = static_cast<char>(random() & 0xFF);
    return data;
}

// Two different names with the same 32-bit hash: "Aa" and "BB" hash alike under h*31+c, so any
// prefix followed by either gives a collision at every table size.
const std::string kCollideA = "/collide/Aa.bin";
// For the two letters, 65 * 31 + 97 and 66 * 31 + 66 both give 2112. The text before and after is
// the same in both names, so the hashes stay equal to the end.
const std::string kCollideB = "/collide/BB.bin";

}  // namespace

TEST(TkpHash, MatchesTheArchiveRule) {
    EXPECT_EQ(TK::TKPHashTable::hashValue("a", 1), 97u);
    EXPECT_EQ(TK::TKPHashTable::hashValue("/config.lua", 11), 2273013947u);
    EXPECT_EQ(TK::TKPHashTable::hashValue("/filelist.lua", 13), 3401755091u);
    // Bytes above 127 count as negative numbers.
    EXPECT_EQ(TK::TKPHashTable::hashValue("\xff", 1), 0xFFFFFFFFu);
    // 0xE9 counts as 233 - 256 = -23, so the hash is 3007 - 23 = 2984; an unsigned byte would give
    // 3240. Whether plain char is signed depends on the platform, and a different choice would
    // miss such names in existing archives.
    EXPECT_EQ(TK::TKPHashTable::hashValue("a\xe9", 2), 97u * 31u + static_cast<uint32_t>(-23));
    EXPECT_EQ(TK::TKPHashTable::hashValue(kCollideA.c_str(), kCollideA.size()),
              TK::TKPHashTable::hashValue(kCollideB.c_str(), kCollideB.size()));
}

TEST_F(TkpArchive, RoundTripReadsEveryFileByteForByte) {
    std::vector<std::pair<std::string, std::string>> files = {
        {"/config.lua", "config = {}\n"},
        {kCollideA, pattern(3000, 1)},
        {kCollideB, pattern(70000, 2)},
        {"/empty.txt", ""},
        {"/" + std::string(126, 'n'), "longest name"},  // 127 bytes: the longest that fits
        {"/images/\xd0\xba\xd0\xbe\xd1\x82.png", pattern(17, 3)},
    };
    writeTkp(files);
    TK::TKPReader reader;
    ASSERT_NE(reader.getTable(), nullptr);
    EXPECT_EQ(mCapture->count("sizeof(TableEntry) = 136"), 1);
    EXPECT_EQ(mCapture->count("TKP Archive total files: 6"), 1);
    EXPECT_EQ(mCapture->count("initHashTable done"), 1);
    EXPECT_EQ(mCapture->count("ERROR"), 0);
    EXPECT_EQ(reader.getEntryCount(), files.size());
    EXPECT_EQ(reader.getHeaderWord(0), TK::TkpWriter::kHeaderWord0);
    for (const auto& [name, data] : files) {
        std::unique_ptr<TK::File> file(reader.open(name));
        // This holds for /empty.txt as well: an entry of size 0 still opens and reads as "".
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(file->size(), data.size()) << name;
        // Pieces of 1000 bytes make the larger files take many reads: 3000 bytes end exactly on a
        // piece, while 17 bytes fit in part of one.
        EXPECT_EQ(readAll(file.get(), 1000), data) << name;
        EXPECT_EQ(file->tell(), data.size());
    }
    // The colliding names share a home slot; one of them had to be placed further on.
    const TK::TKPHashTable* table = reader.getTable();
    const TK::TableEntry* a = table->find(kCollideA);
    const TK::TableEntry* b = table->find(kCollideB);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // hash gives the home slot, which is the full hash value reduced to the table size.
    EXPECT_EQ(table->hash(kCollideA.c_str(), kCollideA.size()), table->hash(kCollideB.c_str(), kCollideB.size()));

    // The table has one slot per file, so no empty slot can end a search, and a miss must stop by
    // itself after going round. The names differ from "/config.lua" by the slash, the case, or one
    // character less or more, so only a full match may count.
    for (const char* absent : {"/missing", "config.lua", "/CONFIG.LUA", "/config.lu", "/config.luaX"})
        EXPECT_EQ(reader.open(absent), nullptr) << absent;
    // Longer than the 128-byte name field could hold.
    EXPECT_EQ(reader.open(std::string(200, 'x')), nullptr);
}

TEST_F(TkpArchive, ProbingWrapsPastTheLastSlot) {
    // Find two colliding names whose home slot is the last one of a 3-slot table.
    std::vector<std::pair<std::string, std::string>> files;
    // The number changes the hash until a pair lands in the wanted slot; the assertion after the
    // loop catches the case that none did.
    for (int i = 0; i < 100 && files.empty(); ++i) {
        std::string a = "/w" + std::to_string(i) + "Aa", b = "/w" + std::to_string(i) + "BB";
        // Testing one name is enough, as its partner hashes alike. Both have slot 2 as home, so
        // one of them has to be placed in slot 0 or 1, which a search reaches only by wrapping.
        if (TK::TKPHashTable::hashValue(a.c_str(), a.size()) % 3 == 2)
            files = {{a, "first"}, {b, "second"}, {"/other", "third"}};
    }
    ASSERT_FALSE(files.empty());
    writeTkp(files);
    TK::TKPReader reader;
    ASSERT_NE(reader.getTable(), nullptr);
    for (const auto& [name, data] : files) {
        std::unique_ptr<TK::File> file(reader.open(name));
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(readAll(file.get()), data);
    }
}

TEST_F(TkpArchive, SingleEntryArchive) {
    writeTkp({{"/only", "x"}});
    TK::TKPReader reader;
    std::unique_ptr<TK::File> file(reader.open("/only"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readAll(file.get()), "x");
    // In a table of one slot every name has slot 0 as home, so only the comparison of names can
    // reject these two.
    EXPECT_EQ(reader.open("/other"), nullptr);
    EXPECT_EQ(reader.open(""), nullptr);
}

TEST_F(TkpArchive, ReadsStopAtTheEntryAndSeekClampsToTheEnd) {
    writeTkp({{"/a", "0123456789"}, {"/b", "NEXTFILE"}});
    TK::TKPReader reader;
    std::unique_ptr<TK::File> file(reader.open("/a"));
    ASSERT_NE(file, nullptr);
    // Points into the object that the unique_ptr owns, so it must not be deleted.
    auto* packed = dynamic_cast<TK::TKPFile*>(file.get());
    ASSERT_NE(packed, nullptr);
    char buffer[64] = {};
    EXPECT_EQ(file->read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file->read(buffer, 64), 6);  // only what remains, never the next file's bytes
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file->read(buffer, 64), 0);

    packed->seek(7);
    EXPECT_EQ(file->read(buffer, 64), 3);
    packed->seek(10);  // the very end is a valid position
    EXPECT_EQ(file->tell(), 10u);
    EXPECT_EQ(file->read(buffer, 64), 0);
    packed->seek(1000);
    EXPECT_EQ(file->tell(), 10u);
    EXPECT_EQ(file->read(buffer, 64), 0);
    // A negative length reads nothing and is not reported as an error.
    EXPECT_EQ(file->read(buffer, -5), 0);
}

TEST_F(TkpArchive, MissingArchiveLeavesTheReaderEmpty) {
    TK::TKPReader reader;
    EXPECT_EQ(reader.getTable(), nullptr);
    EXPECT_EQ(reader.open("/config.lua"), nullptr);
    EXPECT_EQ(mCapture->count("ERROR: Failed to open TKP archive."), 1);
}

// Damaged archives made from a good one: each must be refused as a whole, without a crash.
struct Damage {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*apply)(std::vector<char>& archive);
};

// Writes the value with its lowest byte first, as the archive stores its words: 0x20 becomes 20 00
// 00 00. The four bytes from `at` must lie inside the archive.
void putWord(std::vector<char>& archive, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        archive[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Positions follow from the layout: entry n starts at 12 + 136 * n, with its offset word at +128
// and its size word at +132. The count 0x1E1E1E1F is chosen so that 136 times it is 2^36 + 120;
// cut to 32 bits, the table would seem to need just 120 bytes and to fit.
const Damage kDamages[] = {
    {"shorter than the header", [](std::vector<char>& a) { a.resize(7); }},
    {"header only", [](std::vector<char>& a) { a.resize(12); }},
    {"truncated table", [](std::vector<char>& a) { a.resize(12 + 136 * 2 + 50); }},
    {"huge entry count", [](std::vector<char>& a) { putWord(a, 8, 0xFFFFFFFFu); }},
    {"count overflowing 32-bit table size", [](std::vector<char>& a) { putWord(a, 8, 0x1E1E1E1Fu); }},
    {"offset past the end", [](std::vector<char>& a) { putWord(a, 12 + 128, 0x7FFFFFF0u); }},
    {"offset plus size wrapping", [](std::vector<char>& a) {
         // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, an end that would look as if it were inside
         // the archive.
         putWord(a, 12 + 128, 0xFFFFFFF0u);
         putWord(a, 12 + 132, 0x20u);
     }},
    {"size past the end", [](std::vector<char>& a) { putWord(a, 12 + 136 + 132, 0x10000u); }},
    {"name without terminator", [](std::vector<char>& a) { std::memset(a.data() + 12 + 136, 'z', 128); }},
    {"data cut short", [](std::vector<char>& a) { a.resize(a.size() - 1); }},
};

TEST_F(TkpArchive, DamagedArchivesAreRefused) {
    TK::TkpWriter writer;
    ASSERT_TRUE(writer.addData("/one", bytes("first file")));
    ASSERT_TRUE(writer.addData("/two", bytes("second file")));
    ASSERT_TRUE(writer.addData("/three", bytes("third file")));
    std::vector<char> good;
    ASSERT_TRUE(writer.build(&good));
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        // Each case starts from a fresh copy, so the damages do not add up.
        std::vector<char> archive = good;
        damage.apply(archive);
        writeFile(media() / "data.tkp", archive);
        mCapture->clear();
        TK::TKPReader reader;
        EXPECT_EQ(reader.getTable(), nullptr);
        EXPECT_EQ(mCapture->count("ERROR: Failed to open TKP archive."), 1);
        // Even where the damage touches one entry, the intact ones must not be served either.
        for (const char* name : {"/one", "/two", "/three"})
            EXPECT_EQ(reader.open(name), nullptr);
    }
    // The same archive undamaged is accepted.
    writeFile(media() / "data.tkp", good);
    TK::TKPReader reader;
    EXPECT_NE(reader.getTable(), nullptr);
}

TEST_F(TkpArchive, ArchiveShrunkAfterOpeningGivesShortReadsNotGarbage) {
    writeTkp({{"/big", pattern(5000, 9)}});
    TK::TKPReader reader;
    std::unique_ptr<TK::File> file(reader.open("/big"));
    ASSERT_NE(file, nullptr);
    // Keeps the header, the single entry and 1000 data bytes. The file was opened before the cut
    // and still has 5000 as its size, so the reads must notice the early end by themselves.
    std::filesystem::resize_file(media() / "data.tkp", 12 + 136 + 1000);
    std::string got = readAll(file.get());
    EXPECT_EQ(got, pattern(5000, 9).substr(0, 1000));
}

TEST_F(TkpArchive, WriterRefusesBadNames) {
    TK::TkpWriter writer;
    std::string error;
    EXPECT_FALSE(writer.addData("", bytes("x"), &error));
    // The slash and 127 letters fill the name field and leave no room for the terminator.
    EXPECT_FALSE(writer.addData("/" + std::string(127, 'n'), bytes("x"), &error));  // 128 bytes
    EXPECT_NE(error.find("128"), std::string::npos);
    // As a C string this name would be cut to "/a", the name added next.
    EXPECT_FALSE(writer.addData(std::string("/a\0b", 4), bytes("x"), &error));
    EXPECT_TRUE(writer.addData("/a", bytes("x"), &error));
    // A second file under a taken name is refused and the first stays, hence the count of 1.
    EXPECT_FALSE(writer.addData("/a", bytes("y"), &error));
    EXPECT_EQ(writer.getFileCount(), 1u);
    std::vector<char> archive;
    EXPECT_FALSE(TK::TkpWriter().build(&archive, &error));  // no file at all
}

TEST_F(TkpArchive, ParallelReadersOfOneArchiveGetTheirOwnBytes) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 8; ++i)
        files.push_back({"/file" + std::to_string(i), pattern(40000 + 1000 * i, 100 + i)});
    writeTkp(files);
    TK::TKPReader reader;
    ASSERT_NE(reader.getTable(), nullptr);
    // Each thread writes only to its own element, so no lock is needed.
    std::vector<int> mismatches(files.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < files.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                // The reader is shared but each round opens a file of its own, so the read
                // positions must not affect each other. Small pieces of 777 bytes, at least 52
                // reads per file, give the threads many chances to interleave.
                std::unique_ptr<TK::File> file(reader.open(files[t].first));
                // A failed open gives an empty string, which counts as a mismatch since none of
                // these files is empty.
                std::string got = file ? readAll(file.get(), 777) : std::string();
                if (got != files[t].second)
                    ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < files.size(); ++t)
        EXPECT_EQ(mismatches[t], 0) << files[t].first;
}

TEST_F(TkpArchive, EmptyTableIsFatal) {
    // A complete header whose count is 0. Unlike the damaged archives above, which leave an empty
    // reader, this one ends the process, so the reader is built in the child process that
    // EXPECT_EXIT starts.
    std::vector<char> archive(12, 0);
    writeFile(media() / "data.tkp", archive);
    EXPECT_EXIT({ TK::TKPReader reader; }, ::testing::ExitedWithCode(255), "TKP must contain at least one file");
}
