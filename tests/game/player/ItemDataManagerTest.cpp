// The item store: loads, owned counts, push 601 (adds, updates, removals in that order),
// checks at arrival, and logout.

#include <climits>
#include <map>
#include <string>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/player/PlayerTestSupport.h"

using namespace game;
using playertest::ItemData;
using playertest::ItemList;
using playertest::ItemPush;
using playertest::Stacks;
using testing::ElementsAre;

namespace {

using StackMap = std::map<int64_t, std::pair<int32_t, int32_t>>;

// Exercises the item store by loading stacks from scripted replies, changing them with push 601
// and reading them back as a plain map through Stacks(). Most tests begin with
// JoinWithThreeStacks, since a push is applied only once a load has created the map. Pushes go
// through the server when events or the dropping of a push matter, and straight to the handler in
// the table of cases. Object addresses are compared as well as values, because it matters to
// holders of an Item pointer whether a stack was changed or replaced.
class ItemDataManagerTest : public playertest::PlayerStateTest {
protected:
    ItemDataManager& store() { return ItemDataManager::Instance(); }
    // Stacks 1 and 2 of item 10 (3 and 4), stack 3 of item 11.
    void JoinWithThreeStacks() {
        ASSERT_TRUE(LoadItems(0, ItemList({ItemData(1, 10, 3), ItemData(2, 10, 4), ItemData(3, 11, 1)})));
    }
};

TEST_F(ItemDataManagerTest, TheLoadStoresStacksByUidAndCountsSumOverStacks) {
    // Null means that nothing was loaded, which differs from the empty map of an account without
    // items; counting works in both states and gives 0.
    EXPECT_EQ(store().Items(), nullptr);
    EXPECT_EQ(store().GetItemNum(10), 0);
    // A later entry of an equal uid replaces the earlier; an item the table does not know is
    // kept, and counted.
    ASSERT_TRUE(LoadItems(0, ItemList({ItemData(1, 10, 3), ItemData(2, 10, 4), ItemData(5, 15, 9),
                                       ItemData(5, 16, 2), ItemData(6, 424242, 1)})));
    EXPECT_EQ(Stacks(), (StackMap{{1, {10, 3}}, {2, {10, 4}}, {5, {16, 2}}, {6, {424242, 1}}}));
    // Stacks 1 and 2 add up to 3 + 4 = 7.
    EXPECT_EQ(store().GetItemNum(10), 7);
    // Item 15 came only under uid 5, which the later entry turned into item 16.
    EXPECT_EQ(store().GetItemNum(15), 0);
    EXPECT_EQ(store().GetItemNum(424242), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "unknown item 424242"), 1);
    EXPECT_TRUE(spy.Names().empty());
    auto sent = server.Received();
    ASSERT_FALSE(sent.empty());
    EXPECT_FALSE(sent.back().hasBody);

    // A refused load keeps the map; an account without items may get a reply without body.
    const Item* held = store().Items()->at(1).get();
    EXPECT_FALSE(LoadItems(4, ItemList({})));
    // The same address shows that the refused reply, an empty list, neither emptied nor rebuilt
    // the map.
    EXPECT_EQ(store().Items()->at(1).get(), held);
    server.Expect(CmdCode::LoadItemData).ReplyWithoutBody(0);
    EXPECT_TRUE(Load(store()));
    // A success without body still creates the map, so the store counts as loaded and later pushes
    // can be applied.
    ASSERT_NE(store().Items(), nullptr);
    EXPECT_TRUE(store().Items()->empty());
}

TEST_F(ItemDataManagerTest, CountsOfManyStacksStayInRange) {
    ASSERT_TRUE(LoadItems(0, ItemList({ItemData(1, 10, INT_MAX), ItemData(2, 10, INT_MAX), ItemData(3, 11, INT_MIN),
                                       ItemData(4, 11, -5)})));
    // The true sum is 4294967294, beyond 32 bits; the count stops at the limit and does not wrap
    // to -2.
    EXPECT_EQ(store().GetItemNum(10), INT_MAX);
    // The same at the lower end, where -2147483648 - 5 would wrap to a large positive count.
    EXPECT_EQ(store().GetItemNum(11), INT_MIN);
}

