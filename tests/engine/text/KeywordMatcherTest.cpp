/*
 * Checks a matcher that finds several keywords in UTF-8 text and masks them, one mask character
 * for each character covered. Hand-picked cases pin down overlaps, empty keywords and multi-byte
 * characters. A random test then compares the matcher with a simple search that is easy to verify.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/text/KeywordMatcher.h"
#include "engine/text/Utf.h"

using namespace engine;

namespace {
const char32_t kMask = U'\u5624';
// The same character as kMask in UTF-8, so the two must change together.
const std::string kMaskUtf8 = "\xE5\x98\xA4";
}  // namespace

TEST(KeywordMatcherTest, FindsAndMasksInsideLongerTextKeepingTheLength) {
    KeywordMatcher m({"bc", "\xE5\x9D\x8F\xE4\xBA\xBA", "", "cde", "he", "she", "hers"});  // 坏人
    // Seven entries are given, but the empty one is not counted.
    EXPECT_EQ(m.KeywordCount(), 6u);
    EXPECT_TRUE(m.ContainsAny("abcd"));
    EXPECT_FALSE(m.ContainsAny("acbd"));
    EXPECT_EQ(m.ReplaceAll("abcd", kMask), "a" + kMaskUtf8 + kMaskUtf8 + "d");

    // Overlapping occurrences are all masked.
    EXPECT_EQ(m.ReplaceAll("bcde", U'*'), "****");
    // In "ushers", "she" covers positions 1 to 3, "he" 2 to 3 and "hers" 2 to 5. The mask is their
    // union, 1 to 5, so a matcher that stopped at the first hit would leave "rs" visible.
    EXPECT_EQ(m.ReplaceAll("ushers", U'*'), "u*****");

    const std::string chinese = "\xE4\xBD\xA0\xE6\x98\xAF\xE5\x9D\x8F\xE4\xBA\xBA\xE5\x90\x97";  // 你是坏人吗
    auto masked = m.ReplaceAll(chinese, kMask);
    EXPECT_EQ(DecodeUtf8(masked).size(), DecodeUtf8(chinese).size());
    EXPECT_EQ(masked, "\xE4\xBD\xA0\xE6\x98\xAF" + kMaskUtf8 + kMaskUtf8 + "\xE5\x90\x97");

    auto first = m.FindFirst("xxshe");
    ASSERT_TRUE(first);
    // "he" ends at the same character as "she", but the match that starts earlier is reported.
    EXPECT_EQ(first->start, 2u);
    EXPECT_EQ(first->length, 3u);
}

TEST(KeywordMatcherTest, EmptyListKnowsNoWords) {
    KeywordMatcher none;
    EXPECT_FALSE(none.ContainsAny("anything"));
    EXPECT_EQ(none.ReplaceAll("anything", kMask), "anything");
}

TEST(KeywordMatcherTest, AgreesWithANaiveSearchOnRandomTexts) {
    // A fixed seed keeps a failure repeatable.
    Random random(7);
    const std::u32string alphabet = U"ab\u4e2d";
    auto randomWord = [&](int maxLen) {
        std::u32string w;
        int len = random.Range(1, maxLen + 1);
        // The upper bound of Range is taken as exclusive: the index must stay within 0 to 2, the
        // three letters. So few letters and such short words make hits and overlaps frequent.
        for (int i = 0; i < len; ++i) w.push_back(alphabet[static_cast<size_t>(random.Range(0, 3))]);
        return w;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<std::u32string> words;
        std::vector<std::string> utf8;
        for (int i = 0; i < 4; ++i) {
            words.push_back(randomWord(3));
            utf8.push_back(EncodeUtf8(words.back()));
        }
        KeywordMatcher m(utf8);
        std::u32string text = randomWord(12);
        std::u32string expected = text;
        bool any = false;
        for (auto& w : words) {
            // The search runs over the untouched text and not over expected, so one word's mask
            // cannot hide another's match. Advancing by one finds self-overlaps: "aa" in "aaa" is
            // found at 0 and at 1.
            for (size_t at = text.find(w); at != std::u32string::npos; at = text.find(w, at + 1)) {
                any = true;
                for (size_t k = 0; k < w.size(); ++k) expected[at + k] = U'*';
            }
        }
        EXPECT_EQ(m.ContainsAny(EncodeUtf8(text)), any);
        EXPECT_EQ(m.ReplaceAll(EncodeUtf8(text), U'*'), EncodeUtf8(expected));
    }
}
