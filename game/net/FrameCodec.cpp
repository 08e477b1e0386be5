/*
 * Converts single request and reply frames between structs and wire bytes. Encoders refuse what
 * the length field cannot express; decoders take exactly one whole frame and check its size before
 * reading fields in wire order.
 */
#include "game/net/FrameCodec.h"

#include "game/core/ByteBuffer.h"

namespace game {

std::optional<std::vector<uint8_t>> EncodeRequest(int32_t cmd, uint8_t order, bool hasBody, std::span<const uint8_t> body) {
    // A body without its flag would be refused by DecodeRequest, so it is not sent.
    if (!hasBody && !body.empty()) return std::nullopt;
    if (body.size() > kMaxRequestBody) return std::nullopt;
    ByteBuffer b;
    // A 3-byte body gives length 9 in an 11-byte frame. The casts keep the bit pattern: 40000
    // passes through the signed parameter as -25536, yet ReadUShort reads 40000 again.
    b.WriteShort(static_cast<int16_t>(static_cast<uint16_t>(body.size() + 6)));
    b.WriteInt(cmd);
    b.WriteByte(order);
    b.WriteByte(hasBody ? 1 : 0);
    b.WriteBytes(body);
    return b.ToBytes();
}

std::optional<std::vector<uint8_t>> EncodeReply(const ReplyFrame& frame) {
    if (frame.body.size() > kMaxReplyBody) return std::nullopt;
    ByteBuffer b;
    b.WriteShort(static_cast<int16_t>(static_cast<uint16_t>(frame.body.size() + 8)));
    b.WriteInt(frame.cmd);
    b.WriteByte(frame.order);
    b.WriteShort(frame.resultCode);
    b.WriteByte(frame.hasBody ? 1 : 0);
    b.WriteBytes(frame.body);
    return b.ToBytes();
}

std::optional<ReplyFrame> DecodeReply(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<ReplyFrame> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < kReplyHeaderSize) return fail("reply frame shorter than its header");
    ByteBuffer b(bytes);
    const uint16_t length = b.ReadUShort();
    if (length < 8) return fail("reply frame length below 8");
    // The length does not count its own two bytes: an empty reply has length 8 and size 10.
    if (static_cast<size_t>(length) + 2 != bytes.size()) return fail("reply frame length disagrees with its size");
    ReplyFrame f;
    f.cmd = b.ReadInt();
    f.order = b.ReadByte();
    f.resultCode = b.ReadShort();
    f.hasBody = b.ReadByte() != 0;
    // The check for 8 above keeps this subtraction from wrapping. With a zero flag the remaining
    // bytes stay unread.
    if (f.hasBody) f.body = b.ReadBytes(length - 8u);
    return f;
}

std::optional<RequestFrame> DecodeRequest(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<RequestFrame> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < kRequestHeaderSize) return fail("request frame shorter than its header");
    ByteBuffer b(bytes);
    const uint16_t length = b.ReadUShort();
    if (length < 6) return fail("request frame length below 6");
    if (static_cast<size_t>(length) + 2 != bytes.size()) return fail("request frame length disagrees with its size");
    RequestFrame f;
    f.cmd = b.ReadInt();
    f.order = b.ReadByte();
    const uint8_t flag = b.ReadByte();
    // Stricter than replies, where any non-zero flag means a body.
    if (flag > 1) return fail("request has-body flag is neither 0 nor 1");
    f.hasBody = flag == 1;
    f.body = b.ReadBytes(length - 6u);
    // The body is read before this test so that bytes behind a zero flag are noticed.
    if (!f.hasBody && !f.body.empty()) return fail("request without body carries bytes");
    return f;
}

}  // namespace game
