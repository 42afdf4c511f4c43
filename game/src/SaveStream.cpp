/*
 * Turns values into little-endian bytes at the end of a caller's vector and reads them back. The
 * stream carries no type tags, so reads must follow the order and types of the writes. Fixed-size
 * reads go through readBytes and vector reads through readCount; both set a lasting failure flag,
 * so a caller may read a whole record and test failed() once.
 */
#include "SaveStream.h"

#include <cstring>

void SaveWriter::writeBytes(const void* data, size_t count) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    mOut.insert(mOut.end(), p, p + count);
}

void SaveWriter::writeU32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        mOut.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void SaveWriter::writeFloat(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    writeU32(bits);
}

void SaveWriter::writeU64(uint64_t v) {
    for (int i = 0; i < 8; ++i)
        mOut.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void SaveWriter::writeString(const std::string& s) {
    // The length stops at the first 0 byte instead of using size(): a string with a 0 byte inside
    // is cut there, so readString stays in step with what follows.
    writeBytes(s.data(), std::strlen(s.c_str()));
    mOut.push_back(0);
}

void SaveWriter::writeVector(const std::vector<uint32_t>& v) {
    writeU32(static_cast<uint32_t>(v.size()));
    for (uint32_t e : v)
        writeU32(e);
}

void SaveWriter::writeByteVector(const std::vector<uint8_t>& v) {
    writeU32(static_cast<uint32_t>(v.size()));
    writeBytes(v.data(), v.size());
}

bool SaveReader::readBytes(void* out, size_t count) {
    if (count == 0)
        return !mFailed;  // an empty read touches no memory (out may be null)
    // mPos never passes mSize, so the subtraction cannot wrap, while mPos + count could for a huge
    // count.
    if (mFailed || count > mSize - mPos) {
        fail();
        std::memset(out, 0, count);
        return false;
    }
    std::memcpy(out, mData + mPos, count);
    mPos += count;
    return true;
}

bool SaveReader::skip(size_t count) {
    if (mFailed || count > mSize - mPos) {
        fail();
        return false;
    }
    mPos += count;
    return true;
}

uint8_t SaveReader::readByte() {
    uint8_t b = 0;
    readBytes(&b, 1);
    return b;
}

uint32_t SaveReader::readU32() {
    uint8_t b[4];
    readBytes(b, 4);
    // Each byte is widened before its shift: as a plain int, 0x80 or more shifted by 24 would
    // reach the sign bit.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

float SaveReader::readFloat() {
    const uint32_t bits = readU32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

uint64_t SaveReader::readU64() {
    uint8_t b[8];
    readBytes(b, 8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | b[i];
    return v;
}

std::string SaveReader::readString() {
    if (mFailed || mPos == mSize) {
        fail();
        return std::string();
    }
    const void* end = std::memchr(mData + mPos, 0, mSize - mPos);
    if (!end) {
        fail();
        return std::string();
    }
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - (mData + mPos));
    std::string s(reinterpret_cast<const char*>(mData + mPos), length);
    mPos += length + 1;
    return s;
}

uint32_t SaveReader::readCount(size_t elementSize) {
    const uint32_t count = readU32();
    // Dividing avoids an overflowing product: with 10 bytes left and 4-byte elements, a count of 3
    // exceeds 2 and fails. The vector readers allocate only after this check.
    if (mFailed || (elementSize > 0 && count > (mSize - mPos) / elementSize)) {
        fail();
        return 0;
    }
    return count;
}

void SaveReader::readVector(std::vector<uint32_t>& v) {
    v.clear();
    const uint32_t count = readCount(4);
    v.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        v.push_back(readU32());
}

void SaveReader::readByteVector(std::vector<uint8_t>& v) {
    v.clear();
    const uint32_t count = readCount(1);
    v.resize(count);
    readBytes(v.data(), count);
}
