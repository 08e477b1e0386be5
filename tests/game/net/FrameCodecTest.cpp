#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/ByteBuffer.h"
#include "game/core/EndianBinary.h"
#include "game/net/FrameCodec.h"
#include "game/net/FrameSplitter.h"

using namespace game;
using Bytes = std::vector<uint8_t>;

namespace {
Bytes Reply(int32_t cmd, uint8_t order, int16_t code, Bytes body, bool hasBody = true) {
    ReplyFrame f{cmd, order, code, hasBody, std::move(body)};
    return *EncodeReply(f);
}
// The frames of a batch as arrays of their own.
std::vector<Bytes> Copies(const FrameSplitter::Batch& batch) {
    std::vector<Bytes> out;
    for (auto frame : batch) out.emplace_back(frame.begin(), frame.end());
    return out;
}
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
}  // namespace

TEST(FrameCodecTest, RequestAndReplyLayouts) {
    EXPECT_EQ(*EncodeRequest(400, 3, false, {}), (Bytes{0x00, 0x06, 0x00, 0x00, 0x01, 0x90, 0x03, 0x00}));
    const Bytes body{0xAA, 0xBB, 0xCC};
    EXPECT_EQ(*EncodeRequest(403, 7, true, body),
              (Bytes{0x00, 0x09, 0x00, 0x00, 0x01, 0x93, 0x07, 0x01, 0xAA, 0xBB, 0xCC}));
    // A message with every field at its default: has-body 1 and no bytes.
    EXPECT_EQ(*EncodeRequest(403, 9, true, {}), (Bytes{0x00, 0x06, 0x00, 0x00, 0x01, 0x93, 0x09, 0x01}));

    const Bytes reply{0x00, 0x08, 0x00, 0x00, 0x01, 0x93, 0x07, 0xFF, 0xFF, 0x00};
    auto decoded = DecodeReply(reply);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->cmd, 403);
    EXPECT_EQ(decoded->order, 7);
    EXPECT_EQ(decoded->resultCode, -1);
    EXPECT_FALSE(decoded->hasBody);
    EXPECT_EQ(*EncodeReply(*decoded), reply);

    // Any non-zero flag means a body follows; an empty one is the default message.
    auto empty = DecodeReply(Bytes{0x00, 0x08, 0x00, 0x00, 0x03, 0x21, 0x00, 0x00, 0x00, 0x05});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->hasBody);
    EXPECT_TRUE(empty->body.empty());
}

TEST(FrameCodecTest, RefusesWhatDoesNotFit) {
    EXPECT_TRUE(EncodeRequest(1, 1, true, Bytes(kMaxRequestBody)));
    EXPECT_FALSE(EncodeRequest(1, 1, true, Bytes(kMaxRequestBody + 1)));  // would be sent truncated
    EXPECT_FALSE(EncodeRequest(1, 1, false, Bytes{1}));
    std::string error;
    EXPECT_FALSE(DecodeReply(Bytes{0x00, 0x02, 0, 0}, &error));
    EXPECT_FALSE(DecodeReply(Bytes{0x00, 0x07, 0, 0, 0, 1, 1, 0, 0, 0}, &error));
    EXPECT_FALSE(DecodeReply(Bytes{0x00, 0x09, 0, 0, 0, 1, 1, 0, 0, 0}, &error));
    EXPECT_FALSE(DecodeRequest(Bytes{0x00, 0x06, 0, 0, 0, 1, 1, 2}, &error));
    ByteBuffer b(Bytes{1, 2});
    EXPECT_EQ(b.ReadShort(), 0x0102);
    EXPECT_THROW(b.ReadByte(), EndOfStream);
}

// The byte-order writer and reader in both orders: integers turned byte for byte, byte runs
// as they are, and a read past the end refused.
TEST(FrameCodecTest, TheByteOrderWriterAndReaderKeepTheirOrder) {
    struct Case {
        Endianness order;
        Bytes bytes;
    };
    for (const Case& c : {Case{Endianness::BigEndian, {0x01, 0x02, 0x01, 0x02, 0x03, 0x04, 0, 0, 0, 0, 0, 0, 0, 0x09, 0xAA}},
                          Case{Endianness::LittleEndian, {0x02, 0x01, 0x04, 0x03, 0x02, 0x01, 0x09, 0, 0, 0, 0, 0, 0, 0, 0xAA}}}) {
        Bytes out;
        EndianBinaryWriter writer(out, c.order);
        writer.Write(int16_t{0x0102});
        writer.Write(int32_t{0x01020304});
        writer.Write(int64_t{9});
        writer.Write(Bytes{0xAA});
        EXPECT_EQ(out, c.bytes);
        EndianBinaryReader reader(out, c.order);
        EXPECT_EQ(reader.ReadInt16(), 0x0102);
        EXPECT_EQ(reader.ReadInt32(), 0x01020304);
        EXPECT_EQ(reader.ReadInt64(), 9);
        EXPECT_EQ(reader.ReadBytes(1), Bytes{0xAA});
        EXPECT_THROW(reader.ReadByte(), EndOfStream);
    }
    Bytes out;
    EndianBinaryWriter(out, Endianness::BigEndian).Write(int16_t{-2});
    EXPECT_EQ(EndianBinaryReader(out, Endianness::BigEndian).ReadUInt16(), 0xFFFE);
}

