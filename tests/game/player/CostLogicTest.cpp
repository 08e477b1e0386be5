// Costs: single and list checks against the currency and item stores with their shortage
// messages, merging, and how a cost is shown.

#include <climits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/ConstCost.h"
#include "game/config/ConstCurrency.h"
#include "game/player/CostLogic.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace game;
using playertest::Currencies;
using playertest::ItemData;
using playertest::ItemList;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The two kinds of cost the tests use as a first value. They print as 1 and 2 in the merge test,
// so the cases with 3 or 0 stand for kinds outside both.
constexpr int32_t C = ConstCost::COST_CURRENCY;
constexpr int32_t I = ConstCost::COST_ITEM;

class CostLogicTest : public playertest::PlayerStateTest {
protected:
    CostLogic& costs() { return CostLogic::Instance(); }
    // coin 100, friend points 0, dust 50, gold 7, information 0, star light 0, pay coin 3;
    // item 10 in two stacks of 3 and 4.
    void LoadStores() {
        // The amounts are given by position and the currency ids start at 1: id 1 is the 100, id 4
        // the 7 and id 7 the 3.
        ASSERT_TRUE(LoadCurrencies(0, Currencies<Proto::CmdLoadCurrencyDataRspMsg>({100, 0, 50, 7, 0, 0, 3})));
        ASSERT_TRUE(LoadItems(0, ItemList({ItemData(1, 10, 3), ItemData(2, 10, 4)})));
    }
    // Writes each cost as type:paramxnum followed by a space, the last one too, so expected texts
    // end in a space. Order and totals can then be compared in one string.
    static std::string Text(const std::vector<CostInfo>& list) {
        std::string out;
        for (const auto& c : list) out += std::to_string(c.costType) + ":" + std::to_string(c.costParam) + "x" + std::to_string(c.costNum) + " ";
        return out;
    }

    std::shared_ptr<playertest::RecordingMessages> messages = playertest::RecordingMessages::Install();
};

// Most amounts sit at the edge of what LoadStores gives: 100 coins pass and 101 fail, 7 of item 10
// pass and 8 fail. A change to the stores moves these edges.
TEST_F(CostLogicTest, EachCostIsTestedAgainstItsStoreAndAShortageShowsItsOwnCodeOnce) {
    ASSERT_NO_FATAL_FAILURE(LoadStores());
    struct Case {
        int32_t type, param, num;
        bool affordable;
        std::vector<int32_t> shown;  // by the message check
    };
    // Currency 9 acts as one of which nothing is held: 1 is too much, 0 is enough. Kind 3 fails
    // even at 0, so the kind is decided apart from the amount.
    const std::vector<Case> cases{
        {C, 1, 100, true, {}},
        {C, 1, 101, false, {801}},
        {C, 2, 1, false, {802}},
        {C, 3, 51, false, {805}},  // the codes follow their own numbering: dust is 805
        {C, 4, 8, false, {804}},
        {C, 5, 1, false, {803}},   // and information 803
        {C, 6, 1, false, {806}},
        {C, 7, 4, false, {807}},
        {C, 7, 3, true, {}},
        {I, 10, 7, true, {}},      // the sum over both stacks
        {I, 10, 8, false, {601}},
        {I, 99, 1, false, {601}},  // an item not held
        {C, 9, 1, false, {}},      // a currency outside 1 to 7: never enough, no message
        {C, 9, 0, true, {}},
        {3, 1, 0, false, {}},      // another kind: never affordable, no message
        {0, 0, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ":" << c.param << "x" << c.num);
        // The recorded errors add up over calls, so each case starts from none.
        messages->errors.clear();
        // The silent check must come first: after the one with messages, the list could no longer
        // show that this one added nothing.
        EXPECT_EQ(costs().CanCost(c.type, c.param, c.num), c.affordable);
        EXPECT_THAT(messages->errors, IsEmpty());  // the silent check shows nothing
        EXPECT_EQ(costs().CanCostWithMessage(c.type, c.param, c.num), c.affordable);
        // Compares the whole list, so a code shown twice fails as much as a wrong or absent one.
        EXPECT_EQ(messages->errors, c.shown);
    }
}

