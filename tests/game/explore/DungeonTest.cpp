// The dungeon record: its load, day change and logout against the scripted server, the stage
// unlock rule, the counts and the dungeon badges.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdDungeon.pb.h"
#include "game/config/ConfigCommon.h"
#include "game/config/ConstItem.h"
#include "game/core/Events.h"
#include "game/explore/DungeonDataManager.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/DungeonRedDotNode.h"
#include "game/ui/RedDotDailyCheck.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Reply = Proto::CmdLoadDungeonDataRspMsg;

struct StageRecord {
    int32_t id;
    std::vector<bool> conditions;
    bool passed;
};

// Entries go into the message in the order given and repeated ids are kept, so a test can send the
// same stage or kind twice. An empty condition list leaves the repeated field empty, which is also
// how a short server record is built.
Reply Record(std::initializer_list<StageRecord> stages, std::initializer_list<std::pair<int32_t, int32_t>> counts) {
    Reply msg;
    for (const auto& s : stages) {
        auto* data = msg.add_stages();
        data->set_dungeonstageid(s.id);
        for (bool c : s.conditions) data->add_condition(c);
        data->set_passed(s.passed);
    }
    for (auto [id, count] : counts) {
        auto* data = msg.add_counts();
        data->set_dungeonid(id);
        data->set_count(count);
    }
    return msg;
}

class DungeonTest : public exploretest::ExploreTest {
protected:
    DungeonDataManager& data() { return DungeonDataManager::Instance(); }
    DungeonLogic& logic() { return DungeonLogic::Instance(); }
    // The reply is queued before the load sends its request. Each call queues exactly one reply
    // for one load, and a non-zero code makes the result false.
    bool LoadDungeons(int16_t code, const Reply& reply) {
        server.Expect(CmdCode::LoadDungeonData).Reply(code, reply);
        return Load(data());
    }
};

TEST_F(DungeonTest, LoadReplacesTheRecordAndARefusedLoadKeepsIt) {
    // clang-format off
    ASSERT_TRUE(LoadDungeons(0, Record({{1001, {true, false, true}, true}, {1002, {false}, false},
                                        {1001, {true, true, true}, true}},  // a later entry replaces
    // clang-format on
                                       {{1, 2}, {2, 1}, {1, 3}})));
    // The list is held in a local so that begin, end and the found iterator belong to the same
    // container.
    auto sent = server.Received();
    auto load = std::find_if(sent.begin(), sent.end(), [](auto& r) { return r.cmd == CmdCode::LoadDungeonData; });
    ASSERT_NE(load, sent.end());
    EXPECT_FALSE(load->hasBody);

    ASSERT_NE(data().GetStage(1001), nullptr);
    // The first entry for 1001 has two true conditions and the later one three, so 3 shows that
    // the later entry won. An unknown stage counts 0 instead of failing.
    EXPECT_EQ(logic().GetConditionCount(1001), 3);
    EXPECT_EQ(logic().GetConditionCount(1002), 0);
    EXPECT_EQ(logic().GetConditionCount(4242), 0);
    EXPECT_TRUE(logic().IsPassed(1001));
    EXPECT_FALSE(logic().IsPassed(1002));
    EXPECT_FALSE(logic().IsPassed(4242));
    // Kind 1 arrives as 2 and then as 3. The stored 3 is the last value, not the sum 5.
    EXPECT_EQ(data().GetCount(1), 3);
    EXPECT_EQ(data().GetCount(2), 1);
    EXPECT_EQ(data().GetCount(4), 0);
    EXPECT_EQ(data().GetStage(4242), nullptr);

    // The refused reply carries an empty body, so storing it by mistake would empty the record.
    // Two stages remain because the doubled 1001 counts once.
    EXPECT_FALSE(LoadDungeons(5, Record({}, {})));
    EXPECT_EQ(data().Stages().size(), 2u);
    EXPECT_EQ(data().GetCount(1), 3);

    // The next load replaces the record as a whole.
    ASSERT_TRUE(LoadDungeons(0, Record({{2001, {}, true}}, {})));
    EXPECT_EQ(data().GetStage(1001), nullptr);
    EXPECT_EQ(data().GetCount(1), 0);
}