TEST(FrameSplitterTest, KeepsPartialFramesUntilTheyAreWhole) {
    const Bytes a = Reply(801, 0, 0, {0x08, 0x05});
    const Bytes b = Reply(403, 2, 10, {});
    const Bytes c = Reply(402, 0, 0, Bytes(300, 0x11));
    FrameSplitter splitter;
    Bytes first = Join({a, b, Bytes(c.begin(), c.begin() + 5)});
    EXPECT_THAT(Copies(splitter.Append(first)), testing::ElementsAre(a, b));
    EXPECT_EQ(splitter.Buffered(), 5u);
    EXPECT_THAT(Copies(splitter.Append(Bytes(c.begin() + 5, c.end()))), testing::ElementsAre(c));
    EXPECT_EQ(splitter.Buffered(), 0u);

    // One byte of the length field, then the rest of the length but not the frame.
    EXPECT_TRUE(splitter.Append(Bytes(a.begin(), a.begin() + 1)).empty());
    EXPECT_TRUE(splitter.Append(Bytes(a.begin() + 1, a.begin() + 4)).empty());
    EXPECT_THAT(Copies(splitter.Append(Bytes(a.begin() + 4, a.end()))), testing::ElementsAre(a));
}

TEST(FrameSplitterTest, AnyChunkingGivesTheSameFrames) {
    Bytes stream;
    std::vector<Bytes> expected;
    for (int i = 0; i < 40; ++i) {
        expected.push_back(Reply(800 + i, static_cast<uint8_t>(i), static_cast<int16_t>(-i), Bytes(static_cast<size_t>(i * 7), static_cast<uint8_t>(i))));
        stream.insert(stream.end(), expected.back().begin(), expected.back().end());
    }
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, stream.size()}) {
        FrameSplitter splitter;
        std::vector<Bytes> got;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            auto end = std::min(stream.size(), at + chunk);
            for (Bytes& f : Copies(splitter.Append(std::span(stream).subspan(at, end - at)))) got.push_back(std::move(f));
        }
        EXPECT_EQ(got, expected) << "chunk " << chunk;
    }
}

// A chunk given with its owner is not copied: its whole frames are views into it, and only a
// frame cut across reads is put together, in the splitter's block. A chunk given without owner
// may be reused by its caller: its frames lie in the block. A batch still held reads the same
// however much arrives after it.
TEST(FrameSplitterTest, HandsOutViewsIntoOwnedChunksAndCopiesOnlyWhatIsCut) {
    const Bytes a = Reply(801, 1, 0, Bytes(100, 0xA1));
    const Bytes b = Reply(802, 2, 0, Bytes(50, 0xB2));
    const Bytes c = Reply(803, 3, 0, Bytes(4000, 0xC3));
    const auto owned = [](const Bytes& bytes) {
        std::shared_ptr<uint8_t[]> chunk(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), chunk.get());
        return chunk;
    };
    FrameSplitter splitter;
    const Bytes firstBytes = Join({a, b, Bytes(c.begin(), c.begin() + 1000)});
    const auto first = owned(firstBytes);
    FrameSplitter::Batch held = splitter.Append({first.get(), firstBytes.size()}, first);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].data(), first.get());
    EXPECT_EQ(held[1].data(), first.get() + a.size());
    EXPECT_EQ(splitter.Buffered(), 1000u);

    // The rest of the cut frame and one whole frame in the next read.
    const Bytes secondBytes = Join({Bytes(c.begin() + 1000, c.end()), b});
    const auto second = owned(secondBytes);
    FrameSplitter::Batch next = splitter.Append({second.get(), secondBytes.size()}, second);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(Copies(next), (std::vector<Bytes>{c, b}));
    EXPECT_EQ(next[1].data(), second.get() + (c.size() - 1000));
    EXPECT_TRUE(next[0].data() < second.get() || next[0].data() >= second.get() + secondBytes.size());

    // Far more than a block's worth in read-sized chunks without owner, each batch dropped at
    // once and each chunk scribbled over by its caller afterwards.
    Bytes rest;
    for (int i = 0; i < 100; ++i) rest = Join({rest, Reply(900, static_cast<uint8_t>(i), 0, Bytes(3000, static_cast<uint8_t>(i)))});
    std::vector<Bytes> later;
    for (size_t at = 0; at < rest.size(); at += 8192) {
        Bytes piece(rest.begin() + static_cast<std::ptrdiff_t>(at), rest.begin() + static_cast<std::ptrdiff_t>(std::min(rest.size(), at + 8192)));
        for (Bytes& f : Copies(splitter.Append(piece))) later.push_back(std::move(f));
        std::fill(piece.begin(), piece.end(), 0xEE);
    }
    ASSERT_EQ(later.size(), 100u);
    EXPECT_EQ(later[99], Reply(900, 99, 0, Bytes(3000, 99)));
    EXPECT_EQ(splitter.Buffered(), 0u);
    EXPECT_THAT(Copies(held), testing::ElementsAre(a, b));
    EXPECT_EQ(Copies(next), (std::vector<Bytes>{c, b}));
}

TEST(FrameSplitterTest, LengthBelowTheHeaderBreaksTheStream) {
    FrameSplitter splitter;
    const Bytes good = Reply(2, 0, 0, {});
    EXPECT_THAT(Copies(splitter.Append(Join({good, Bytes{0x00, 0x00, 0x01}, good}))), testing::ElementsAre(good));
    EXPECT_TRUE(splitter.Broken());
    EXPECT_TRUE(splitter.Append(good).empty());
    splitter.Reset();
    EXPECT_THAT(Copies(splitter.Append(good)), testing::ElementsAre(good));
}
