#pragma once
// Cuts a byte stream into frames by their 16-bit length prefix. One splitter belongs to one
// connection, so a half frame of an old connection can never join the next one.
//
// Each chunk is copied once, to the end of a block that the splitter shares with the frames it
// hands out: a frame is a view into the block, and the batch it comes in keeps the block alive,
// also on another thread. Bytes a batch views are never written again. When a chunk does not
// fit behind the block's bytes, only the unfinished frame moves to the front of a fresh block
// (or of the same one, once no batch holds it any more). The unfinished part never exceeds one
// frame plus one chunk.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace game {

class FrameSplitter {
public:
    // One whole frame, length field included; valid while the batch it came in lives.
    using FrameView = std::span<const uint8_t>;

    // The frames one chunk completed, in order, and the block they lie in.
    class Batch {
    public:
        bool empty() const { return frames.empty(); }
        size_t size() const { return frames.size(); }
        FrameView operator[](size_t i) const { return frames[i]; }
        std::vector<FrameView>::const_iterator begin() const { return frames.begin(); }
        std::vector<FrameView>::const_iterator end() const { return frames.end(); }

    private:
        friend class FrameSplitter;
        std::shared_ptr<const uint8_t[]> block;
        std::vector<FrameView> frames;
    };

    // The smallest length field a frame may have (8 for replies and pushes, 6 for requests).
    explicit FrameSplitter(uint16_t minLength = 8) : minLength(minLength) {}

    // Appends a chunk and returns every frame it completes. A frame whose length field is below
    // `minLength` cannot hold its own header: splitting stops, `Broken()` turns true and the
    // connection is to be closed (no later byte can be trusted to start a frame).
    Batch Append(std::span<const uint8_t> chunk);

    bool Broken() const { return broken; }
    // Bytes received and not yet handed out.
    size_t Buffered() const { return end - start; }
    void Reset();

private:
    // Makes room for `more` bytes behind the unfinished ones.
    void Reserve(size_t more);

    std::shared_ptr<uint8_t[]> block;
    size_t capacity = 0;
    size_t start = 0;  // first byte not yet handed out
    size_t end = 0;    // one past the last byte received
    uint16_t minLength;
    bool broken = false;
};

}  // namespace game
