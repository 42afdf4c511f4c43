#pragma once
// Raw little-endian byte streams. DataStream is the interface; VectorStream runs over a byte vector
// that belongs to the caller. The static value writers and readers put one value through any
// stream and return the stream, so calls chain. Reading past what a VectorStream holds is the
// fatal "Read data from out of range!": nothing is ever read beyond the buffer, and counts read
// from a stream are checked against the bytes left before anything is allocated.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Matrix3.h"
#include "Transform2D.h"

namespace AE {

static_assert(std::endian::native == std::endian::little, "streams hold the in-memory image of little-endian values");

class DataStream {
public:
    virtual ~DataStream() = default;
    // Appends count bytes.
    virtual void write(const void* data, uint32_t count) = 0;
    // Takes the next count bytes.
    virtual void read(void* data, uint32_t count) = 0;
    // Bytes the stream holds; -1 when unknown.
    virtual int32_t size() const { return -1; }
    // Bytes left to read; -1 when unknown. Readers of counts check against it before allocating.
    virtual int64_t remaining() const { return -1; }

    // Fatal "Read data from out of range!" unless count elements of elementSize bytes are left.
    void requireAvailable(uint64_t count, uint64_t elementSize);

    // 1 byte: bool, signed or unsigned 8-bit.
    template <class T>
    static DataStream& writeByte(DataStream& s, const T& v) {
        static_assert(sizeof(T) == 1 && std::is_trivially_copyable_v<T>);
        s.write(&v, 1);
        return s;
    }
    template <class T>
    static DataStream& readByte(DataStream& s, T& v) {
        static_assert(sizeof(T) == 1 && std::is_trivially_copyable_v<T>);
        uint8_t b = 0;
        s.read(&b, 1);
        if constexpr (std::is_same_v<T, bool>)
            v = b != 0;
        else
            std::memcpy(&v, &b, 1);
        return s;
    }
    // 4 bytes: signed or unsigned 32-bit integer, float, packed TK::Color.
    template <class T>
    static DataStream& writeInt32(DataStream& s, const T& v) {
        static_assert(sizeof(T) == 4 && std::is_trivially_copyable_v<T>);
        s.write(&v, 4);
        return s;
    }
    template <class T>
    static DataStream& readInt32(DataStream& s, T& v) {
        static_assert(sizeof(T) == 4 && std::is_trivially_copyable_v<T>);
        s.read(&v, 4);
        return s;
    }
    // 8 bytes: TK::Vector2<float> or any other 8-byte value.
    template <class T>
    static DataStream& writeInt64(DataStream& s, const T& v) {
        static_assert(sizeof(T) == 8 && std::is_trivially_copyable_v<T>);
        s.write(&v, 8);
        return s;
    }
    template <class T>
    static DataStream& readInt64(DataStream& s, T& v) {
        static_assert(sizeof(T) == 8 && std::is_trivially_copyable_v<T>);
        s.read(&v, 8);
        return s;
    }
    // 36 bytes: nine floats row by row.
    static DataStream& writeMatrix(DataStream& s, const TK::Matrix3& m);
    static DataStream& readMatrix(DataStream& s, TK::Matrix3& m);
    // 60 bytes: position, scale, angle, flag byte, 3 zero bytes, matrix.
    static DataStream& writeTransform(DataStream& s, const TK::Transform2D& t);
    static DataStream& readTransform(DataStream& s, TK::Transform2D& t);
    // The bytes one by one, then a 0 byte; reading stops at the first 0 byte.
    static DataStream& writeString(DataStream& s, const std::string& text);
    static DataStream& readString(DataStream& s, std::string& text);
    // Unsigned 32-bit count, then each element as 4 bytes. Reading clears the list first.
    template <class T>
    static DataStream& writeVector(DataStream& s, const std::vector<T>& list) {
        static_assert(sizeof(T) == 4 && std::is_trivially_copyable_v<T>);
        writeInt32(s, static_cast<uint32_t>(list.size()));
        for (const T& v : list)
            writeInt32(s, v);
        return s;
    }
    template <class T>
    static DataStream& readVector(DataStream& s, std::vector<T>& list) {
        static_assert(sizeof(T) == 4 && std::is_trivially_copyable_v<T>);
        list.clear();
        uint32_t count = 0;
        readInt32(s, count);
        s.requireAvailable(count, 4);
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            T v{};
            readInt32(s, v);
            list.push_back(v);
        }
        return s;
    }
};

class VectorStream : public DataStream {
public:
    explicit VectorStream(std::vector<uint8_t>& buffer) : mBuffer(buffer) {}
    ~VectorStream() override = default;

    // Appends at the end; the read position does not move.
    void write(const void* data, uint32_t count) override;
    // Fatal "Read data from out of range!" when fewer than count bytes are left.
    void read(void* data, uint32_t count) override;
    int32_t size() const override { return static_cast<int32_t>(mBuffer.size()); }
    int64_t remaining() const override;
    uint32_t getReadPosition() const { return mReadPosition; }

private:
    std::vector<uint8_t>& mBuffer;
    uint32_t mReadPosition = 0;
};

}  // namespace AE
