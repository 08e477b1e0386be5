// Arbitrary bytes cut into arbitrary chunks: the splitter never crashes, gives the same frames
// for any chunking, keeps its buffer bounded, and every frame it gives decodes or is refused.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/net/FrameCodec.h"
#include "game/net/FrameSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the chunk size of the second pass.
    const size_t chunk = 1 + data[0] % 97;
    const uint8_t* stream = data + 1;
    const size_t length = size - 1;

    game::FrameSplitter whole;
    auto expected = whole.Append({stream, length});

    game::FrameSplitter pieces;
    std::vector<game::FrameSplitter::Frame> got;
    for (size_t at = 0; at < length; at += chunk) {
        size_t n = std::min(chunk, length - at);
        for (auto& f : pieces.Append({stream + at, n})) got.push_back(std::move(f));
        if (pieces.Buffered() > 65537 + chunk) std::abort();
    }
    if (got != expected || whole.Broken() != pieces.Broken()) std::abort();
    for (auto& f : got) (void)game::DecodeReply(f);
    return 0;
}