TEST_F(DungeonTest, DayChangeReloadsAndFiresTheCountEventOnlyWhenTheLoadSucceeds) {
    ASSERT_TRUE(LoadDungeons(0, Record({{1001, {}, true}}, {{1, 2}})));
    server.Expect(CmdCode::LoadDungeonData).Reply(0, Record({}, {{1, 0}}));
    // Nobody holds the task here, so the fired event is the signal that the reload has finished.
    data().OnDayChange().Forget();
    ASSERT_TRUE(host.RunUntilIo([&] { return spy.Names().size() == 1; }));
    EXPECT_THAT(spy.Names(), ElementsAre("OnDungeonCountChanged"));
    EXPECT_EQ(data().GetCount(1), 0);

    data().AddCount(2);
    // AddCount fires the event itself, so the baseline is taken after it; otherwise that event
    // would look like one from the failed reload.
    const size_t fired = spy.Names().size();
    server.Expect(CmdCode::LoadDungeonData).Reply(9, Record({}, {}));
    auto failed = data().OnDayChange();
    ASSERT_TRUE(Finish(failed));
    EXPECT_FALSE(failed.Result());
    EXPECT_EQ(spy.Names().size(), fired);
    EXPECT_EQ(data().GetCount(2), 1);  // yesterday's data stays
}

// Kind 2 has no count in the reply and goes to 1, while kind 1 goes from 4 to 5. Exactly two
// events also show that the load alone fires none.
TEST_F(DungeonTest, AddCountStartsAnUnseenKindAtOne) {
    ASSERT_TRUE(LoadDungeons(0, Record({}, {{1, 4}})));
    data().AddCount(2);
    data().AddCount(1);
    EXPECT_EQ(data().GetCount(2), 1);
    EXPECT_EQ(data().GetCount(1), 5);
    EXPECT_THAT(spy.Names(), ElementsAre("OnDungeonCountChanged", "OnDungeonCountChanged"));
}

TEST_F(DungeonTest, LogoutDropsTheRecordAndALateReplyIsNotStored) {
    ASSERT_TRUE(LoadDungeons(0, Record({{1001, {}, true}}, {{1, 2}})));
    server.Expect(CmdCode::LoadDungeonData).Hold().Reply(0, Record({{1002, {}, true}}, {{1, 7}}));
    auto late = data().LoadData();
    // The setup load was the first request, so a count of 2 means the held one has reached the
    // server. Clearing earlier would not test a reply that is already on its way.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoadDungeonData) == 2; }));
    data().ClearData();
    EXPECT_TRUE(data().Stages().empty());
    EXPECT_EQ(data().GetCount(1), 0);
    // The reply succeeds with code 0, yet the load must report false and store nothing, or the old
    // account's stages would reappear after logout.
    server.ReleaseHeld();
    ASSERT_TRUE(Finish(late));
    EXPECT_FALSE(late.Result());
    EXPECT_TRUE(data().Stages().empty());
    EXPECT_EQ(data().GetCount(1), 0);
}

// A stage's own record opens it at once. Without one it needs a table row, the level, and a passed
// stage before it in its ladder: 1003 at level 20 meets its level 10 but stays shut because 1002
// is not passed.
TEST_F(DungeonTest, StageUnlockFollowsRecordLevelAndThePreviousStage) {
    // Gold ladder 1001 (level 1), 1002 (level 5), 1003 (level 10); 4001 is the first of the
    // equipment ladder at level 10.
    ASSERT_TRUE(LoadDungeons(0, Record({{1001, {}, true}, {1002, {}, false}, {2002, {}, false}}, {})));
    struct Case {
        int32_t stage, level;
        bool open;
    };
    const Case cases[] = {
        {1001, 0, true},    // a record opens a stage whatever the level
        {2002, 1, true},    // even one the level has not reached
        {1003, 20, false},  // the stage before has a record that is not passed
        {4001, 10, true},   // the first of its ladder opens on level alone
        {4001, 9, false},
        {4002, 20, false},  // no record of 4001
        {2001, 1, true},
        {9999, 99, false},  // no table row
    };
    for (const Case& c : cases) {
        SetLevel(c.level);
        EXPECT_EQ(logic().IsUnlock(c.stage), c.open) << c.stage << " at level " << c.level;
    }
    // This load replaces the record, so 1002 is now passed and 1003 still has no record of its
    // own. Level 10 is exactly its threshold, which is enough.
    ASSERT_TRUE(LoadDungeons(0, Record({{1002, {}, true}}, {})));
    SetLevel(10);
    EXPECT_TRUE(logic().IsUnlock(1003));
}

