/*
 * Checks the helpers for text, numbers and counters: large numbers shortened with unit words,
 * Chinese numerals, keyword markers, joining, rounding to significant digits and maps used as
 * counters. The numerals and unit words come from a fake message service that the fixture installs
 * under ids 4 and 5, and some tests edit those rows to see the fallback to plain digits. The math
 * and collection tests need neither host nor service.
 */
#include <climits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/CollectionUtils.h"
#include "game/core/MathUtils.h"
#include "game/core/StringUtils.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/HeadlessHost.h"

using game::CollectionUtils;
using game::MathUtils;
using game::StringUtils;
using testing::ElementsAre;

namespace {

// The position of each character is its value, from 零 at 0 to 十 at 10.
const char* const NUMERALS = "零一二三四五六七八九十";
// Each unit is 10000 times the one before: 万 is 10^4 and 亿 is 10^8.
const char* const UNITS = "万亿";

class StringUtilsTest : public testing::Test {
protected:
    testsupport::HeadlessHost host;
    // Initialised after the host. The pointer is kept so that a test can change the rows after
    // installation.
    std::shared_ptr<coretest::FakeMessageService> texts = coretest::FakeMessageService::Install({{4, NUMERALS}, {5, UNITS}});
};

struct ShownCase {
    int64_t number;
    const char* text;
    // Lets a failing case be printed as its number instead of the raw bytes of the struct.
    friend std::ostream& operator<<(std::ostream& os, const ShownCase& c) { return os << c.number; }
};

class ShowedNumberTest : public StringUtilsTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(ShowedNumberTest, AtMostFourSignificantDigitsWithAUnitWord) {
    EXPECT_EQ(StringUtils::GetShowedNumber(GetParam().number), GetParam().text);
}

// A number from 10000 up is divided by its unit and then cut to four digits: 123456 is 12.3456万,
// shown as 12.35万. As the unit is fixed first, 99999999 is 9999.9999万 and rounds to 10000万, not
// 1亿. INT64_MAX is about 92233720368.5亿, whose whole part is truncated to 92230000000.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ShowedNumberTest,
    testing::Values(ShownCase{0, "0"}, ShownCase{9999, "9999"}, ShownCase{-50000, "-50000"}, ShownCase{10000, "1万"},
                    ShownCase{123456, "12.35万"}, ShownCase{10625, "1.062万"},  // a tie goes to the even digit
                    ShownCase{11875, "1.188万"}, ShownCase{99999999, "10000万"},  // digits are cut after the unit is chosen
                    ShownCase{100000000, "1亿"}, ShownCase{123456789012, "1235亿"},
                    ShownCase{10000000000000000, "100000000亿"},  // the unit words ran out
                    ShownCase{INT64_MAX, "92230000000亿"}));

TEST_F(StringUtilsTest, ShowedNumberWithoutUnitWordsKeepsThePlainDigits) {
    // With no unit word the number must not be divided either, as a bare 12.35 would misstate it.
    texts->texts.erase(5);
    EXPECT_EQ(StringUtils::GetShowedNumber(123456), "123456");
}

TEST_F(StringUtilsTest, ChineseNumeralsFromZeroToNinetyNineAndDigitsOutside) {
    const std::vector<std::pair<int32_t, const char*>> cases = {
        {0, "零"}, {7, "七"}, {10, "十"}, {15, "十五"}, {20, "二十"}, {35, "三十五"}, {99, "九十九"}, {-1, "-1"}, {100, "100"}, {INT_MIN, "-2147483648"}};
    // The tens digit is written only from 20 on, so 15 is 十五 but 35 is 三十五, and a zero in the ones
    // place is dropped, as in 二十.
    for (auto& [num, text] : cases) EXPECT_EQ(StringUtils::ToChineseNum(num), text) << num;
    EXPECT_EQ(StringUtils::ToChineseNumOneDigic(10), "十");
    EXPECT_EQ(StringUtils::ToChineseNumOneDigic(3), "三");
    // This form stops at 10, so 11 already falls back to digits.
    EXPECT_EQ(StringUtils::ToChineseNumOneDigic(11), "11");

    texts->texts[4] = "零一二";  // a table row too short for the number
    EXPECT_EQ(StringUtils::ToChineseNum(2), "二");
    // 12 needs 十 at position 10 and 7 needs position 7, both beyond the shortened row; 2 above was
    // still inside it.
    EXPECT_EQ(StringUtils::ToChineseNum(12), "12");
    EXPECT_EQ(StringUtils::ToChineseNum(7), "7");
}

TEST_F(StringUtilsTest, LetterLengthCountsTwoForEveryUnitAbove127) {
    EXPECT_EQ(StringUtils::GetStringLetterLength(""), 0);
    EXPECT_EQ(StringUtils::GetStringLetterLength("abc"), 3);
    // Length is counted over UTF-16 units, not UTF-8 bytes: these three characters take nine bytes
    // but three units, which gives 6.
    EXPECT_EQ(StringUtils::GetStringLetterLength("三个字"), 6);
    EXPECT_EQ(StringUtils::GetStringLetterLength("é"), 2);
    EXPECT_EQ(StringUtils::GetStringLetterLength("\xF0\x9F\x98\x80"), 4);  // two UTF-16 units
}