// Both list checks work on the merged price. Item 10 asked for as 3 and 5 is tested as 8 against
// the 7 held, though either part alone would pass; likewise 60 and 50 coins become 110 against
// 100.
TEST_F(CostLogicTest, APriceIsMergedBeforeItIsTestedAndTheFirstShortCostIsTheOnlyOneReported) {
    ASSERT_NO_FATAL_FAILURE(LoadStores());
    struct Case {
        const char* name;
        std::vector<CostInfo> price;
        bool affordable;
        std::vector<int32_t> shown;
    };
    // Order decides what is reported. In the case with the negative entry, currency 3 becomes 99 -
    // 60 = 39, within the 50 held, so the price passes. Where kind 3 comes first, the check ends
    // there and the shortage of currency 2 behind it gives no 802.
    const std::vector<Case> cases{
        {"the same item twice is tested against its total", {CostInfo::ValueOf(I, 10, 3), CostInfo::ValueOf(I, 10, 5)}, false, {601}},
        {"each part alone would pass", {CostInfo::ValueOf(C, 1, 60), CostInfo::ValueOf(C, 1, 50)}, false, {801}},
        {"two shortages: the first in merged order", {CostInfo::ValueOf(C, 2, 1), CostInfo::ValueOf(C, 3, 99)}, false, {802}},
        {"enough of the first, short of the second", {CostInfo::ValueOf(C, 1, 100), CostInfo::ValueOf(C, 3, 51)}, false, {805}},
        {"a later entry merged into the first keeps its place",
         {CostInfo::ValueOf(C, 3, 99), CostInfo::ValueOf(C, 1, 1), CostInfo::ValueOf(C, 3, -60)},
         true,
         {}},
        {"a kind that is never affordable stops the check silently", {CostInfo::ValueOf(3, 1, 0), CostInfo::ValueOf(C, 2, 5)}, false, {}},
        {"everything affordable", {CostInfo::ValueOf(C, 1, 100), CostInfo::ValueOf(I, 10, 7)}, true, {}},
        {"an empty price", {}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages->errors.clear();
        EXPECT_EQ(costs().CanCost(c.price), c.affordable);
        EXPECT_THAT(messages->errors, IsEmpty());
        EXPECT_EQ(costs().CanCostWithMessage(c.price), c.affordable);
        // At most one code is expected, even where two costs are short, since the check stops at
        // the first.
        EXPECT_EQ(messages->errors, c.shown);
    }
}

TEST_F(CostLogicTest, MergingKeepsFirstSeenOrderLeavesItsInputAloneAndNeverWraps) {
    const std::vector<CostInfo> price{CostInfo::ValueOf(C, 4, 5), CostInfo::ValueOf(I, 3, 1), CostInfo::ValueOf(C, 4, 2),
                                      CostInfo::ValueOf(I, 4, 1)};
    // Entries merge when both type and param agree: the two of currency 4 become 5 + 2 = 7 at the
    // place of the first, while items 3 and 4 stay apart. The stores are not loaded yet, as
    // merging needs only the list.
    EXPECT_EQ(Text(costs().MergeCosts(price)), "1:4x7 2:3x1 2:4x1 ");
    // The total of 7 belongs to the returned list; the caller's first entry still holds its 5.
    EXPECT_EQ(price[0].costNum, 5);

    // A total past the 32-bit range stays at its top, so it can never be paid.
    ASSERT_NO_FATAL_FAILURE(LoadStores());
    // The true sum is 4294967294. Wrapped to 32 bits it would be -2, which 100 coins would cover,
    // so the price would pass as affordable.
    const std::vector<CostInfo> huge{CostInfo::ValueOf(C, 1, INT_MAX), CostInfo::ValueOf(C, 1, INT_MAX)};
    EXPECT_EQ(Text(costs().MergeCosts(huge)), "1:1x2147483647 ");
    EXPECT_FALSE(costs().CanCostWithMessage(huge));
    EXPECT_THAT(messages->errors, ElementsAre(801));
}

// Icon, name and quality come from the tables, the owned amount from the loaded stores, so the
// expected values depend on both the configuration rows and LoadStores.
TEST_F(CostLogicTest, ACostShowsItsTablesIconNameQualityAndOwnedAmountAndNothingForWhatNoTableHolds) {
    ASSERT_NO_FATAL_FAILURE(LoadStores());
    struct Case {
        int32_t type, param;
        std::string icon, name;
        int32_t quality, owned;
    };
    // The owned 7 of item 10 is the sum of its stacks, 3 + 4. Where no table has a row, the texts
    // are empty and the amount is 0, but the quality is 1, not 0.
    const std::vector<Case> cases{
        {C, ConstCurrency::CURRENCY_COIN, "Assets/Art/Icon/Resource/Coin.png", "子玉", 5, 100},
        {C, ConstCurrency::CURRENCY_GOLD, "Assets/Art/Icon/Resource/Gold.png", "金币", 2, 7},
        {I, 10, "Assets/Art/Icon/Item/Scroll.png", "召唤卷轴", 4, 7},
        {C, 9, "", "", 1, 0},   // no currency 9
        {I, 99, "", "", 1, 0},  // no item 99
        {3, 1, "", "", 1, 0},   // another kind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ":" << c.param);
        EXPECT_EQ(costs().GetCostIcon(c.type, c.param), c.icon);
        EXPECT_EQ(costs().GetCostName(c.type, c.param), c.name);
        EXPECT_EQ(costs().GetCostQuality(c.type, c.param), c.quality);
        EXPECT_EQ(costs().GetCostNum(c.type, c.param), c.owned);
    }
}

}  // namespace