TEST_F(DungeonTest, AWonStageEndsWithThreeConditionsWhateverTheServerSent) {
    ASSERT_TRUE(LoadDungeons(0, Record({{1001, {true}, false}}, {})));
    DungeonStage& shortRecord = data().RecordWonStage(1001);
    // Merging keeps a condition once it was met: slot 0 stays true although the turn sent false,
    // slot 1 becomes true, and the missing slot 2 is filled with false.
    shortRecord.MergeWonConditions({false, true});  // the turn reply may be short too
    EXPECT_THAT(shortRecord.conditions, ElementsAre(true, true, false));
    EXPECT_TRUE(shortRecord.passed);

    DungeonStage& fresh = data().RecordWonStage(1002);
    EXPECT_THAT(fresh.conditions, ElementsAre(false, false, false));
    // The fourth value is dropped, leaving three. The count of 1 read through the logic shows that
    // the returned reference is the stored record, not a copy.
    fresh.MergeWonConditions({false, false, true, true});
    EXPECT_THAT(fresh.conditions, ElementsAre(false, false, true));
    EXPECT_EQ(logic().GetConditionCount(1002), 1);
}

TEST_F(DungeonTest, ChoosingAKindForgetsTheStone) {
    // Stone 301 belongs to kind 3, so the choice clears it even when the same kind is chosen
    // again.
    logic().dungeonSubType = 301;
    logic().SelectDungeon(3);
    EXPECT_EQ(logic().dungeonType, 3);
    EXPECT_EQ(logic().dungeonSubType, 0);
}

TEST_F(DungeonTest, EntryPaysWithTheTicketOrTheEnergyAsThePlayerChooses) {
    std::vector<std::string> starts;
    int32_t energyAsked = 0;
    // The way of paying is read from useItem at the moment the battle starts, so it must be set
    // before the port is called.
    testsupport::StandIn<ExploreBattlePort>().startDungeonStage = [&] {
        starts.push_back(logic().useItem ? "ticket" : "energy");
    };
    testsupport::StandIn<ExploreCampaignPort>().energyDo = [&](int32_t need, std::function<void()> start) {
        energyAsked = need;
        if (energy >= need) start();  // short of energy the purchase is offered instead
    };
    auto tickets = [&](int32_t n) {
        LoadItems(0, playertest::ItemList({playertest::ItemData(900, ConstItem::ITEM_ID_STONE_TICKET, n)}));
    };
    logic().dungeonStageId = 1001;

    // (With a ticket and the energy of an entry the player is asked: see the entry popup's
    // tests, which press the dialog's buttons.)
    tickets(1);
    // 19 is one short of the entry's 20, so the ticket is the only way to pay and no question is
    // needed.
    energy = 19;
    logic().EnterStage();  // the ticket alone pays, without asking
    EXPECT_THAT(starts, ElementsAre("ticket"));
    EXPECT_THAT(messages->shown, IsEmpty());

    tickets(0);
    starts.clear();
    logic().EnterStage();  // no ticket and short of energy: nothing starts yet
    EXPECT_THAT(starts, IsEmpty());
    // The port is asked for 20, the price of the entry, not for the 40 the player holds.
    energy = 40;
    logic().EnterStage();
    EXPECT_THAT(starts, ElementsAre("energy"));
    EXPECT_EQ(energyAsked, 20);
}

TEST_F(DungeonTest, AnEquipmentStageWithTheStoreFullIsRefused) {
    auto task = ConfigCommon::Load();
    task.Result();
    int32_t pieces = 10000;
    int starts = 0;
    testsupport::StandIn<game::ExploreHeroPort>().equipCount = [&] { return pieces; };
    testsupport::StandIn<game::ExploreBattlePort>().startDungeonStage = [&] { ++starts; };
    // Ample energy leaves the full store as the only reason for a refusal.
    energy = 100;
    logic().dungeonStageId = 4001;
    logic().EnterStage();
    EXPECT_THAT(messages->shown, ElementsAre("error 2102"));
    logic().dungeonStageId = 1001;  // other kinds do not look at the store
    logic().EnterStage();
    pieces = 0;
    logic().dungeonStageId = 4001;
    logic().EnterStage();
    // The refused try adds nothing. The two starts are stage 1001 with the store still full and
    // 4001 once it is empty.
    EXPECT_EQ(starts, 2);
}

