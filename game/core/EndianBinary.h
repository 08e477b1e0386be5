#pragma once
// Integers of 2, 4 and 8 bytes read from and written to bytes in a chosen byte order; byte
// runs pass through unchanged. The reader reads exactly what it is asked for and throws
// EndOfStream when the bytes end first. The network code uses the big-endian order only.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace game {

enum class Endianness {
    BigEndian = 0,
    LittleEndian = 1
};

class EndOfStream : public std::runtime_error {
public:
    EndOfStream() : std::runtime_error("Unable to read beyond the end of the stream.") {}
};

// Appends to a byte vector it does not own (which must outlive it).
class EndianBinaryWriter {
public:
    EndianBinaryWriter(std::vector<uint8_t>& out, Endianness order) : out(&out), order(order) {}

    void Write(uint8_t v) { out->push_back(v); }
    void Write(int16_t v) { Put(static_cast<uint16_t>(v), 2); }
    void Write(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
    void Write(int64_t v) { Put(static_cast<uint64_t>(v), 8); }
    void Write(std::span<const uint8_t> bytes) { out->insert(out->end(), bytes.begin(), bytes.end()); }

private:
    void Put(uint64_t v, int bytes);

    std::vector<uint8_t>* out;
    Endianness order;
};

// Reads a byte run it does not own (which must outlive it) from its start.
class EndianBinaryReader {
public:
    EndianBinaryReader(std::span<const uint8_t> in, Endianness order) : in(in), order(order) {}

    uint8_t ReadByte() { return static_cast<uint8_t>(Take(1)); }
    int16_t ReadInt16() { return static_cast<int16_t>(Take(2)); }
    uint16_t ReadUInt16() { return static_cast<uint16_t>(Take(2)); }
    int32_t ReadInt32() { return static_cast<int32_t>(Take(4)); }
    int64_t ReadInt64() { return static_cast<int64_t>(Take(8)); }
    std::vector<uint8_t> ReadBytes(size_t length);

    size_t Position() const { return position; }
    size_t Remaining() const { return in.size() - position; }
    // The same reader over bytes that moved (a vector that grew), at the same position.
    void Rebind(std::span<const uint8_t> bytes) { in = bytes; }

private:
    uint64_t Take(size_t bytes);

    std::span<const uint8_t> in;
    Endianness order;
    size_t position = 0;
};

}  // namespace game
