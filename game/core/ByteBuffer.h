#pragma once
// A byte writer over a growable buffer; multi-byte integers are big-endian.

#include <cstdint>
#include <span>
#include <vector>

namespace game {

class ByteBuffer {
public:
    ByteBuffer() = default;

    // A signed 64-bit integer as 8 bytes, most significant first.
    void WriteLong(int64_t v) {
        const auto u = static_cast<uint64_t>(v);
        for (int shift = 56; shift >= 0; shift -= 8) stream.push_back(static_cast<uint8_t>(u >> shift));
    }
    // The bytes unchanged.
    void WriteBytes(std::span<const uint8_t> v) { stream.insert(stream.end(), v.begin(), v.end()); }
    // Everything written so far, as a new array.
    std::vector<uint8_t> ToBytes() const { return stream; }

private:
    std::vector<uint8_t> stream;
};

}  // namespace game