TEST_F(StringUtilsTest, KeywordMarkersAreFilledByTheResolverThenTheServiceAndUnknownOnesStay) {
    auto keywords = std::make_shared<coretest::FakeKeywordService>();
    keywords->words = {{"playerName", "Ann"}, {"heroName", "hero"}};
    game::KeywordService::Register(keywords);

    EXPECT_EQ(StringUtils::ReplaceKeyword("你好，<playerName>！"), "你好，Ann！");
    // The part after the colon reaches the service as a parameter, which the fake appends after a
    // #.
    EXPECT_EQ(StringUtils::ReplaceKeyword("<heroName:1001> and <heroName:7>"), "hero#1001 and hero#7");
    // Colour tags have the shape of markers but an unknown key, so they must pass through
    // untouched.
    EXPECT_EQ(StringUtils::ReplaceKeyword("<color=#ff0000>red</color>"), "<color=#ff0000>red</color>");
    for (const char* unchanged : {"", "no markers", "<>", "<:x>", "a < b", "<<playerName>", "<playerName"})
        EXPECT_EQ(StringUtils::ReplaceKeyword(unchanged), unchanged);
    // An empty marker does not end the scan: the one after it is still filled.
    EXPECT_EQ(StringUtils::ReplaceKeyword("<>x<playerName>"), "<>xAnn");

    // Cleared so that only the keys asked by the next call are listed.
    keywords->asked.clear();
    auto custom = [](const std::string& key, const std::string& param) -> std::optional<std::string> {
        if (key == "count") return "[" + param + "]";
        return std::nullopt;
    };
    EXPECT_EQ(StringUtils::ReplaceKeyword("<count:3> <playerName>", custom), "[3] Ann");
    // The service was asked for playerName alone: the resolver answered count itself and passed
    // the other on by returning nullopt.
    EXPECT_THAT(keywords->asked, ElementsAre(std::make_pair(std::string("playerName"), std::string())));
}

TEST_F(StringUtilsTest, JoinTextsWithAbsentElementsAsEmpty) {
    EXPECT_EQ(StringUtils::Join(std::vector<int>{1, -2, 3}, ","), "1,-2,3");
    EXPECT_EQ(StringUtils::Join(std::vector<std::string>{}, ","), "");
    const std::vector<int>* none = nullptr;
    EXPECT_EQ(StringUtils::Join(none, ","), "");
    EXPECT_EQ(StringUtils::Join(std::vector<std::optional<std::string>>{"a", std::nullopt, "b"}, " | "), "a |  | b");
    EXPECT_TRUE(StringUtils::IsNullOrEmpty(static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(StringUtils::IsNullOrEmpty(""));
    EXPECT_FALSE(StringUtils::IsNullOrEmpty("x"));
}

TEST(MathUtilsTest, EffectiveNumberRoundsAfterThePointAndTruncatesBeforeIt) {
    struct Case {
        double d;
        int32_t n;
        double expected;
    };
    // Digits after the point are rounded, so 12.3456 to 4 is 12.35, while surplus whole digits
    // become zeros: 123456 gives 123400, where rounding would give 123500. Ties go to the even
    // digit (2.5 to 2, 3.5 to 4), and leading zeros do not count, so 0.012345 to 2 is 0.012.
    for (const Case& c : {Case{123456, 4, 123400}, Case{-123456, 4, -123400}, Case{12.3456, 4, 12.35}, Case{-12.3456, 4, -12.35},
                          Case{1.0625, 4, 1.062}, Case{2.5, 1, 2}, Case{3.5, 1, 4}, Case{0.012345, 2, 0.012},
                          Case{0.5, 4, 0.5}, Case{1, 4, 1}, Case{0, 4, 0}, Case{9999.9999, 4, 10000}}) {
        EXPECT_DOUBLE_EQ(MathUtils::GetEffectiveNumber(c.d, c.n), c.expected) << c.d << " to " << c.n;
    }
}

TEST(MathUtilsTest, DigitsAndTheUnitOfTheLeadingDigit) {
    // Zero counts as one digit and the sign is ignored. INT_MIN matters because its positive value
    // does not fit in int32_t, so negating it first would overflow.
    for (auto [n, digits, unit] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
             {0, 1, 1}, {9, 1, 1}, {10, 2, 10}, {345, 3, 100}, {-20, 2, 10}, {INT_MAX, 10, 1000000000}, {INT_MIN, 10, 1000000000}}) {
        EXPECT_EQ(MathUtils::GetDigitsOfNumber(n), digits) << n;
        EXPECT_EQ(MathUtils::GetSameDigitNumber(n), unit) << n;
    }
}

TEST(CollectionUtilsTest, CountersCreateAddSubtractAndRemoveAtZero) {
    std::map<int, int32_t> counts;
    EXPECT_TRUE(CollectionUtils::IsNullOrEmpty(counts));
    EXPECT_TRUE(CollectionUtils::IsNullOrEmpty(static_cast<const std::map<int, int32_t>*>(nullptr)));
    EXPECT_EQ(CollectionUtils::GetValue(counts, 5), 0);
    CollectionUtils::IncValue(counts, 5, 3);
    EXPECT_EQ(CollectionUtils::GetValue(counts, 5), 3);
    CollectionUtils::DecValueRemoveAt0(counts, 5, 2);
    EXPECT_EQ(counts.at(5), 1);
    // 3 - 2 left 1, and taking away the last one erases the key. GetValue gives 0 for a missing
    // key, so a removed counter reads like one that never existed.
    CollectionUtils::DecValueRemoveAt0(counts, 5, 1);
    EXPECT_FALSE(counts.contains(5));
    CollectionUtils::DecValueRemoveAt0(counts, 6, 1);  // missing stays missing
    EXPECT_TRUE(counts.empty());

    std::map<std::string, int32_t> byName;
    CollectionUtils::IncValue(byName, std::string("gem"), INT32_MAX);
    CollectionUtils::IncValue(byName, std::string("gem"), 5);  // saturates instead of wrapping
    EXPECT_EQ(byName.at("gem"), INT32_MAX);
    EXPECT_FALSE(CollectionUtils::IsNullOrEmpty(byName));
}

}  // namespace
