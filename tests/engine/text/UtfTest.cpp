/*
 * Checks conversions between UTF-8, UTF-16 and code points, with lengths and substrings counted in
 * UTF-16 units although the strings are stored as UTF-8. Malformed bytes are never an error here:
 * they count as one unit each, become the replacement character when sanitised, and make the
 * validity check fail.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/text/Utf.h"

using namespace engine;

TEST(UtfTest, LengthCountsUtf16UnitsAndInvalidBytesAsOne) {
    EXPECT_EQ(Utf16Length(""), 0u);
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("\xE4\xB8\xAD\xE6\x96\x87"), 2u);           // 中文
    EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);                   // an emoji: a surrogate pair
    EXPECT_EQ(Utf16Length("a\xFF"
                          "b"),
              3u);                           // invalid byte
    // Each byte of a broken sequence counts by itself, so two bytes left of a three-byte character
    // give 2, and the encoded surrogate below gives 3.
    EXPECT_EQ(Utf16Length("\xE4\xB8"), 2u);                            // truncated sequence
    EXPECT_EQ(Utf16Length("\xC0\x80"), 2u);                            // overlong form
    EXPECT_EQ(Utf16Length("\xED\xA0\x80"), 3u);                        // encoded surrogate
}

TEST(UtfTest, SubstringByUtf16Units) {
    const std::string text = "a\xE4\xB8\xAD\xF0\x9F\x98\x80z";  // a 中 😀 z
    EXPECT_EQ(Utf16Substring(text, 0, 2), "a\xE4\xB8\xAD");
    EXPECT_EQ(Utf16Substring(text, 2, 2), "\xF0\x9F\x98\x80");
    // The units are a = 0, 中 = 1, the emoji = 2 and 3, z = 4. Starting at 3 leaves half of the
    // pair, which UTF-8 cannot express, so U+FFFD stands in for it.
    EXPECT_EQ(Utf16Substring(text, 3), "\xEF\xBF\xBDz");               // half a pair
    EXPECT_EQ(Utf16Substring(text, 1, 100), "\xE4\xB8\xAD\xF0\x9F\x98\x80z");
    // The text has five units; a start beyond them gives an empty string, just as an excessive
    // count above is cut to what remains.
    EXPECT_EQ(Utf16Substring(text, 9, 1), "");
}

TEST(UtfTest, RoundTripsAndSanitises) {
    const std::string text = "x\xE4\xB8\xAD\xF0\x9F\x98\x80";
    EXPECT_EQ(FromUtf16(ToUtf16(text)), text);
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
    EXPECT_EQ(SanitizeUtf8("a\xFF"), "a\xEF\xBF\xBD");
    EXPECT_TRUE(IsValidUtf8(text));
    // A replacement character already in the text is valid, so the output of SanitizeUtf8 passes
    // this check.
    EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));
    EXPECT_FALSE(IsValidUtf8("a\xFF"));
}
