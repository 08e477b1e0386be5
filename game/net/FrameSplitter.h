#pragma once
// Cuts a byte stream into frames by their 16-bit length prefix. One splitter belongs to one
// connection, so a half frame of an old connection can never join the next one. The buffer
// holds at most one unfinished frame plus one read chunk.

#include <cstdint>
#include <span>
#include <vector>

namespace game {

class FrameSplitter {
public:
    // Whole frames (length field included), in order.
    using Frame = std::vector<uint8_t>;

    // Appends a chunk and returns every frame it completes. A frame whose length field is below
    // `minLength` cannot hold its own header: splitting stops, `Broken()` turns true and the
    // connection is to be closed (no later byte can be trusted to start a frame).
    std::vector<Frame> Append(std::span<const uint8_t> chunk);

    bool Broken() const { return broken; }
    size_t Buffered() const { return buffer.size() - start; }
    void Reset();

    // The smallest length field a frame may have (8 for replies and pushes, 6 for requests).
    explicit FrameSplitter(uint16_t minLength = 8) : minLength(minLength) {}

private:
    std::vector<uint8_t> buffer;
    size_t start = 0;
    uint16_t minLength;
    bool broken = false;
};

}  // namespace game