TEST_F(DungeonTest, StoneRowsNameTheirDaysAndTheListOpensOnTodaysStone) {
    const auto& stones = PropDungeonStone::GetByType(3);  // 301 Mon/Wed/Fri, 302 Tue/Thu/Sat, 303 Sun
    ASSERT_EQ(stones.size(), 3u);
    EXPECT_EQ(DungeonLogic::StoneTipText(*stones[0]), "每周一、三、五开放");
    EXPECT_EQ(DungeonLogic::StoneTipText(*stones[2]), "每周日开放");
    // Weekdays run from 1 for Monday to 7 for Sunday. Thursday, 4, finds stone 302 at index 1,
    // while 8 matches no stone and gives back the fallback 5.
    for (auto [weekday, index] : {std::pair{1, 0}, {4, 1}, {7, 2}, {8, 5}})
        EXPECT_EQ(DungeonLogic::OpenStoneIndex(stones, weekday, 5), index) << weekday;
    // The weekday depends on the time zone, so it is fixed before the clock is read.
    host.SetTimeZone("UTC");
    EXPECT_EQ(DungeonLogic::TodayWeekday(), 4);  // the host's clock starts on Thursday 2026-01-01

    // Six characters shrink to the first three, and names of three or fewer come back whole. Each
    // Chinese character takes three bytes in UTF-8, so the length must not be counted in bytes.
    EXPECT_EQ(DungeonLogic::StageNameText("金币一号关卡"), "金币一");
    EXPECT_EQ(DungeonLogic::StageNameText("金币一"), "金币一");
    EXPECT_EQ(DungeonLogic::StageNameText("ab"), "ab");
}

class DungeonBadgeTest : public DungeonTest {
protected:
    // The base fixture has loaded the dungeon table by now, which Init needs to create one leaf
    // per row.
    DungeonBadgeTest() { badges.Init(); }
    ~DungeonBadgeTest() override { badges.Clear(); }
    bool Lit(int32_t kind) {
        RedDotNode* leaf = badges.GetNode(std::to_string(kind));
        EXPECT_NE(leaf, nullptr) << kind;
        // EXPECT_NE does not stop the test, so the null check is still needed before the leaf is
        // read.
        return leaf && leaf->GetRedDotState();
    }
    DungeonRootRedDotNode badges;
};

TEST_F(DungeonBadgeTest, OneLeafPerKindLitByEnergyAboveAnEntryAndTheUncheckedDay) {
    EXPECT_EQ(badges.children.size(), PropDungeon::GetData().Size());
    SetLevel(10);
    challengeStage = 2;
    // Energy is a plain test value and changing it notifies nobody, hence the events fired by
    // hand. The comparison is strict: 20 stays dark and 21 lights.
    energy = 20;
    Events::OnPlayerChanged.Fire();
    EXPECT_FALSE(Lit(1));  // exactly one entry's energy lights nothing
    energy = 21;
    EXPECT_FALSE(Lit(1));  // energy alone does not re-evaluate
    Events::OnPlayerChanged.Fire();
    EXPECT_TRUE(Lit(1));
    EXPECT_TRUE(Lit(2));
    EXPECT_TRUE(Lit(4));
    EXPECT_FALSE(Lit(3));  // the stone kind carries no badge

    // Marking a kind as checked puts out its own badge at once, without a further event, and
    // leaves the others lit.
    RedDotDailyChecks::Instance().dungeonGoldDailyCheck.MarkChecked();
    EXPECT_FALSE(Lit(1));
    EXPECT_TRUE(Lit(2));
    RedDotDailyChecks::Instance().dungeonEquipDailyCheck.MarkChecked();
    EXPECT_FALSE(Lit(4));
}

TEST_F(DungeonBadgeTest, LockedFeaturesTurnTheirBadgesOff) {
    // With energy far above an entry's price, a dark badge can only come from the locked feature.
    energy = 100;
    SetLevel(9);  // the equipment dungeon needs 10 and challenge stage 2
    Events::OnPlayerChanged.Fire();
    EXPECT_TRUE(Lit(1));
    EXPECT_FALSE(Lit(4));
    SetLevel(5);  // the dungeons need 6
    Events::OnPlayerChanged.Fire();
    for (int32_t kind : {1, 2, 3, 4}) EXPECT_FALSE(Lit(kind)) << kind;
}

}  // namespace
