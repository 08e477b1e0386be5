// The training mode windows: the form lessons' states against the current lesson, which rows
// start a battle, the badge's daily check, the next lesson opening after a first pass; the
// combo rewards' states against the best combo, where the list opens, the start; the combo and
// rank claims shown as the server answers them.

#include <set>

#include <gtest/gtest.h>

#include "CmdTrain.pb.h"
#include "engine/ui/RectTransform.h"
#include "game/config/PropComboReward.h"
#include "game/config/PropFormLesson.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrainLogic.h"
#include "game/explore/UIComboChallenge.h"
#include "game/explore/UIFormLesson.h"
#include "game/explore/UITrainCombat.h"
#include "game/ui/RedDotDailyCheck.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/support/PortStandIns.h"
#include "tests/support/NetWaits.h"

using namespace game;

namespace {

// The fixture supplies small lesson and combo tables, registers the three training windows and
// replaces the battle port with callbacks that record what was started. Tests seed the
// TrainDataManager and TrainLogic singletons before opening a window, because its first drawing
// depends on them, and then press its controls through UiDriver. The tests that talk to the server
// load a player first and script a reply before the request is sent. After a refusal they wait for
// the reply as well as the request, since nothing visible changes to wait for.
class UITrainModesTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // The rows have to be in place before the Load calls below read them. Five lessons with
        // ids 1 to 5 let the tests use grid index plus one as the lesson id.
        tables.Put("PropFormLesson.txt",
                   "id|name|cond_0|param_0|cond_1|param_1|scroll|text\r\n"
                   "1|a|1|3|null|null|5|t\r\n2|b|1|3|null|null|5|t\r\n3|c|1|3|null|null|5|t\r\n"
                   "4|d|1|3|null|null|5|t\r\n5|e|1|3|null|null|5|t\r\n");
        // The ids are the combo numbers themselves, 1 to 8, so combo n sits at index n - 1.
        tables.Put("PropComboReward.txt", "id|scroll\r\n1|1\r\n2|2\r\n3|3\r\n4|4\r\n5|5\r\n6|6\r\n7|7\r\n8|8\r\n");
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        ASSERT_TRUE(Await(PropFormLesson::Load()));
        ASSERT_TRUE(Await(PropComboReward::Load()));
        auto& registry = UIWindowRegistry::Instance();
        registry.Register<UIFormLesson>();
        registry.Register<UIComboChallenge>();
        registry.Register<UITrainCombat>();
        testsupport::StandIn<game::ExploreBattlePort>().startFormLesson = [this](int32_t id) { startedLessons.push_back(id); };
        testsupport::StandIn<game::ExploreBattlePort>().startComboChallenge = [this] { ++comboStarts; };
    }

    // Lesson ids in the order they were started, repeats included, so both an unwanted start and a
    // wrong order show up.
    std::vector<int32_t> startedLessons;
    int comboStarts = 0;
};

