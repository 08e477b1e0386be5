#pragma once
// The two frame layouts of the game-server protocol (all integers big-endian; the length counts
// every byte after itself):
//   request  (client → server): u16 length = body + 6 | i32 cmd | u8 order | u8 hasBody | body
//   reply/push (server → client): u16 length = body + 8 | i32 cmd | u8 order | i16 resultCode |
//                                 u8 hasBody (any non-zero: a body follows, maybe empty) | body

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

constexpr size_t kRequestHeaderSize = 8;   // length field included
constexpr size_t kReplyHeaderSize = 10;
constexpr size_t kMaxRequestBody = 65535 - 6;  // 65,529
constexpr size_t kMaxReplyBody = 65535 - 8;    // 65,527

struct RequestFrame {
    int32_t cmd = 0;
    uint8_t order = 0;
    bool hasBody = false;
    std::vector<uint8_t> body;
};

struct ReplyFrame {
    int32_t cmd = 0;
    uint8_t order = 0;
    int16_t resultCode = 0;
    bool hasBody = false;  // false: no message at all; true with an empty body: the default message
    std::vector<uint8_t> body;
};

// The encoded request; nullopt when the body does not fit the 16-bit length (the frame would be
// cut short on the wire).
std::optional<std::vector<uint8_t>> EncodeRequest(int32_t cmd, uint8_t order, bool hasBody, std::span<const uint8_t> body);
std::optional<std::vector<uint8_t>> EncodeReply(const ReplyFrame& frame);

// Decodes one whole frame (length field included). nullopt, with the reason in `error`, when
// the frame is shorter than its header or its length disagrees with its size.
std::optional<ReplyFrame> DecodeReply(std::span<const uint8_t> frame, std::string* error = nullptr);
std::optional<RequestFrame> DecodeRequest(std::span<const uint8_t> frame, std::string* error = nullptr);

}  // namespace game
