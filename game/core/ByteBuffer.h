#pragma once
// A frame under construction or a message being written (writer form), or a received frame
// being read (reader form): its bytes with a big-endian writer and reader over them. Reading
// past the end throws EndOfStream.

#include <cstdint>
#include <span>
#include <vector>

#include "game/core/EndianBinary.h"

namespace game {

class ByteBuffer {
public:
    // Writer form over an empty buffer.
    ByteBuffer() = default;
    // Reader form over exactly `bytes`, read from the start.
    explicit ByteBuffer(std::span<const uint8_t> bytes) : data(bytes.begin(), bytes.end()) {}
    explicit ByteBuffer(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}
    // The writer and reader point into this buffer's own bytes.
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    void WriteByte(uint8_t v) { writer.Write(v); }
    void WriteShort(int16_t v) { writer.Write(v); }
    void WriteInt(int32_t v) { writer.Write(v); }
    void WriteLong(int64_t v) { writer.Write(v); }
    void WriteBytes(std::span<const uint8_t> bytes) { writer.Write(bytes); }

    uint8_t ReadByte() { return Reader().ReadByte(); }
    int16_t ReadShort() { return Reader().ReadInt16(); }
    uint16_t ReadUShort() { return Reader().ReadUInt16(); }
    int32_t ReadInt() { return Reader().ReadInt32(); }
    int64_t ReadLong() { return Reader().ReadInt64(); }
    std::vector<uint8_t> ReadBytes(size_t length) { return Reader().ReadBytes(length); }

    // Everything written (or held) so far.
    const std::vector<uint8_t>& ToBytes() const { return data; }
    size_t Remaining() const { return data.size() - reader.Position(); }
    size_t Position() const { return reader.Position(); }

private:
    // Written bytes may have moved the vector's storage since the last read.
    EndianBinaryReader& Reader() {
        reader.Rebind(data);
        return reader;
    }

    std::vector<uint8_t> data;
    EndianBinaryWriter writer{data, Endianness::BigEndian};
    EndianBinaryReader reader{data, Endianness::BigEndian};
};

}  // namespace game
