#pragma once
// A frame under construction or a message being written (writer form), or a received frame
// being read (reader form). Every multi-byte integer is big-endian. Reading past the end throws
// EndOfStream.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace game {

class EndOfStream : public std::runtime_error {
public:
    EndOfStream() : std::runtime_error("Unable to read beyond the end of the stream.") {}
};

class ByteBuffer {
public:
    // Writer form over an empty buffer.
    ByteBuffer() = default;
    // Reader form over exactly `bytes`, read from the start.
    explicit ByteBuffer(std::span<const uint8_t> bytes) : data(bytes.begin(), bytes.end()) {}
    explicit ByteBuffer(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

    void WriteByte(uint8_t v) { data.push_back(v); }
    void WriteShort(int16_t v) { WriteBig(static_cast<uint16_t>(v), 2); }
    void WriteInt(int32_t v) { WriteBig(static_cast<uint32_t>(v), 4); }
    void WriteLong(int64_t v) { WriteBig(static_cast<uint64_t>(v), 8); }
    void WriteBytes(std::span<const uint8_t> bytes) { data.insert(data.end(), bytes.begin(), bytes.end()); }

    uint8_t ReadByte() { return static_cast<uint8_t>(ReadBig(1)); }
    int16_t ReadShort() { return static_cast<int16_t>(ReadBig(2)); }
    uint16_t ReadUShort() { return static_cast<uint16_t>(ReadBig(2)); }
    int32_t ReadInt() { return static_cast<int32_t>(ReadBig(4)); }
    int64_t ReadLong() { return static_cast<int64_t>(ReadBig(8)); }
    std::vector<uint8_t> ReadBytes(size_t length);

    // Everything written (or held) so far.
    const std::vector<uint8_t>& ToBytes() const { return data; }
    size_t Remaining() const { return data.size() - position; }
    size_t Position() const { return position; }

private:
    void WriteBig(uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    uint64_t ReadBig(size_t bytes);

    std::vector<uint8_t> data;
    size_t position = 0;
};

}  // namespace game