TEST_F(UITrainModesTest, LessonsShowPassedCurrentAndLockedAndOnlyOpenOnesStart) {
    // Lesson 3 is current: lower ids count as passed and higher ids as locked.
    TrainDataManager::Instance().SetFormLessonId(3);
    // The check has to be pending before the window opens, or finding it done afterwards would
    // prove nothing.
    ASSERT_TRUE(RedDotDailyChecks::Instance().formLessonDailyCheck.NeedCheck());
    auto* window = OpenLoaded<UIFormLesson>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(RedDotDailyChecks::Instance().formLessonDailyCheck.NeedCheck()) << "opening marks the day seen";

    auto& grid = *window->Ctrl()->lessonList;
    const int32_t expected[] = {LessonCell::STATE_PASSED, LessonCell::STATE_PASSED, LessonCell::STATE_CURRENT,
                                LessonCell::STATE_LOCKED, LessonCell::STATE_LOCKED};
    for (int32_t i = 0; i < 5; ++i) {
        LessonCell* row = grid.GetCellByIndex(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->lessonState->CurrentState(), expected[i]) << "lesson " << i + 1;
    }
    EXPECT_EQ(grid.GetCellByIndex(2)->textName->Text(), "【c】");

    testsupport::UiDriver driver(host);
    // Press must succeed even here: the tap is delivered to the row, and it is the row that starts
    // nothing. The record is compared once, after all the taps.
    ASSERT_TRUE(driver.Press(grid.GetCellByIndex(4)));  // lesson 5 is locked
    ASSERT_TRUE(driver.Press(grid.GetCellByIndex(0)));  // a passed lesson replays
    ASSERT_TRUE(driver.Press(grid.GetCellByIndex(2)));
    // A tap on the list one row past the last lesson, where no row is drawn, starts nothing.
    LessonCell* lastRow = grid.GetCellByIndex(4);
    const engine::Vec2 last = testsupport::UiDriver::Centre(lastRow->GetGameObject());
    // The distance between the centres of rows 4 and 3 is one row's pitch; adding it to the last
    // centre gives the spot where a sixth row would be.
    const engine::Vec2 beyond = last + (last - testsupport::UiDriver::Centre(grid.GetCellByIndex(3)->GetGameObject()));
    // The point must lie inside the list, otherwise the touch would miss the list altogether and
    // the test would pass without trying it.
    ASSERT_TRUE(engine::RectOf(grid.GetGameObject())->WorldRect().Contains(beyond)) << "the list ends at its last row";
    driver.Touch(beyond);
    // Only the passed lesson 1 and the current lesson 3 appear, in the order pressed; locked
    // lesson 5 and the empty spot added nothing.
    EXPECT_EQ(startedLessons, (std::vector<int32_t>{1, 3}));

    // The current lesson moves from 3 to 4 while this plays, so the id and the two rows are read
    // only after it has finished.
    ASSERT_TRUE(Await(window->PlayUnblock(), 400));
    EXPECT_EQ(TrainDataManager::Instance().FormLessonId(), 4);
    EXPECT_EQ(grid.GetCellByIndex(2)->lessonState->CurrentState(), LessonCell::STATE_PASSED);
    EXPECT_EQ(grid.GetCellByIndex(3)->lessonState->CurrentState(), LessonCell::STATE_CURRENT);
}

TEST_F(UITrainModesTest, ComboRowsFollowTheBestComboAndTheTakenRewards) {
    // openPosition is a zero-based row index, not a combo number.
    struct Case {
        int32_t maxCombo;
        std::set<int32_t> taken;
        int32_t openPosition;
    };
    // With a best of 5 and 1 to 3 taken, combo 4 gives index 3. Once 1 to 5 are all taken, the
    // position stays on the best combo itself, index 4. A best of 20 is held at index 7, the last
    // of eight rows.
    const Case cases[] = {
        {0, {}, 0},          // nothing reached: the first row
        {5, {1, 2, 3}, 3},   // the first reached, untaken combo is 4
        {5, {1, 2, 3, 4, 5}, 4},
        {20, {1, 2, 3, 4, 5, 6, 7, 8}, 7},  // past the last row: held at the end
    };
    std::vector<int32_t> combos{1, 2, 3, 4, 5, 6, 7, 8};
    for (const Case& c : cases) {
        // The taken rewards are not an argument: OpenPosition reads them from the singleton, which
        // is why the two cases with a best of 5 give different results.
        TrainDataManager::Instance().receivedComboReward = c.taken;
        EXPECT_EQ(UIComboChallenge::OpenPosition(combos, c.maxCombo), c.openPosition) << c.maxCombo;
    }

    // The loop left all eight rewards taken, so the state is set again before the window opens.
    TrainDataManager::Instance().receivedComboReward = {1, 2, 3};
    TrainLogic::Instance().maxCombo = 5;
    auto* window = OpenLoaded<UIComboChallenge>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ComboList(), combos);
    auto& grid = *window->Ctrl()->comboRewardList;
    // The list opened centred on combo 4: its neighbours are on screen.
    for (int32_t combo = 2; combo <= 6; ++combo) {
        ComboRewardCell* row = grid.GetCellByIndex(combo - 1);
        ASSERT_NE(row, nullptr) << combo;
        // Taken wins over reached: 1 to 3 are claimed, 4 and 5 are within the best of 5 and
        // claimable, and 6 is beyond it.
        const int32_t want = combo <= 3   ? ComboRewardCell::STATE_CLAIMED
                             : combo <= 5 ? ComboRewardCell::STATE_CLAIMABLE
                                          : ComboRewardCell::STATE_LOCKED;
        EXPECT_EQ(row->rewardState->CurrentState(), want) << combo;
        // Only the row equal to the best combo carries the mark, not every row below it.
        EXPECT_EQ(row->maxState->CurrentState(), combo == 5 ? 1 : 0) << combo;
    }
    EXPECT_EQ(grid.GetCellByIndex(3)->textName->Text(), "连消数 4");

    ASSERT_TRUE(testsupport::UiDriver(host).Press(window->Ctrl()->buttonChallenge));
    EXPECT_EQ(comboStarts, 1);
    // "Start" gives a rectangle with a height; the other name gives one with height 0.
    EXPECT_NE(window->GetCircleRect("Start").height, 0);
    EXPECT_EQ(window->GetCircleRect("Other").height, 0);
}