TEST_F(ItemDataManagerTest, APushAppliesAddsThenUpdatesThenRemovalsAndSkipsWhatItCannotApply) {
    struct Case {
        const char* what;
        Proto::CmdPushUpdateItemRspMsg push;
        StackMap after;
        int warnings;
    };
    // Each case starts from the stacks 1, 2 and 3 of the join, and its map is the whole store
    // after the push, so a stack that should have been left alone is checked too.
    const Case cases[] = {
        // clang-format off
        {"add and remove of one uid leaves it removed", ItemPush({ItemData(9, 10, 1)}, {}, {9}),
         {{1, {10, 3}}, {2, {10, 4}}, {3, {11, 1}}}, 0},
        {"add and update of one uid ends with the update", ItemPush({ItemData(9, 10, 1)}, {ItemData(9, 10, 5)}, {}),
         {{1, {10, 3}}, {2, {10, 4}}, {3, {11, 1}}, {9, {10, 5}}}, 0},
        {"a count of 0 stays until removed", ItemPush({}, {ItemData(3, 11, 0)}, {}),
         {{1, {10, 3}}, {2, {10, 4}}, {3, {11, 0}}}, 0},
        {"removal of a uid not held is ignored", ItemPush({}, {ItemData(1, 10, 8)}, {77, 2}),
         {{1, {10, 8}}, {3, {11, 1}}}, 0},
        {"an update of a uid not held is skipped", ItemPush({ItemData(9, 10, 1)}, {ItemData(88, 10, 2)}, {3}),
         {{1, {10, 3}}, {2, {10, 4}}, {9, {10, 1}}}, 1},
        {"stacks of unknown items are kept", ItemPush({ItemData(9, 99999, 1)}, {ItemData(1, 99999, 2)}, {}),
         {{1, {99999, 2}}, {2, {10, 4}}, {3, {11, 1}}, {9, {99999, 1}}}, 2},
        {"three empty lists change nothing", ItemPush({}, {}, {}),
         {{1, {10, 3}}, {2, {10, 4}}, {3, {11, 1}}}, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new load replaces the map, so no case sees the stacks of the one before.
        ASSERT_NO_FATAL_FAILURE(JoinWithThreeStacks());
        spy.Clear();
        // The warnings are counted per case, so those of earlier cases have to go first.
        log.Clear();
        // Called directly, the handler has finished on return and no waiting is needed.
        ItemHandler::OnPushUpdateItem(c.push);
        EXPECT_EQ(Stacks(), c.after);
        EXPECT_THAT(spy.Names(), ElementsAre("OnItemChanged"));  // once, after all three lists
        // An update of a uid not held warns, a removal of one does not, and an unknown item warns
        // once per entry, hence 2 when both an add and an update carry one.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "push 601"), c.warnings);
    }
}

TEST_F(ItemDataManagerTest, AnUpdateChangesTheHeldStackInPlaceAndAReAddReplacesIt) {
    ASSERT_NO_FATAL_FAILURE(JoinWithThreeStacks());
    Item* first = store().Items()->at(1).get();
    // This stack is replaced below, so the pointer may dangle afterwards; only its address is
    // compared.
    Item* second = store().Items()->at(2).get();
    testsupport::EventSpy seen([this] { return std::to_string(store().GetItemNum(10)); });

    // Uid 2 is already held, so its add acts as a replacement, while uid 1 is changed through an
    // update.
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateItem, ItemPush({ItemData(2, 10, 1)}, {ItemData(1, 10, 20)}, {})));
    EXPECT_EQ(store().Items()->at(1).get(), first);  // the same object sees the new count
    EXPECT_EQ(first->itemNum, 20);
    EXPECT_NE(store().Items()->at(2).get(), second);
    // 20 in stack 1 plus 1 in stack 2; a single event with this sum means that listeners never saw
    // a half-applied push.
    EXPECT_THAT(seen.Probes(), ElementsAre("21"));
}

TEST_F(ItemDataManagerTest, AReloadMakesNewStacksAndFiresOnlyOnSuccess) {
    ASSERT_NO_FATAL_FAILURE(JoinWithThreeStacks());
    const Item* old = store().Items()->at(1).get();
    server.Expect(CmdCode::LoadItemData).Reply(0, ItemList({ItemData(1, 10, 6)}));
    auto ok = store().ReloadData();
    ASSERT_TRUE(Finish(ok));
    EXPECT_TRUE(ok.Result());
    EXPECT_EQ(Stacks(), (StackMap{{1, {10, 6}}}));
    // Uid 1 is in both replies and yet has a new object, so an Item pointer taken before a reload
    // must be fetched again.
    EXPECT_NE(store().Items()->at(1).get(), old);
    EXPECT_THAT(spy.Names(), ElementsAre("OnItemChanged"));

    server.Expect(CmdCode::LoadItemData).Reply(2, ItemList({}));
    auto refused = store().ReloadData();
    ASSERT_TRUE(Finish(refused));
    EXPECT_FALSE(refused.Result());
    EXPECT_THAT(spy.Names(), ElementsAre("OnItemChanged"));
    EXPECT_EQ(Stacks(), (StackMap{{1, {10, 6}}}));
}

TEST_F(ItemDataManagerTest, WithoutStacksAPushIsDroppedAndLogoutEndsTheStacks) {
    // A dropped push fires no event to wait for, so the marker push behind it tells when it has
    // been handled.
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushUpdateItem, ItemPush({ItemData(9, 10, 1)}, {}, {})));
    EXPECT_EQ(store().Items(), nullptr);
    EXPECT_TRUE(spy.Names().empty());

    ASSERT_NO_FATAL_FAILURE(JoinWithThreeStacks());
    store().ClearData();
    // Logout goes back to null and not to an empty map, which is why the next push is dropped like
    // the one before the join.
    EXPECT_EQ(store().Items(), nullptr);
    EXPECT_EQ(store().GetItemNum(10), 0);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushUpdateItem, ItemPush({ItemData(9, 10, 1)}, {}, {})));
    EXPECT_EQ(store().Items(), nullptr);
    EXPECT_TRUE(spy.Names().empty());
    // One warning from before the join and one from after the logout.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "push 601 without item stacks"), 2);
}

}  // namespace
