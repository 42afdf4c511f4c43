// Byte streams: the exact bytes of every value writer, reading back, and reads past the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Color.h"
#include "animationeditor/VectorStream.h"

using AE::DataStream;
using AE::VectorStream;
using Bytes = std::vector<uint8_t>;

namespace {

// Taking ints allows values such as 0xFE without a cast at each call. Only the low byte of each is
// kept.
Bytes hex(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values)
        b.push_back(uint8_t(v));
    return b;
}

}  // namespace

TEST(VectorStream, WritersPutTheLittleEndianImageOfEachValue) {
    // The writers are named after a width, not a type: writeInt32 also takes a float and a colour,
    // writeInt64 a vector of two floats. The bits go out unchanged, so 1.0f, which is 0x3F800000,
    // becomes 00 00 80 3F.
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing.
        void (*write)(DataStream&);
        Bytes expected;
    } cases[] = {
        {"float 1.0", [](DataStream& s) { DataStream::writeInt32(s, 1.0f); }, hex({0x00, 0x00, 0x80, 0x3F})},
        {"int32 -2", [](DataStream& s) { DataStream::writeInt32(s, int32_t(-2)); }, hex({0xFE, 0xFF, 0xFF, 0xFF})},
        {"byte true", [](DataStream& s) { DataStream::writeByte(s, true); }, hex({0x01})},
        {"vector2 (1, -1)", [](DataStream& s) { DataStream::writeInt64(s, TK::Vector2<float>(1.0f, -1.0f)); },
         hex({0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0xBF})},
        {"colour", [](DataStream& s) { DataStream::writeInt32(s, TK::Color::fromARGB(0x11223344u)); },
         hex({0x44, 0x33, 0x22, 0x11})},
        {"empty string", [](DataStream& s) { DataStream::writeString(s, ""); }, hex({0x00})},
        {"string abc", [](DataStream& s) { DataStream::writeString(s, "abc"); }, hex({0x61, 0x62, 0x63, 0x00})},
        {"list (1, 2)",
         [](DataStream& s) {
             // A list is written as a 4-byte count followed by its elements, here 4 + 2 * 4 = 12
             // bytes.
             std::vector<int32_t> list{1, 2};
             DataStream::writeVector(s, list);
         },
         hex({0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        // Each case gets an empty buffer, so the whole content can be compared and not just a
        // tail.
        Bytes buffer;
        VectorStream s(buffer);
        c.write(s);
        EXPECT_EQ(buffer, c.expected) << c.name;
        EXPECT_EQ(s.size(), int32_t(c.expected.size())) << c.name;
    }
}

// The layout is position at 0, scale at 8, angle at 16, the flag byte at 20 with three padding
// bytes, then nine matrix floats from 24 to 60. Padding is written as zeros, so equal transforms
// give equal bytes.
TEST(VectorStream, TransformImageIsSixtyBytesWithZeroPadding) {
    TK::Transform2D t;
    t.position.set(1.0f, 2.0f);
    t.scale.set(3.0f, 4.0f);
    t.angle = 5.0f;
    t.hasMatrix = 1;
    // Matrix element 6 lands at 24 + 6 * 4 = 48. Element 0 is left alone and reads as 1.0 from the
    // default matrix.
    t.matrix.m[6] = 7.0f;
    Bytes buffer;
    VectorStream s(buffer);
    DataStream::writeTransform(s, t);
    // This has to be fatal, since the slices below would run past a shorter buffer.
    ASSERT_EQ(buffer.size(), 60u);
    EXPECT_EQ(Bytes(buffer.begin() + 16, buffer.begin() + 24), hex({0x00, 0x00, 0xA0, 0x40, 0x01, 0, 0, 0}));
    EXPECT_EQ(Bytes(buffer.begin() + 24, buffer.begin() + 28), hex({0x00, 0x00, 0x80, 0x3F}));  // matrix m0
    EXPECT_EQ(Bytes(buffer.begin() + 48, buffer.begin() + 52), hex({0x00, 0x00, 0xE0, 0x40}));  // matrix m6

    TK::Transform2D back;
    // The stream that wrote can also read, because its read position is still 0.
    DataStream::readTransform(s, back);
    EXPECT_EQ(back.position, t.position);
    EXPECT_EQ(back.scale, t.scale);
    EXPECT_EQ(back.angle, t.angle);
    EXPECT_EQ(back.hasMatrix, 1);
    EXPECT_EQ(back.matrix, t.matrix);
}

// The bytes carry no type marks, so the reads must follow the order of the writes exactly.
TEST(VectorStream, ReadersTakeTheValuesBackInOrder) {
    Bytes buffer;
    VectorStream out(buffer);
    TK::Matrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    std::vector<float> list{0.5f, -2.0f, 8.0f};
    DataStream::writeByte(out, uint8_t(200));
    DataStream::writeInt32(out, -123456);
    // Every byte of this value is different, so any swapped order would show.
    DataStream::writeInt64(out, int64_t(0x0102030405060708));
    DataStream::writeMatrix(out, m);
    DataStream::writeString(out, "name");
    DataStream::writeVector(out, list);
    // The string takes 4 characters plus its zero byte, and the list 4 bytes of count plus 3 * 4
    // of data; the total is 70.
    EXPECT_EQ(out.size(), 1 + 4 + 8 + 36 + 5 + 16);
    EXPECT_EQ(out.getReadPosition(), 0u) << "writing does not move the read position";

    VectorStream in(buffer);
    uint8_t b = 0;
    int32_t i = 0;
    int64_t l = 0;
    TK::Matrix3 mm;
    // The targets start out filled, so a reader that appended would give "oldname" or a list of
    // four.
    std::string text = "old";
    std::vector<float> back{99.0f};
    DataStream::readByte(in, b);
    DataStream::readInt32(in, i);
    DataStream::readInt64(in, l);
    DataStream::readMatrix(in, mm);
    DataStream::readString(in, text);
    DataStream::readVector(in, back);
    EXPECT_EQ(b, 200);
    EXPECT_EQ(i, -123456);
    EXPECT_EQ(l, int64_t(0x0102030405060708));
    EXPECT_EQ(mm, m);
    EXPECT_EQ(text, "name");
    EXPECT_EQ(back, list) << "reading clears the list first";
    EXPECT_EQ(in.remaining(), 0);
}

TEST(VectorStream, ReadStringStopsAtTheFirstZeroByte) {
    Bytes buffer = hex({0x61, 0x62, 0x63, 0x00, 0x64});
    VectorStream s(buffer);
    std::string text;
    DataStream::readString(s, text);
    EXPECT_EQ(text, "abc");
    // The zero byte is consumed with the string: three letters and the terminator make 4, and the
    // next read gets 0x64.
    EXPECT_EQ(s.getReadPosition(), 4u);
    uint8_t next = 0;
    DataStream::readByte(s, next);
    EXPECT_EQ(next, 0x64);
}

TEST(VectorStream, AStringWithAZeroByteIsCutWhereTheReaderStops) {
    Bytes buffer;
    VectorStream s(buffer);
    // The explicit length 5 is needed, because the constructor would otherwise stop at the
    // embedded zero. The writer must stop there too: if "cd" were written, the reader would take
    // it as part of the next integer.
    DataStream::writeString(s, std::string("ab\0cd", 5));
    DataStream::writeInt32(s, int32_t(7));
    std::string text;
    int32_t after = 0;
    DataStream::readString(s, text);
    DataStream::readInt32(s, after);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(after, 7) << "the value after the string stays in step";
}

TEST(VectorStreamDeath, ReadsPastTheEndAreFatalWithoutTouchingMemoryBeyondTheBuffer) {
    // In the last case the count 0x3FFFFFFF times 4 bytes is 0xFFFFFFFC, which is -4 as a signed
    // 32-bit number. A bounds check computed that way would let it pass, though only 4 bytes of
    // data remain.
    struct Case {
        const char* name;
        Bytes data;
        void (*read)(DataStream&);
    } cases[] = {
        {"read at the end", hex({}), [](DataStream& s) { uint8_t b; DataStream::readByte(s, b); }},
        {"4 bytes when 2 remain", hex({1, 2}), [](DataStream& s) { int32_t v; DataStream::readInt32(s, v); }},
        {"string without its zero byte", hex({0x61, 0x62}),
         [](DataStream& s) { std::string t; DataStream::readString(s, t); }},
        {"list count larger than the data", hex({0xFF, 0xFF, 0xFF, 0x3F, 1, 0, 0, 0}),
         [](DataStream& s) { std::vector<int32_t> l; DataStream::readVector(s, l); }},
    };
    // The reference is not const because VectorStream needs a buffer it may write to.
    for (Case& c : cases) {
        // The statement runs in a child process, so the exit ends only that process. The test
        // requires both exit code 255 and the message on stderr.
        EXPECT_EXIT(
            {
                VectorStream s(c.data);
                c.read(s);
            },
            ::testing::ExitedWithCode(255), "Read data from out of range!")
            << c.name;
    }
}