// The claim shows what the server answered: a refusal leaves the row to be claimed again, a
// grant marks it claimed.
TEST_F(UITrainModesTest, ARefusedComboRewardStaysClaimable) {
    TrainDataManager::Instance().receivedComboReward = {1, 2, 3};
    TrainLogic::Instance().maxCombo = 5;
    ASSERT_TRUE(LoadPlayer("p", 10, 0));
    auto* window = OpenLoaded<UIComboChallenge>();
    ASSERT_NE(window, nullptr);
    // Index 3 is combo 4. The pointer is kept through both claims, so the checks follow the same
    // row as it changes.
    ComboRewardCell* four = window->Ctrl()->comboRewardList->GetCellByIndex(3);
    ASSERT_NE(four, nullptr);
    ASSERT_EQ(four->rewardState->CurrentState(), ComboRewardCell::STATE_CLAIMABLE);
    testsupport::UiDriver driver(host);

    // A non-zero code without a body stands for the refusal, and 0 for the grant further down.
    server->Expect(CmdCode::ReceiveComboReward).ReplyWithoutBody(1201);
    ASSERT_TRUE(driver.Press(four->buttonReceive.Get()));
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::ReceiveComboReward) == 1; }));
    // The count above shows only that the request arrived. Without waiting for the reply too, the
    // unchanged state would be checked before the refusal could have had an effect.
    ASSERT_TRUE(testsupport::UntilReplied(host, *server));
    EXPECT_EQ(four->rewardState->CurrentState(), ComboRewardCell::STATE_CLAIMABLE);
    EXPECT_FALSE(TrainDataManager::Instance().IsComboRewardReceived(4));

    server->Expect(CmdCode::ReceiveComboReward).ReplyWithoutBody(0);
    ASSERT_TRUE(driver.Press(four->buttonReceive.Get()));
    // A grant changes the data, so that change can be waited for directly; the refusal had nothing
    // comparable.
    ASSERT_TRUE(host.RunUntilIo([] { return TrainDataManager::Instance().IsComboRewardReceived(4); }));
    Proto::CmdReceiveComboRewardReqMsg req;
    // Two claims were sent by now; the last one received is the granted one.
    const auto sent = server->Received().back();
    ASSERT_TRUE(req.ParseFromString(std::string(sent.body.begin(), sent.body.end())));
    EXPECT_EQ(req.combo(), 4);
    // The wait ends on the data; one more frame lets the row show it.
    host.Step();
    EXPECT_EQ(four->rewardState->CurrentState(), ComboRewardCell::STATE_CLAIMED);
}

// A rank of 0 stands for a player without a place, as the self record below uses it.
Proto::CombatRankingItemData RankRecord(int32_t rank, const std::string& name, int64_t score) {
    Proto::CombatRankingItemData r;
    r.set_rank(rank);
    r.set_name(name);
    r.set_score(score);
    return r;
}

