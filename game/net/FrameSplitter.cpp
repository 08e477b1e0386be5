#include "game/net/FrameSplitter.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace game {

namespace {
// Eight 8192-byte reads to a block when chunks come without owner.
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

void FrameSplitter::Keep(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    Reserve(bytes.size());
    std::memcpy(block.get() + end, bytes.data(), bytes.size());
    end += bytes.size();
}

FrameSplitter::Batch FrameSplitter::Append(std::span<const uint8_t> chunk, Owner owner) {
    Batch batch;
    if (broken || chunk.empty()) return batch;
    // A chunk the caller may reuse is copied first; its frames are then views into the block.
    if (!owner) {
        Keep(chunk);
        chunk = {};
    }
    // Positions count through the bytes kept so far followed by the chunk. With a chunk given
    // with its owner only the first frame can begin in the kept bytes, as they never hold a
    // whole frame then.
    const size_t held = end - start;
    const size_t total = held + chunk.size();
    const uint8_t* kept = block ? block.get() + start : nullptr;
    const auto byteAt = [&](size_t at) -> size_t { return at < held ? kept[at] : chunk[at - held]; };
    found.clear();
    size_t at = 0;
    // With exactly two bytes buffered the splitter waits for more, even when they are a length.
    while (at < held && total - at > 2) {
        const size_t whole = 2 + (byteAt(at) << 8 | byteAt(at + 1));
        if (whole < 2u + minLength) {
            broken = true;
            break;
        }
        if (total - at < whole) break;
        // Cut across reads: the rest of it joins the kept bytes, where it is then whole.
        if (at + whole > held) Keep(chunk.first(at + whole - held));
        found.emplace_back(block.get() + start + at, whole);
        batch.block = block;
        at += whole;
    }
    // The frames that lie whole in the chunk, with no copy; none while the first is unfinished.
    const size_t first = at >= held ? at - held : chunk.size();
    size_t next = first;
    const uint8_t* bytes = chunk.data();
    // Where a length lies depends on the one before: the chunk's lines are asked for all at once
    // so that the walk does not wait for them one at a time.
    for (size_t line = 0; line < chunk.size(); line += 64) __builtin_prefetch(bytes + line);
    for (size_t whole; !broken && chunk.size() - next > 2; next += whole) {
        whole = 2 + (static_cast<size_t>(bytes[next]) << 8 | bytes[next + 1]);
        if (whole < 2u + minLength) {
            broken = true;
            break;
        }
        if (chunk.size() - next < whole) break;
        found.emplace_back(bytes + next, whole);
    }
    if (next > first) batch.chunk = owner;
    // What is left unfinished stays: the kept bytes from the first frame still open, or else
    // the chunk's rest.
    if (at < held) {
        start += at;
        Keep(chunk);
    } else {
        start = end;
        Keep(chunk.subspan(next));
    }
    // Handed to the batch in one piece; the list keeps its memory for the next chunk.
    batch.frames.assign(found.begin(), found.end());
    return batch;
}

void FrameSplitter::Reset() {
    block.reset();
    capacity = start = end = 0;
    broken = false;
}

}  // namespace game
