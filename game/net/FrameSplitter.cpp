#include "game/net/FrameSplitter.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace game {

namespace {
// Eight 8192-byte reads to a block: a block change copies at most one unfinished frame.
constexpr size_t kBlockBytes = 64 * 1024;
}  // namespace

void FrameSplitter::Reserve(size_t more) {
    if (capacity - end >= more) return;
    const size_t pending = end - start;
    const size_t needed = pending + more;
    // Alone with the block (the frames handed out from it are gone), it can be reused: the
    // fence orders the other threads' reads of those frames before the writes here.
    if (block && block.use_count() == 1 && capacity >= needed) {
        std::atomic_thread_fence(std::memory_order_acquire);
        std::memmove(block.get(), block.get() + start, pending);
    } else {
        const size_t size = std::max(kBlockBytes, needed);
        std::shared_ptr<uint8_t[]> fresh(new uint8_t[size]);
        if (pending > 0) std::memcpy(fresh.get(), block.get() + start, pending);
        block = std::move(fresh);
        capacity = size;
    }
    start = 0;
    end = pending;
}

FrameSplitter::Batch FrameSplitter::Append(std::span<const uint8_t> chunk) {
    Batch batch;
    if (broken || chunk.empty()) return batch;
    Reserve(chunk.size());
    std::memcpy(block.get() + end, chunk.data(), chunk.size());
    end += chunk.size();
    const uint8_t* bytes = block.get();
    // With exactly two bytes buffered the splitter waits for more, even when they are a length.
    while (end - start > 2) {
        const size_t length = (static_cast<size_t>(bytes[start]) << 8) | bytes[start + 1];
        if (length < minLength) {
            broken = true;
            break;
        }
        if (end - start - 2 < length) break;
        batch.frames.emplace_back(bytes + start, 2 + length);
        start += 2 + length;
    }
    if (!batch.frames.empty()) batch.block = block;
    return batch;
}

void FrameSplitter::Reset() {
    block.reset();
    capacity = start = end = 0;
    broken = false;
}

}  // namespace game
