/*
 * Feeds hand-built byte strings to the header readers and checks what they make of good, damaged
 * and foreign data. No asset files are opened, so a case shows the exact bytes that matter. The
 * last test covers the string helpers, which derive a short name and a colour from an asset path.
 */
#include "engine/assets/Decoders.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(DecodersTest, ImageSizeFromPngAndJpegHeaders) {
    // The explicit length is needed because the bytes contain zeros, at which a plain C string
    // would end. Both sizes are big-endian: 0x04DA is 1242 and 0x08A0 is 2208.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x04\xDA\0\0\x08\xA0", 24);
    auto size = ReadImageSize(png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 1242);
    EXPECT_EQ(size->height, 2208);

    // SOI, an APP0 segment to skip, then a baseline frame header of 300 × 200.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x00\xC8\x01\x2C", 17);
    // A JPEG frame header stores the height first: 00 C8 is 200, then 01 2C is 300.
    size = ReadImageSize(jpeg);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 300);
    EXPECT_EQ(size->height, 200);

    const std::string bad[] = {
        "",
        "GIF89a...",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x01", 24),        // zero width
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\x7F\0\0\0\0\0\0\x01", 24),      // absurd width
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIDAT\0\0\0\x01\0\0\0\x01", 24),      // no header chunk
        std::string("\xFF\xD8\xFF\xE0\x00\x00", 6),                                 // segment length 0
        std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6),                                 // runs past the end
    };
    for (const auto& b : bad) EXPECT_FALSE(ReadImageSize(b)) << b.size();
}

TEST(DecodersTest, WaveLengthAndItsGuards) {
    // Builds a 44-byte header followed by the given number of zero bytes; dataSize is just what
    // the header claims, so the two can disagree.
    auto wave = [](uint32_t byteRate, uint32_t dataSize, size_t actual) {
        std::string s("RIFF\0\0\0\0WAVEfmt ", 16);
        s += std::string("\x10\0\0\0\x01\0\x01\0\x40\x1F\0\0", 12);
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((byteRate >> (8 * i)) & 0xFF));
        s += std::string("\x02\0\x10\0", 4);
        s += "data";
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((dataSize >> (8 * i)) & 0xFF));
        s += std::string(actual, '\0');
        return s;
    };
    // 8000 bytes at 16000 bytes per second last 500 ms; the next case counts the 1600 bytes
    // present, giving 100 ms.
    EXPECT_EQ(ReadWaveLengthMs(wave(16000, 8000, 8000)), 500);
    EXPECT_EQ(ReadWaveLengthMs(wave(16000, 0xFFFFFFFF, 1600)), 100);  // claims more than it holds
    EXPECT_EQ(ReadWaveLengthMs(wave(0, 100, 100)), std::nullopt);     // no divide by a zero rate
    EXPECT_EQ(ReadWaveLengthMs("OggS...."), std::nullopt);
}

TEST(DecodersTest, NamesAndPlaceholderColours) {
    EXPECT_EQ(AssetName("Assets/Art/Icon/Item/gem.png"), "gem");
    EXPECT_EQ(AssetName("Assets/Prefabs/UI/UIMain.prefab"), "UIMain");
    EXPECT_EQ(AssetName("noext"), "noext");
    EXPECT_EQ(PlaceholderColour("a"), PlaceholderColour("a"));
    EXPECT_NE(PlaceholderColour("Assets/a.png"), PlaceholderColour("Assets/b.png"));
}

}  // namespace
