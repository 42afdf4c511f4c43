#pragma once
// Little-endian byte streams of save files. SaveWriter appends to a byte vector. SaveReader reads a
// byte range it does not own and never asserts: a read past the end, a count larger than the bytes
// left or a string without its terminating 0 makes the reader fail, after which every read gives
// zeros and failed() stays true. The caller treats a failed read as a damaged file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SaveWriter {
public:
    explicit SaveWriter(std::vector<uint8_t>& out) : mOut(out) {}

    void writeBytes(const void* data, size_t count);
    void writeByte(uint8_t v) { writeBytes(&v, 1); }
    void writeU32(uint32_t v);
    void writeI32(int32_t v) { writeU32(static_cast<uint32_t>(v)); }
    void writeFloat(float v);
    void writeU64(uint64_t v);
    // The bytes and one 0 byte (a string must not hold a 0 byte).
    void writeString(const std::string& s);
    // u32 count, then each 32-bit element.
    void writeVector(const std::vector<uint32_t>& v);
    // u32 count, then one byte per element.
    void writeByteVector(const std::vector<uint8_t>& v);

private:
    std::vector<uint8_t>& mOut;
};

class SaveReader {
public:
    SaveReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    explicit SaveReader(const std::vector<uint8_t>& data) : SaveReader(data.data(), data.size()) {}

    bool failed() const { return mFailed; }
    size_t remaining() const { return mFailed ? 0 : mSize - mPos; }
    size_t position() const { return mPos; }

    // False (and failed) unless count bytes are left; they are then copied.
    bool readBytes(void* out, size_t count);
    bool skip(size_t count);
    uint8_t readByte();
    uint32_t readU32();
    int32_t readI32() { return static_cast<int32_t>(readU32()); }
    float readFloat();
    uint64_t readU64();
    // The bytes up to the next 0 byte; the position moves past it.
    std::string readString();
    // A u32 count checked against the bytes left for that many elements of elementSize bytes;
    // 0 (and failed) when they are not all there.
    uint32_t readCount(size_t elementSize);
    // Clears the vector, then reads a count and the elements.
    void readVector(std::vector<uint32_t>& v);
    void readByteVector(std::vector<uint8_t>& v);

private:
    void fail() { mFailed = true; }

    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
    bool mFailed = false;
};
