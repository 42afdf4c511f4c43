// The Ogg Vorbis reader: its memory callbacks, the chunk layout of resources, decoding, and files
// that are missing, damaged, cut short or in formats the game does not play.
#include <ogg/ogg.h>

#include <cstdio>
#include <cstring>

#include "SoundTestSupport.h"
#include "sound_system/OggFile.h"
#include "sound_system/SoundOAL.h"
#include "sound_system/SoundResourceOAL.h"

using soundtest::ContentFixture;
using soundtest::ManagerFixture;
using TK::OggFile;

namespace {

// Each row starts at a position in a 10-byte source and gives the result and the position
// afterwards. A refused seek must leave the position where it was.
TEST(OggMemorySource, SeekFollowsTheFseekContractWithinZeroToSize) {
    const unsigned char bytes[10] = {};
    struct Case {
        size_t from;
        long long offset;
        int whence;
        int result;
        size_t position;
    } cases[] = {
        {3, 0, SEEK_SET, 0, 0},   {3, 10, SEEK_SET, 0, 10},   {3, 11, SEEK_SET, -1, 3}, {3, -1, SEEK_SET, -1, 3},
        {3, 4, SEEK_CUR, 0, 7},   {3, -3, SEEK_CUR, 0, 0},    {3, -4, SEEK_CUR, -1, 3}, {3, 0, SEEK_END, 0, 10},
        {3, -10, SEEK_END, 0, 0}, {3, 1, SEEK_END, -1, 3},    {3, 0, 99, -1, 3},
        {3, INT64_MAX, SEEK_END, -1, 3}, {3, INT64_MIN, SEEK_CUR, -1, 3},
    };
    // Position 10, just behind the last byte, is valid, while 11 is refused, although fseek on a
    // real file may go past the end. INT64_MAX from the end is a sum beyond 64 bits, which must be
    // refused and not wrap round to a position that looks valid.
    for (const Case& c : cases) {
        OggFile::MemorySource src{bytes, sizeof bytes, c.from};
        EXPECT_EQ(OggFile::seekCallback(&src, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
        EXPECT_EQ(src.position, c.position) << c.offset << " " << c.whence;
        EXPECT_EQ(OggFile::tellCallback(&src), long(c.position));
    }
    EXPECT_EQ(OggFile::seekCallback(nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ(OggFile::tellCallback(nullptr), -1);
    EXPECT_EQ(OggFile::closeCallback(nullptr), -1);
    OggFile::MemorySource src{bytes, sizeof bytes, 0};
    // The bytes are an array on the stack that belongs to the caller, so closing reports success
    // but has nothing to free.
    EXPECT_EQ(OggFile::closeCallback(&src), 0);
}

// The callback follows fread: it returns the number of elements, not bytes. From position 3, 7
// bytes are left, so a request for five 4-byte elements gives 1, moves to position 7 and leaves
// the last 3 bytes unread.
TEST(OggMemorySource, ReadCopiesOnlyWholeElementsAndAdvances) {
    unsigned char bytes[10];
    for (int i = 0; i < 10; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    struct Case {
        size_t from, elementSize, count, result, position;
    } cases[] = {
        {0, 1, 4, 4, 4},  {3, 4, 5, 1, 7},   {8, 1, 5, 2, 10}, {10, 1, 1, 0, 10},
        {0, 3, 4, 3, 9},  {2, 0, 5, 0, 2},   {2, 2, 0, 0, 2},  {0, 10, 1, 1, 10},
    };
    // An element size of 0 is among the rows because the count of whole elements cannot be found
    // by dividing by it; the result is 0 and the position stays.
    for (const Case& c : cases) {
        OggFile::MemorySource src{bytes, sizeof bytes, c.from};
        unsigned char out[64];
        // The source holds only the values 0 to 9, so 0xEE marks bytes that were not written. The
        // buffer of 64 is larger than the whole source, which keeps out[copied] in range.
        std::memset(out, 0xEE, sizeof out);
        EXPECT_EQ(OggFile::readCallback(out, c.elementSize, c.count, &src), c.result) << c.from << "/" << c.elementSize;
        EXPECT_EQ(src.position, c.position);
        const size_t copied = c.position - c.from;
        for (size_t i = 0; i < copied; ++i)
            EXPECT_EQ(out[i], bytes[c.from + i]);
        EXPECT_EQ(out[copied], 0xEE) << "nothing beyond the whole elements is written";
    }
    OggFile::MemorySource empty{nullptr, 0, 0};
    unsigned char out[4];
    EXPECT_EQ(OggFile::readCallback(out, 1, 4, &empty), 0u);
    OggFile::MemorySource src{bytes, sizeof bytes, 0};
    EXPECT_EQ(OggFile::readCallback(nullptr, 1, 4, &src), 0u);
    EXPECT_EQ(OggFile::readCallback(out, 1, 4, nullptr), 0u);
}

class OggFiles : public ContentFixture {};

// A chunk holds 8192 frames and the last one takes the rest: 16384 frames make exactly two chunks
// with no empty third, and 16385 make three with a single frame in the last. Frames are counted
// per channel, so stereo gives the same layout as mono.
TEST_F(OggFiles, ChunksTileTheStreamWithTheLastOneShort) {
    struct Case {
        int frames, channels, rate, chunks, lastFrames;
    } cases[] = {
        {16384, 1, 44100, 2, 8192}, {16385, 1, 44100, 3, 1}, {16385, 2, 44100, 3, 1},
        {100, 2, 22050, 1, 100},    {8192, 1, 11025, 1, 8192},
    };
    for (const Case& c : cases) {
        const std::string name = "s" + std::to_string(c.frames) + "_" + std::to_string(c.channels) + "_" + std::to_string(c.rate);
        addSine(name, c.frames, c.channels, c.rate);
        TK::SoundResourceOAL resource(TK::SoundResourceDesc(name, 0, 1.0f, false, 0));
        // Stops the test on a wrong count, as the loop below indexes the chunks by the expected
        // number.
        ASSERT_EQ(resource.getChunkCount(), c.chunks) << name;
        EXPECT_EQ(resource.getFile()->getTotalFrames(), c.frames);
        EXPECT_EQ(resource.getFile()->getChannels(), c.channels);
        EXPECT_EQ(resource.getFile()->getSampleRate(), c.rate);
        for (int i = 0; i < c.chunks; ++i) {
            EXPECT_EQ(resource.getChunk(i)->getFirstFrame(), int64_t(i) * 8192);
            EXPECT_EQ(resource.getChunk(i)->getFrameCount(), i + 1 < c.chunks ? 8192 : c.lastFrames);
            EXPECT_FALSE(resource.getChunk(i)->isCreated()) << "nothing is decoded before a chunk is used";
        }
    }
}

// A lossy codec does not return the exact samples, so the decoded block is compared by its level,
// its zero crossings and its phase, each with a tolerance.
TEST_F(OggFiles, ReadFramesDecodesTheRequestedFramesOfTheSignal) {
    const int rate = 44100;
    addSine("tone", 20000, 2, rate, 441);
    OggFile file;
    ASSERT_TRUE(file.open("tone"));
    // Room for one chunk of interleaved stereo, left and right in turn. readFrames() takes the
    // size of the destination in bytes and returns bytes, hence 8192 * 2 * 2 = 32768.
    std::vector<int16_t> pcm(8192 * 2);
    // The middle of the stream: 8192 frames from frame 8192, as a chunk is read.
    ASSERT_EQ(file.readFrames(pcm.data(), int(pcm.size() * 2), 8192, 8192), 8192 * 2 * 2);
    double sum = 0, crossings = 0;
    for (size_t i = 0; i < pcm.size(); i += 2) {
        sum += double(pcm[i]) * pcm[i];
        EXPECT_NEAR(pcm[i], pcm[i + 1], 400) << "both channels carry the same sine";
        // Counts the sign changes of the left channel. The test for i >= 2 keeps the first frame
        // from reading before the start of the buffer.
        crossings += i >= 2 && (pcm[i - 2] < 0) != (pcm[i] < 0);
    }
    // The sum holds one channel, 8192 samples. Dividing by 32768 brings the level to the range 0
    // to 1, where a sine of amplitude 0.5 has 0.5 / sqrt(2), about 0.354.
    const double rms = std::sqrt(sum / 8192) / 32768.0;
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.03);
    // A sine crosses zero twice in each period: 2 * 441 * 8192 / 44100 is about 164 crossings.
    EXPECT_NEAR(crossings, 2 * 441 * 8192.0 / rate, 4);
    // The phase is that of the source at frame 8192 (the seek is exact).
    const double expected = 0.5 * std::sin(2 * M_PI * 441 * (8192 + 10) / rate) * 32768;
    // Index 20 is the left sample of frame 10 of the block, frame 8202 of the stream. At 100
    // frames a period that is 82.02 periods, so about 2053 is expected. The signal climbs by about
    // 1000 a frame here, so a seek that misses by two frames fails.
    EXPECT_NEAR(pcm[20], expected, 1200);
    // The end of the stream gives what is left; a small destination is never overrun.
    EXPECT_EQ(file.readFrames(pcm.data(), int(pcm.size() * 2), 16384, 8192), (20000 - 16384) * 4);
    // The call below offers 16 bytes, which is 8 samples or 4 stereo frames, though it asks for
    // 8192 frames. The byte size wins, and small[8], the first sample behind it, must keep its
    // fill value.
    std::vector<int16_t> small(16, 0x7777);
    EXPECT_EQ(file.readFrames(small.data(), 8 * 2, 0, 8192), 16);
    EXPECT_EQ(small[8], 0x7777);
}

// Bytes of an Ogg stream that holds one packet which is not Vorbis.
std::vector<uint8_t> oggOfOtherCodec() {
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    unsigned char data[] = "\x80theora-like header that is not vorbis";
    ogg_packet packet{};
    packet.packet = data;
    // The size counts the closing zero byte of the literal, so the packet carries it too.
    packet.bytes = sizeof data;
    // The only packet is both the first and the last of its stream, so both marks are set.
    packet.b_o_s = 1;
    packet.e_o_s = 1;
    ogg_stream_packetin(&stream, &packet);
    std::vector<uint8_t> out;
    ogg_page page;
    // Flushing forces out a page even when little data is waiting, which a packet this small
    // needs. The page points into memory of the stream, so its bytes are copied before the stream
    // is cleared.
    while (ogg_stream_flush(&stream, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
    ogg_stream_clear(&stream);
    return out;
}

class DamagedSounds : public ManagerFixture {};

// Each damaged file goes two ways: opened directly, which must fail with its message, and then
// through the manager, where it must still give a usable id and handle but no sound.
TEST_F(DamagedSounds, EachIsRefusedWithItsMessageAndPlaysNothing) {
    const std::vector<uint8_t> good = soundtest::oggSine(30000);
    std::vector<uint8_t> lastPageFlipped = good;
    // An Ogg page header alone takes 27 bytes, so the byte 20 from the end lies in the last page.
    // Changing it breaks the checksum of that page, and with it the end of the stream is lost.
    lastPageFlipped[lastPageFlipped.size() - 20] ^= 0x5A;
    std::vector<uint8_t> trailingGarbage = good;
    // Eight bytes that begin like a page header and then stop, behind a stream that is itself
    // complete.
    trailingGarbage.insert(trailingGarbage.end(), {'O', 'g', 'g', 'S', 0, 2, 0, 0});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "ERROR: Sound empty is cut short"},
        {"text", std::vector<uint8_t>(300, 'x'), "ERROR: Sound text is cut short or is not an Ogg stream"},
        {"headers_cut", std::vector<uint8_t>(good.begin(), good.begin() + 200), "ERROR: Sound headers_cut is cut short"},
        {"data_cut", std::vector<uint8_t>(good.begin(), good.begin() + good.size() * 6 / 10), "ERROR: Sound data_cut is cut short"},
        {"last_page_flipped", lastPageFlipped, "ERROR: Sound last_page_flipped is cut short"},
        {"trailing_page_start", trailingGarbage, "ERROR: Sound trailing_page_start is cut short"},
        {"other_codec", oggOfOtherCodec(), "ERROR: Sound other_codec is not an Ogg Vorbis stream"},
        {"three_channels", TK::encodeOggVorbis(soundtest::sine(5000, 3, 44100, 440), 3, 44100),
         "ERROR: Sound three_channels has a channel count other than 1 or 2"},
    };
    for (const Case& c : cases) {
        addFile(c.name, c.bytes);
        mLog.lines->clear();
        OggFile file;
        EXPECT_FALSE(file.open(c.name)) << c.name;
        // Counted before resource() loads the same file through the manager, which could log the
        // message again.
        EXPECT_EQ(mLog.lines->count(c.message), 1) << c.name;
        const int id = resource(c.name);
        ASSERT_NE(id, 0) << "a file that cannot be decoded still registers: " << c.name;
        EXPECT_EQ(sm().getResource(id)->getChunkCount(), 0) << c.name;
        const int handle = sm().playSound(id);
        ASSERT_NE(handle, 0) << c.name;
        // The handle is never playing, yet the sound is still found after each of the first six
        // updates. The seventh update, after the loop, frees it.
        for (int frame = 0; frame < 6; ++frame) {
            EXPECT_FALSE(sm().isPlaying(handle)) << c.name;
            sm().update();
            EXPECT_NE(sm().getSound(handle), nullptr) << "a sound lives through six updates: " << c.name;
        }
        sm().update();
        EXPECT_EQ(sm().getSound(handle), nullptr) << "freed once six updates old: " << c.name;
    }
}

// A missing file is only a warning, unlike the damaged ones, but it ends the same way: a valid id
// whose resource has no chunks.
TEST_F(DamagedSounds, MissingFileWarnsAndRegistersAnEmptyResource) {
    const int id = resource("nowhere_sound");
    EXPECT_EQ(mLog.lines->count("WARNING. Sound not found nowhere_sound"), 1);
    ASSERT_NE(id, 0);
    EXPECT_EQ(sm().getResource(id)->getChunkCount(), 0);
}

TEST_F(DamagedSounds, DamagedAudioInsideTheStreamDecodesShortWithAnError) {
    // Noise makes many audio pages, so the damage stays inside the stream.
    std::vector<float> samples = soundtest::sine(44100 * 3, 1, 44100, 440, 0.3);
    // The fixed start value gives the same noise, and so the same encoder input, on every run.
    uint32_t x = 1;
    for (float& v : samples) {
        x = x * 1664525u + 1013904223u;
        // The shift leaves 24 bits and 16777216 is 2 to the 24th, so the quotient lies from 0 to
        // below 1 and the added noise within 0.15 either way.
        v += 0.3f * (float(x >> 8) / 16777216.0f - 0.5f);
    }
    std::vector<uint8_t> bytes = TK::encodeOggVorbis(samples, 1, 44100);
    // Bytes in the middle of the audio pages: those pages fail their checksum and are skipped.
    for (size_t i = bytes.size() * 6 / 10; i < bytes.size() * 7 / 10; i += 7)
        bytes[i] ^= 0xFF;
    // The headers at the front and the last page are untouched, so this file opens with its full
    // length, where the cut files above are refused.
    addFile("holes", bytes);
    const int id = resource("holes");
    TK::SoundResourceOAL* res = sm().getResource(id);
    // 3 seconds are 132300 frames: 16 full chunks take 131072 and the remaining 1228 make the
    // 17th.
    ASSERT_EQ(res->getChunkCount(), 17);
    // Leaves only what playing and decoding report from here on for the count below.
    mLog.lines->clear();
    // Playing every chunk once through a looped source: each decodes without a crash, the
    // damaged ones report what they lost.
    sm().setResourceLooped(id, true);
    const int handle = sm().playSound(id);
    TK::SoundOAL* sound = sm().getSound(handle);
    for (int i = 2; i < res->getChunkCount(); ++i) {
        res->getChunk(i)->acquire();
        // A chunk that lost part of its audio still gets its buffer; the loss shows in the log and
        // not as a missing chunk.
        EXPECT_TRUE(res->getChunk(i)->isCreated());
        res->getChunk(i)->release();
    }
    EXPECT_GE(mLog.lines->count("ERROR: Sound holes: chunk at frame"), 1);
    // Decoding the damaged chunks beside the playing sound must not stop it.
    EXPECT_TRUE(sound->isPlaying());
}

}  // namespace
