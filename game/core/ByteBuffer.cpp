/*
 * Big-endian integer and byte-run reads that check the remaining length before they touch the
 * data, so a read that throws EndOfStream leaves the position where it was.
 */
#include "game/core/ByteBuffer.h"

namespace game {

uint64_t ByteBuffer::ReadBig(size_t bytes) {
    if (Remaining() < bytes) throw EndOfStream();
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = (v << 8) | data[position + i];
    position += bytes;
    return v;
}

std::vector<uint8_t> ByteBuffer::ReadBytes(size_t length) {
    if (Remaining() < length) throw EndOfStream();
    std::vector<uint8_t> out(data.begin() + static_cast<std::ptrdiff_t>(position),
                             data.begin() + static_cast<std::ptrdiff_t>(position + length));
    position += length;
    return out;
}

}  // namespace game
