#include "game/net/FrameSplitter.h"

namespace game {

std::vector<FrameSplitter::Frame> FrameSplitter::Append(std::span<const uint8_t> chunk) {
    std::vector<Frame> frames;
    if (broken) return frames;
    buffer.insert(buffer.end(), chunk.begin(), chunk.end());
    // With exactly two bytes buffered the splitter waits for more, even when they are a length.
    while (buffer.size() - start > 2) {
        const size_t length = (static_cast<size_t>(buffer[start]) << 8) | buffer[start + 1];
        if (length < minLength) {
            broken = true;
            break;
        }
        if (buffer.size() - start - 2 < length) break;
        frames.emplace_back(buffer.begin() + static_cast<std::ptrdiff_t>(start),
                            buffer.begin() + static_cast<std::ptrdiff_t>(start + 2 + length));
        start += 2 + length;
    }
    // Keep only the unfinished remainder, at the front.
    if (start > 0) {
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(start));
        start = 0;
    }
    return frames;
}

void FrameSplitter::Reset() {
    buffer.clear();
    start = 0;
    broken = false;
}

}  // namespace game
