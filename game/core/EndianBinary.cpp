/*
 * Builds and splits integers byte by byte with shifts, so the result does not depend on the
 * machine's own byte order.
 */
#include "game/core/EndianBinary.h"

namespace game {

void EndianBinaryWriter::Put(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // For 0x1234 in 2 bytes, big-endian shifts by 8 then 0 and appends 12 34; little-endian
        // shifts by 0 then 8 and appends 34 12.
        const int shift = order == Endianness::BigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        out->push_back(static_cast<uint8_t>(v >> shift));
    }
}

uint64_t EndianBinaryReader::Take(size_t bytes) {
    // Checked before anything is consumed, so a failed read does not move the position.
    if (Remaining() < bytes) throw EndOfStream();
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i) {
        const uint64_t b = in[position + i];
        if (order == Endianness::BigEndian)
            v = (v << 8) | b;
        else
            v |= b << (8 * i);
    }
    position += bytes;
    return v;
}

std::vector<uint8_t> EndianBinaryReader::ReadBytes(size_t length) {
    if (Remaining() < length) throw EndOfStream();
    std::vector<uint8_t> out(in.begin() + static_cast<std::ptrdiff_t>(position),
                             in.begin() + static_cast<std::ptrdiff_t>(position + length));
    position += length;
    return out;
}

}  // namespace game
