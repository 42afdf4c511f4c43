/*
 * Turns matrices, transforms and strings into bytes and back, and supplies the stream that runs
 * over a byte vector. Each reader takes fields in exactly the order and widths its writer used,
 * since no tags or lengths mark them. Writes append at the end of the vector while reads advance a
 * separate position, so one stream can be filled and then read from its start.
 */
#include "animationeditor/VectorStream.h"

#include "Assert.h"

namespace AE {

namespace {
[[noreturn]] void outOfRange() {
    TK::reportAssert("TK", "Read data from out of range!", "animationeditor/vector_stream", 27);
}
}  // namespace

// Dividing the bytes left avoids the overflow that count * elementSize could cause. With 10 bytes
// left and 4-byte elements, 10 / 4 gives 2, so a count of 3 is fatal. An unknown remainder (-1) or
// an element size of 0 passes.
void DataStream::requireAvailable(uint64_t count, uint64_t elementSize) {
    const int64_t left = remaining();
    if (left >= 0 && (elementSize == 0 ? false : count > uint64_t(left) / elementSize))
        outOfRange();
}

DataStream& DataStream::writeMatrix(DataStream& s, const TK::Matrix3& m) {
    s.write(m.m, 36);
    return s;
}

DataStream& DataStream::readMatrix(DataStream& s, TK::Matrix3& m) {
    s.read(m.m, 36);
    return s;
}

DataStream& DataStream::writeTransform(DataStream& s, const TK::Transform2D& t) {
    writeInt64(s, t.position);
    writeInt64(s, t.scale);
    writeInt32(s, t.angle);
    writeByte(s, t.hasMatrix);
    const uint8_t padding[3] = {0, 0, 0};
    s.write(padding, 3);
    return writeMatrix(s, t.matrix);
}

DataStream& DataStream::readTransform(DataStream& s, TK::Transform2D& t) {
    readInt64(s, t.position);
    readInt64(s, t.scale);
    readInt32(s, t.angle);
    readByte(s, t.hasMatrix);
    uint8_t padding[3];
    s.read(padding, 3);
    return readMatrix(s, t.matrix);
}

DataStream& DataStream::writeString(DataStream& s, const std::string& text) {
    for (char c : text) {
        if (c == '\0')
            break;  // the reader would stop here anyway
        s.write(&c, 1);
    }
    const char end = 0;
    s.write(&end, 1);
    return s;
}

DataStream& DataStream::readString(DataStream& s, std::string& text) {
    text.clear();
    for (;;) {
        char c = 0;
        s.read(&c, 1);
        if (c == '\0')
            return s;
        text.push_back(c);
    }
}

void VectorStream::write(const void* data, uint32_t count) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    mBuffer.insert(mBuffer.end(), bytes, bytes + count);
}

void VectorStream::read(void* data, uint32_t count) {
    // Subtracting from the size keeps the test from wrapping, as position + count could in 32
    // bits.
    if (mReadPosition >= mBuffer.size() || count > mBuffer.size() - mReadPosition)
        outOfRange();
    std::memcpy(data, mBuffer.data() + mReadPosition, count);
    mReadPosition += count;
}

int64_t VectorStream::remaining() const {
    return mReadPosition >= mBuffer.size() ? 0 : int64_t(mBuffer.size() - mReadPosition);
}

}  // namespace AE
