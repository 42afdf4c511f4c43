/*
 * Runs the zip reader against archives that the tests write themselves and, for the damage cases,
 * alter byte by byte afterwards. Members are looked up by path, read back through file objects and
 * compared with the source text, while the pool size shows whether archive handles are given back.
 * The helpers find a member by walking the raw bytes for zip signatures, so a test can spoil data
 * or declared sizes without a second zip library. An archive has to be altered before the reader
 * first opens it.
 */
#include <thread>

#include "FilesTestSupport.h"
#include "FileSystem.h"
#include "ResourceReader.h"
#include "ZipReader.h"
#include "support/PeakHeap.h"

using filestest::readAll;
using filestest::ZipMember;
using filestest::writeZip;

namespace {

class ZipArchive : public filestest::ContentDirTest {
protected:
    std::string zipPath() const { return (media() / "data.zip").string(); }
};

// Repeatable filler text. The i / 13 term shifts the pattern every 13 characters, so it does not
// simply repeat after 26, and the seed shifts all letters: with seed 1 the text starts with 'b'
// (1), then 'i' (7 + 1 = 8). Texts with different small seeds therefore differ from the first
// byte.
std::string text(size_t length, unsigned seed) {
    std::string data(length, ' ');
    for (size_t i = 0; i < length; ++i)
        data[i] = static_cast<char>('a' + (i * 7 + i / 13 + seed) % 26);
    return data;
}

// Offset of the first byte of a member's stored data (after its local header).
size_t dataOffset(const std::vector<char>& zip, const std::string& name) {
    // A local header has 30 fixed bytes, then the name and the extra field, whose lengths are at
    // offsets 26 and 28. For "stored.txt" (10 bytes) without an extra field the data starts at i +
    // 40.
    for (size_t i = 0; i + 30 < zip.size(); ++i) {
        if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 3 && zip[i + 3] == 4) {
            auto u16 = [&](size_t at) {
                return static_cast<size_t>(static_cast<unsigned char>(zip[at])) |
                       (static_cast<size_t>(static_cast<unsigned char>(zip[at + 1])) << 8);
            };
            size_t nameLength = u16(i + 26), extraLength = u16(i + 28);
            if (std::string(zip.data() + i + 30, nameLength) == name)
                return i + 30 + nameLength + extraLength;
        }
    }
    // Zero can stand for "not found" because real data has at least a 30-byte header before it.
    return 0;
}

// Rewrites a 32-bit field of the member's local header and of its central directory entry, at
// the offsets the zip format gives for the local header and the central entry.
void patchMemberField(std::vector<char>& zip, const std::string& name, size_t localOffset, size_t centralOffset,
                      uint32_t value) {
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended where char is
    // signed.
    auto u16 = [&](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(zip[at])) |
               (static_cast<size_t>(static_cast<unsigned char>(zip[at + 1])) << 8);
    };
    // Zip fields are little-endian: 200 MiB, 0x0C800000, is written as 00 00 80 0C.
    auto put32 = [&](size_t at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // 46 is the fixed length of a central directory entry, the longer of the two records. There
    // the name length is at offset 28 and the name at 46, against 26 and 30 in the local header.
    for (size_t i = 0; i + 46 < zip.size(); ++i) {
        if (zip[i] != 'P' || zip[i + 1] != 'K')
            continue;
        if (zip[i + 2] == 3 && zip[i + 3] == 4 && std::string(zip.data() + i + 30, u16(i + 26)) == name)
            put32(i + localOffset);
        if (zip[i + 2] == 1 && zip[i + 3] == 2 && std::string(zip.data() + i + 46, u16(i + 28)) == name)
            put32(i + centralOffset);
    }
}

// Both copies of the size get the same value, so the reader cannot refuse the member merely
// because the two records disagree.
void patchUncompressedSize(std::vector<char>& zip, const std::string& name, uint32_t value) {
    patchMemberField(zip, name, 22, 24, value);
}

void patchCompressedSize(std::vector<char>& zip, const std::string& name, uint32_t value) {
    patchMemberField(zip, name, 18, 20, value);
}

}  // namespace

