#pragma once
// Cuts a byte stream into frames by their 16-bit length prefix. One splitter belongs to one
// connection, so a half frame of an old connection can never join the next one.
//
// Frames are handed out as views, in batches that keep the bytes they view alive (also on
// another thread). A chunk given with its owner is not copied: the frames that lie whole in it
// are views into it. Only what a chunk leaves unfinished is copied, into a block of the
// splitter's own, and a frame cut across reads is handed out from there once it is whole. A
// chunk given without an owner may be reused by the caller, so it is copied into the block
// first. Bytes a batch views are never written again; when no batch holds the block any more
// it is reused. The unfinished part never exceeds one frame plus one chunk.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace game {

class FrameSplitter {
public:
    // One whole frame, length field included; valid while the batch it came in lives.
    using FrameView = std::span<const uint8_t>;
    using Owner = std::shared_ptr<const uint8_t[]>;

    // The frames one chunk completed, in order, and what they lie in.
    class Batch {
    public:
        bool empty() const { return frames.empty(); }
        size_t size() const { return frames.size(); }
        FrameView operator[](size_t i) const { return frames[i]; }
        std::vector<FrameView>::const_iterator begin() const { return frames.begin(); }
        std::vector<FrameView>::const_iterator end() const { return frames.end(); }

    private:
        friend class FrameSplitter;
        Owner block;  // the frame cut across reads, or every frame of a chunk given without owner
        Owner chunk;  // the frames that lay whole in a chunk given with its owner
        std::vector<FrameView> frames;
    };

    // The smallest length field a frame may have (8 for replies and pushes, 6 for requests).
    explicit FrameSplitter(uint16_t minLength = 8) : minLength(minLength) {}

    // Appends a chunk and returns every frame it completes. With `owner` (what keeps `chunk`
    // alive) the frames lying whole in the chunk are views into it. A frame whose length field
    // is below `minLength` cannot hold its own header: splitting stops, `Broken()` turns true
    // and the connection is to be closed (no later byte can be trusted to start a frame).
    Batch Append(std::span<const uint8_t> chunk, Owner owner = nullptr);

    bool Broken() const { return broken; }
    // Bytes received and not yet handed out.
    size_t Buffered() const { return end - start; }
    void Reset();

private:
    // Makes room for `more` bytes behind the unfinished ones.
    void Reserve(size_t more);
    // Appends bytes behind the unfinished ones.
    void Keep(std::span<const uint8_t> bytes);

    std::shared_ptr<uint8_t[]> block;
    std::vector<FrameView> found;  // scratch of Append
    size_t capacity = 0;
    size_t start = 0;  // first byte not yet handed out
    size_t end = 0;    // one past the last byte kept
    uint16_t minLength;
    bool broken = false;
};

}  // namespace game
