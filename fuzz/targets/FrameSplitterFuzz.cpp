// Arbitrary bytes cut into arbitrary chunks: the splitter never crashes, gives the same frames
// for any chunking, with or without the chunks' owners, keeps its buffer bounded, never lets a
// frame it handed out change, and every frame it gives decodes or is refused.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "game/net/FrameCodec.h"
#include "game/net/FrameSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the chunk size of the second pass.
    const size_t chunk = 1 + data[0] % 97;
    const uint8_t* stream = data + 1;
    const size_t length = size - 1;

    using Frame = std::vector<uint8_t>;
    game::FrameSplitter whole;
    std::vector<Frame> expected;
    for (auto f : whole.Append({stream, length})) expected.emplace_back(f.begin(), f.end());

    // Chunks come in turn with their owner (their whole frames are views into them) and without
    // (the caller then scribbles over its chunk). A batch kept while later chunks arrive must
    // still read as it did when it came.
    game::FrameSplitter pieces;
    std::vector<std::pair<game::FrameSplitter::Batch, size_t>> kept;
    std::vector<Frame> got;
    for (size_t at = 0; at < length; at += chunk) {
        const size_t n = std::min(chunk, length - at);
        const bool owned = at / chunk % 2 == 1;
        std::shared_ptr<uint8_t[]> bytes(new uint8_t[n]);
        std::memcpy(bytes.get(), stream + at, n);
        auto batch = owned ? pieces.Append({bytes.get(), n}, bytes) : pieces.Append({bytes.get(), n});
        if (!owned) std::memset(bytes.get(), 0xA5, n);
        const size_t first = got.size();
        for (auto f : batch) got.emplace_back(f.begin(), f.end());
        if (at / chunk % 3 == 0) kept.emplace_back(std::move(batch), first);
        if (pieces.Buffered() > 65537 + chunk) std::abort();
    }
    if (got != expected || whole.Broken() != pieces.Broken()) std::abort();
    for (const auto& [batch, first] : kept)
        for (size_t i = 0; i < batch.size(); ++i)
            if (!std::equal(batch[i].begin(), batch[i].end(), got[first + i].begin(), got[first + i].end())) std::abort();
    for (auto& f : got) (void)game::DecodeReply(f);
    return 0;
}