TEST_F(UITrainModesTest, CombatShowsTheRankingOnlyOnceLoadedAndClaimsTheDailyReward) {
    ASSERT_TRUE(LoadPlayer("p", 10, 0));
    // Both values are set before opening: the place fills the daily text and the flag shows the
    // reward icon.
    TrainDataManager::Instance().dailyCombatRank = 12;
    TrainDataManager::Instance().hasCombatRankReward = true;
    Proto::CmdLoadCombatRankingRspMsg reply;
    // Scores fall as the rank number rises, from 999 for rank 1 to 996 for rank 4.
    for (auto [rank, name] : {std::pair{1, "a"}, std::pair{2, "b"}, std::pair{3, "c"}, std::pair{4, "d"}})
        *reply.add_ranking() = RankRecord(rank, name, 1000 - rank);
    *reply.mutable_selfrank() = RankRecord(0, "p", 77);
    // Holding the reply keeps the window in its loading state long enough to check that the list
    // and the own row are hidden.
    server->Expect(CmdCode::LoadCombatRanking).Reply(0, reply).Hold();
    auto* window = OpenLoaded<UITrainCombat>();
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    EXPECT_EQ(view.textDailyRank->Text(), "当前成绩：第12名") << "the day's place reads as a place, not a damage";
    EXPECT_TRUE(view.rewardIconObj->ActiveSelf());
    EXPECT_FALSE(view.combatRankList->GetGameObject().ActiveSelf()) << "hidden while the ranking is on its way";
    EXPECT_FALSE(view.selfRank->GetGameObject().ActiveSelf());

    // Only a request that has reached the server is held: release it once it is there.
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::LoadCombatRanking) == 1; }));
    server->ReleaseHeld();
    ASSERT_TRUE(host.RunUntilIo([&] { return view.selfRank->GetGameObject().ActiveSelf(); }));
    // The wait ends when the own row appears; a further frame is run before the list's rows are
    // read.
    host.Step();
    // The self record has rank 0, so the text says unranked instead of naming place 0.
    EXPECT_EQ(view.selfRank->textRank->Text(), "未上榜");
    EXPECT_EQ(view.selfRank->textDamage->Text(), "伤害值: 77");
    // The own score in the reply also becomes the stored best damage, so it can be checked outside
    // the window.
    EXPECT_EQ(TrainLogic::Instance().historyCombatDamage, 77);
    ASSERT_EQ(view.combatRankList->Items().size(), 4u);
    // Row indexes start at 0: index 1 is rank 2, in state 1, and index 3 is rank 4, in state 3,
    // with its place written out.
    auto* second = trainview::RowAt<CombatRankCell>(*view.combatRankList, 1);
    auto* fourth = trainview::RowAt<CombatRankCell>(*view.combatRankList, 3);
    ASSERT_TRUE(second && fourth);
    EXPECT_EQ(second->rankState->CurrentState(), 1);
    EXPECT_EQ(fourth->rankState->CurrentState(), 3);
    EXPECT_EQ(fourth->textRank->Text(), "第4名");
}

// The daily reward hides only once the server has granted it.
TEST_F(UITrainModesTest, ARefusedRankRewardStaysClaimable) {
    ASSERT_TRUE(LoadPlayer("p", 10, 0));
    TrainDataManager::Instance().dailyCombatRank = 12;
    TrainDataManager::Instance().hasCombatRankReward = true;
    // The ranking load is refused because this test needs only the daily reward, which comes from
    // the seeded data and not from that reply.
    server->Expect(CmdCode::LoadCombatRanking).ReplyWithoutBody(3);
    auto* window = OpenLoaded<UITrainCombat>();
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    // The window's own request is let through first, so the claim is the next exchange with the
    // server.
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::LoadCombatRanking) == 1; }));
    // This also covers the icon's parents, so the reward is really shown before its button is
    // pressed.
    ASSERT_TRUE(view.rewardIconObj->ActiveInHierarchy());
    testsupport::UiDriver driver(host);

    server->Expect(CmdCode::ReceiveDailyCombatRankReward).ReplyWithoutBody(1203);
    ASSERT_TRUE(driver.Press(view.buttonReceiveReward));
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::ReceiveDailyCombatRankReward) == 1; }));
    // Both checks below expect no change, so they mean something only once the refusal has been
    // handled.
    ASSERT_TRUE(testsupport::UntilReplied(host, *server));
    EXPECT_TRUE(view.rewardIconObj->ActiveSelf()) << "a refused claim keeps the reward waiting";
    EXPECT_TRUE(TrainDataManager::Instance().hasCombatRankReward);

    server->Expect(CmdCode::ReceiveDailyCombatRankReward).ReplyWithoutBody(0);
    ASSERT_TRUE(driver.Press(view.buttonReceiveReward));
    ASSERT_TRUE(host.RunUntilIo([] { return !TrainDataManager::Instance().hasCombatRankReward; }));
    // No frame is run after the wait: the icon has to be hidden by the time the flag is seen
    // cleared.
    EXPECT_FALSE(view.rewardIconObj->ActiveSelf());
}

TEST_F(UITrainModesTest, CombatWithoutADailyPlaceHidesItsArea) {
    ASSERT_TRUE(LoadPlayer("p", 10, 0));
    // Place 0 means no daily result, which hides the whole reward area and not just its icon.
    TrainDataManager::Instance().dailyCombatRank = 0;
    server->Expect(CmdCode::LoadCombatRanking).ReplyWithoutBody(3);
    auto* window = OpenLoaded<UITrainCombat>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Ctrl()->rewardObj->ActiveSelf());
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::LoadCombatRanking) == 1; }));
    // The list starts hidden, so the refusal must have been handled before its staying hidden says
    // anything.
    ASSERT_TRUE(testsupport::UntilReplied(host, *server));
    EXPECT_FALSE(window->Ctrl()->combatRankList->GetGameObject().ActiveSelf()) << "a refused load keeps it hidden";
}

}  // namespace