TEST_F(ZipArchive, MembersReadBackWithOrWithoutLeadingSlash) {
    const std::string big = text(100000, 1);
    writeZip(zipPath(), {{"config.lua", "config = {}\n"},
                         {"images/big.txt", big, true},
                         {"images/stored.txt", "stored bytes", false},
                         {"images/\xd0\xba\xd0\xbe\xd1\x82.txt", "cyrillic"},
                         {"empty.txt", ""}});
    TK::ZipReader reader;
    const struct {
        const char* path;
        std::string expected;
    } cases[] = {
        {"/config.lua", "config = {}\n"},
        {"config.lua", "config = {}\n"},
        {"/images/big.txt", big},
        {"/images/stored.txt", "stored bytes"},
        {"/images/\xd0\xba\xd0\xbe\xd1\x82.txt", "cyrillic"},
        {"/empty.txt", ""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TK::File> file(reader.open(c.path));
        ASSERT_NE(file, nullptr) << c.path;
        EXPECT_EQ(file->size(), c.expected.size()) << c.path;
        EXPECT_EQ(readAll(file.get(), 3333), c.expected) << c.path;
        EXPECT_EQ(file->tell(), c.expected.size());
    }
    // Just one leading slash is dropped, so "//config.lua" still has one and matches nothing.
    // Names are case-sensitive, and a folder is not a member even when members lie below it.
    for (const char* absent : {"/missing.txt", "//config.lua", "/Config.lua", "/images", "/images/"})
        EXPECT_EQ(reader.open(absent), nullptr) << absent;
    EXPECT_EQ(reader.open("/" + std::string(300, 'x')), nullptr);
}

TEST_F(ZipArchive, MembersNamedOutsideTheContentDirectoryAreLeftOut) {
    writeZip(zipPath(), {{"../escape.txt", "up"}, {"/absolute.txt", "abs"}, {"a/../../b.txt", "up2"}, {"fine.txt", "ok"}});
    TK::ZipReader reader;
    for (const char* path : {"/../escape.txt", "../escape.txt", "//absolute.txt", "/absolute.txt", "/a/../../b.txt"})
        EXPECT_EQ(reader.open(path), nullptr) << path;
    // Three of the four names are refused, which leaves "fine.txt" as the one member, and the log
    // has one error for each refused name. The failed lookups above add no further errors.
    EXPECT_EQ(reader.getMemberCount(), 1u);
    EXPECT_EQ(mCapture->count("ERROR: Refused path"), 3);
    std::unique_ptr<TK::File> fine(reader.open("/fine.txt"));
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(readAll(fine.get()), "ok");
}

// Follows one handle count through the test: "a" holds the first handle, the failed open makes a
// second and leaves it in the pool, and "b" takes that one. When both files are destroyed the pool
// holds two, and later opens reuse them instead of making a third.
TEST_F(ZipArchive, HandlePoolGrowsToTheMembersOpenAtOnce) {
    writeZip(zipPath(), {{"a.txt", "first"}, {"b.txt", "second"}});
    TK::ZipReader reader;
    {
        std::unique_ptr<TK::File> a(reader.open("/a.txt"));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(reader.getPoolSize(), 0u);  // the one handle is in use
        EXPECT_EQ(reader.open("/absent.txt"), nullptr);
        EXPECT_EQ(reader.getPoolSize(), 1u);  // a failed open gives its (new) handle back
        std::unique_ptr<TK::File> b(reader.open("/b.txt"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(reader.getPoolSize(), 0u);
        // Interleaved reads of two members do not disturb each other.
        char x[3], y[3];
        EXPECT_EQ(a->read(x, 3), 3);
        EXPECT_EQ(b->read(y, 3), 3);
        EXPECT_EQ(readAll(a.get()), "st");
        EXPECT_EQ(readAll(b.get()), "ond");
    }
    EXPECT_EQ(reader.getPoolSize(), 2u);
    EXPECT_EQ(reader.open("/absent.txt"), nullptr);
    EXPECT_EQ(reader.getPoolSize(), 2u);
    std::unique_ptr<TK::File> again(reader.open("/b.txt"));
    EXPECT_EQ(reader.getPoolSize(), 1u);
    again->close();
    EXPECT_EQ(reader.getPoolSize(), 2u);
    again.reset();  // destroying a closed file gives nothing back twice
    EXPECT_EQ(reader.getPoolSize(), 2u);
}

TEST_F(ZipArchive, MissingArchiveIsTriedAgainLater) {
    TK::ZipReader reader;
    // A failed first open must not be remembered, or the archive written below would never be
    // found by this same reader.
    EXPECT_EQ(reader.open("/a.txt"), nullptr);
    EXPECT_FALSE(reader.isOpened());
    writeZip(zipPath(), {{"a.txt", "arrived"}});
    std::unique_ptr<TK::File> file(reader.open("/a.txt"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readAll(file.get()), "arrived");
    EXPECT_EQ(reader.getMemberCount(), 1u);
}

TEST_F(ZipArchive, NotAZipArchiveIsDeclined) {
    writeLoose("/data.zip", "this is not a zip archive at all, just some text");
    TK::ZipReader reader;
    EXPECT_EQ(reader.open("/data.zip"), nullptr);
    EXPECT_FALSE(reader.isOpened());
}

TEST_F(ZipArchive, DamagedMemberBytesGiveANegativeReadAndCloseTheFile) {
    const std::string deflated = text(20000, 5), stored = text(5000, 6);
    writeZip(zipPath(), {{"deflated.txt", deflated, true}, {"stored.txt", stored, false}, {"good.txt", "good"}});
    std::vector<char> zip = readRaw(zipPath());
    size_t d = dataOffset(zip, "deflated.txt"), s = dataOffset(zip, "stored.txt");
    ASSERT_GT(d, 0u);
    ASSERT_GT(s, 0u);
    // Spoils 40 bytes inside the compressed stream, starting 20 bytes in. The stored member gets a
    // single flipped bit instead, which leaves its length and structure intact.
    for (size_t i = 0; i < 40; ++i)
        zip[d + 20 + i] = static_cast<char>(zip[d + 20 + i] ^ 0x5A);
    zip[s + 100] = static_cast<char>(zip[s + 100] ^ 0x01);  // only the checksum can tell
    writeFile(zipPath(), zip);

    TK::ZipReader reader;
    for (const char* name : {"/deflated.txt", "/stored.txt"}) {
        std::unique_ptr<TK::File> file(reader.open(name));
        ASSERT_NE(file, nullptr) << name;
        std::vector<char> buffer(file->size());
        int got = 0, total = 0;
        // Zero would mean a normal end and a negative result means damage, so the loop stops on
        // both and the check after it accepts just the negative one.
        while ((got = file->read(buffer.data() + total, static_cast<int>(buffer.size()) - total)) > 0)
            total += got;
        EXPECT_LT(got, 0) << name;
        char more[4];
        EXPECT_LT(file->read(more, 4), 0) << name;  // closed
    }
    EXPECT_EQ(reader.getPoolSize(), 1u);  // the one handle came back each time
    EXPECT_EQ(mCapture->count("ERROR: Zip member 'stored.txt' is damaged"), 1);
    std::unique_ptr<TK::File> good(reader.open("/good.txt"));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(readAll(good.get()), "good");
}

// A small archive whose members declare hundreds of MiB: the sizes are refused against the
// member's compressed size and the archive's length before anything that large is allocated.
TEST_F(ZipArchive, DeclaredSizesAreCheckedBeforeAllocation) {
    writeZip(zipPath(), {{"deflated.lua", "x = 1\n", true},
                         {"stored.lua", "y = 2\n", false},
                         {"longer.lua", "z = 3\n", true},
                         {"good.lua", "w = 4\n", true}});
    std::vector<char> zip = readRaw(zipPath());
    const uint32_t huge = 200u * 1024u * 1024u;  // below the readers' general file-size limit
    // Three different contradictions: a few compressed bytes that claim to unpack to 200 MiB, a
    // stored member whose two sizes no longer match, and compressed data longer than the whole
    // archive, which is under 1 KiB. The fourth member stays intact to show that the archive
    // itself is still usable.
    patchUncompressedSize(zip, "deflated.lua", huge);
    patchUncompressedSize(zip, "stored.lua", huge);
    patchCompressedSize(zip, "longer.lua", huge);
    writeFile(zipPath(), zip);
    ASSERT_LT(zip.size(), 1024u);

    TK::FileSystem files;
    for (const char* name : {"deflated.lua", "stored.lua", "longer.lua", "good.lua"})
        files.setFileLocation(name, std::string("/") + name, "default");
    for (const char* name : {"deflated.lua", "stored.lua", "longer.lua"}) {
        SCOPED_TRACE(name);
        std::string out;
        // Starts as true so that the check below needs the call to have returned false.
        bool read = true;
        uint64_t peak = testsupport::peakHeapGrowthDuring([&] { read = TK::readResource(name, "default", out); });
        EXPECT_FALSE(read);
        EXPECT_LT(peak, 4u * 1024u * 1024u);
        EXPECT_TRUE(mCapture->has("ERROR: Zip member '", std::string(name) + "' declares sizes"));
    }
    std::string out;
    ASSERT_TRUE(TK::readResource("good.lua", "default", out));
    EXPECT_EQ(out, "w = 4\n");
}

TEST_F(ZipArchive, MembersReadInParallel) {
    std::vector<ZipMember> members;
    // Lengths, seeds and storage methods vary, so bytes that leak from one member into another
    // show up as a mismatch.
    for (int i = 0; i < 6; ++i)
        members.push_back({"m" + std::to_string(i), text(50000 + i * 100, i), i % 2 == 0});
    writeZip(zipPath(), members);
    TK::ZipReader reader;
    ASSERT_EQ(reader.open("/nothing"), nullptr);  // opens the archive on this thread
    TK::Mutex openLock;  // the file system serialises opens; the readers run free
    openLock.init(1);
    // One element per thread: the threads write to different ints, so no lock is needed, and the
    // main thread reads them after the joins.
    std::vector<int> failures(members.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < members.size(); ++t) {
        // The index is captured by value because the loop changes t while earlier threads are
        // still running.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                // Declared outside the lock's block, so reading and the return of the handle on
                // destruction both run without the lock, in parallel with other threads.
                std::unique_ptr<TK::File> file;
                {
                    TK::ScopedLock lock(&openLock);
                    file.reset(reader.open("/" + members[t].name));
                }
                // A failed open gives an empty string, which counts as a failure since no member
                // here is empty.
                std::string got = file ? readAll(file.get(), 1000) : std::string();
                if (got != members[t].data)
                    ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int failure : failures)
        EXPECT_EQ(failure, 0);
    // Each thread holds one file at a time, so six threads never need more than six handles. By
    // now the files are destroyed, so at least one handle is back in the pool.
    EXPECT_LE(reader.getPoolSize(), members.size());
    EXPECT_GE(reader.getPoolSize(), 1u);
}
