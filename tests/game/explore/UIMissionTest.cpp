// The mission list: rows in display order with their looks, the running row's bar and
// countdown following the manual clock (and keeping the running look past the end until a
// redraw), the refresh area, and the row actions reaching the server.

#include <gtest/gtest.h>

#include "CmdMission.pb.h"
#include "game/config/PropCurrency.h"
#include "game/config/PropMission.h"
#include "game/config/PropQuality.h"
#include "game/core/Events.h"
#include "game/explore/MissionDataManager.h"
#include "game/explore/UIMission.h"
#include "game/net/NetManager.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"

using namespace game;

namespace {

// The fixture starts the UI harness, loads the config tables, registers UIMission and loads a
// player. A window test then scripts a mission reply through LoadSlots before it opens the window,
// so the rows are drawn from a MissionDataManager that is already filled. Finish times are built
// from the host's clock, and running frames moves that clock, which drives the countdown.
// MissionDataManager is a singleton that outlives the test, so TearDown clears its slots.
class UIMissionTest : public uitest::UiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        ASSERT_TRUE(Await(PropMission::Load()));
        ASSERT_TRUE(Await(PropQuality::Load()));
        ASSERT_TRUE(Await(PropCurrency::Load()));
        UIWindowRegistry::Instance().Register<UIMission>();
        ASSERT_TRUE(LoadPlayer("p", 10, 0));
    }
    void TearDown() override { MissionDataManager::Instance().ClearData(); }

    int64_t Now() { return host.Clock().UtcNowMs(); }
    // Each tuple is slot index, mission id and finish time in UTC milliseconds; finish time 0
    // means offered but not started, mission id 0 an empty slot. The asserts return only from this
    // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void LoadSlots(std::initializer_list<std::tuple<int32_t, int32_t, int64_t>> slots, int32_t refreshCount) {
        Proto::CmdLoadMissionDataRspMsg reply;
        for (auto [index, missionId, finishTime] : slots) {
            auto* data = reply.add_missions();
            data->set_index(index);
            data->set_missionid(missionId);
            data->set_finishtime(finishTime);
        }
        reply.set_refreshcount(refreshCount);
        // The reply is scripted before LoadData sends its request, so the answer is ready when the
        // request arrives.
        server->Expect(CmdCode::LoadMissionData).Reply(0, reply);
        auto load = MissionDataManager::Instance().LoadData();
        ASSERT_TRUE(host.RunUntilIo([&] { return load.IsCompleted(); }));
        ASSERT_TRUE(load.Result());
    }
};

TEST_F(UIMissionTest, RowsShowTheirStateAndTheCountdownFollowsTheClock) {
    // Mission 1 lasts an hour: slot 0 has half an hour left; slot 1 is offered; slot 2 is done.
    const int64_t end = Now() + 1800000;
    // Slot 2 ends one millisecond ago, which is enough to count as finished.
    ASSERT_NO_FATAL_FAILURE(LoadSlots({{0, 1, end}, {1, 2, 0}, {2, 1, Now() - 1}, {3, 0, 0}}, 0));
    auto* window = OpenLoaded<UIMission>();
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    EXPECT_EQ(view.missionList->Items().size(), 3u) << "a slot without a mission is not shown";

    // Display order differs from slot order: the finished slot 2 comes first, then the offered
    // slot 1, then the running slot 0.
    MissionCell* finished = view.missionList->GetCellByIndex(0);
    MissionCell* idle = view.missionList->GetCellByIndex(1);
    MissionCell* running = view.missionList->GetCellByIndex(2);
    ASSERT_TRUE(finished && idle && running);
    EXPECT_EQ(finished->missionIndex, 2);
    EXPECT_EQ(finished->missionState->CurrentState(), MissionCell::STATE_FINISHED);
    EXPECT_EQ(idle->missionState->CurrentState(), MissionCell::STATE_IDLE);
    EXPECT_EQ(idle->textName->Text(), PropMission::Get(2)->name);
    EXPECT_EQ(running->missionState->CurrentState(), MissionCell::STATE_RUNNING);
    // The window took a few frames to open.
    EXPECT_EQ(running->textRemainTime->Text(), MissionCell::FormatRemain(end - Now()));
    // The line above takes its expectation from FormatRemain itself, so this literal pins the
    // value independently: just under 30 minutes reads as 29 and some seconds.
    EXPECT_EQ(running->textRemainTime->Text().substr(0, 5), "00:29");
    // Of an hour, 0.001 is 3.6 seconds, which absorbs the frames spent opening.
    EXPECT_NEAR(running->progressBar->FillAmount(), 0.5f, 0.001f);

    // 60 frames of 10 s are 600 s, leaving just under 20 minutes: the text starts with 00:19 and
    // the bar stands at 40/60.
    host.RunFrames(60, 10000);  // ten minutes
    EXPECT_EQ(running->textRemainTime->Text(), MissionCell::FormatRemain(end - Now()));
    EXPECT_EQ(running->textRemainTime->Text().substr(0, 5), "00:19");
    EXPECT_NEAR(running->progressBar->FillAmount(), 2.0f / 3.0f, 0.01f);

    // Another 1300 s against fewer than 1200 left.
    host.RunFrames(130, 10000);  // past the end: the row turns to its claim at once
    EXPECT_EQ(running->missionState->CurrentState(), MissionCell::STATE_FINISHED);
    // The redraw sorts the rows again: with two finished missions, row 1 is now a finished one
    // where the offered one stood. The cell is therefore fetched by index again instead of through
    // the old pointer.
    Events::OnMissionChanged.Fire();
    host.Step();
    EXPECT_EQ(view.missionList->GetCellByIndex(1)->missionState->CurrentState(), MissionCell::STATE_FINISHED);

    // With no refresh used the area is in state 0 and shows 2; a count of 2 turns it to state 1 in
    // the last test.
    EXPECT_EQ(view.refreshState->CurrentState(), 0);
    EXPECT_EQ(view.textRefreshCount->Text(), "2");

    server->Expect(CmdCode::CompleteMission).ReplyWithoutBody(0);
    ASSERT_TRUE(Press(view.missionList->GetCellByIndex(0)->buttonComplete));
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::CompleteMission) == 1; }));
    Proto::CmdCompleteMissionReqMsg req;
    // Read only after the wait above, when the latest request received is the claim.
    const auto sent = server->Received().back();
    ASSERT_TRUE(req.ParseFromString(std::string(sent.body.begin(), sent.body.end())));
    // Two rows are finished, so the expected index is taken from the pressed row, not written as a
    // number.
    EXPECT_EQ(req.index(), view.missionList->GetCellByIndex(0)->missionIndex);
}

TEST_F(UIMissionTest, RemainingTimeLeadsWithTheWholeDaysBeforeTheLastDaysHours) {
    // The day part appears from exactly 24 hours on: 30 h gives 1 day and 06:00:00, one second
    // under 24 h gives 23:59:59 alone. Parts of a second are dropped, so 3599999 ms is 00:59:59,
    // and negative times are held at zero.
    const std::pair<int64_t, const char*> cases[] = {{155LL * 86400 * 1000 + (13 * 3600 + 16 * 60 + 53) * 1000LL, "155天 13:16:53"},
                                                     {30LL * 3600 * 1000, "1天 06:00:00"},
                                                     {24LL * 3600 * 1000, "1天 00:00:00"},
                                                     {24LL * 3600 * 1000 - 1000, "23:59:59"},
                                                     {3599999, "00:59:59"},
                                                     {0, "00:00:00"},
                                                     {-5000, "00:00:00"}};
    for (auto [ms, text] : cases) EXPECT_EQ(MissionCell::FormatRemain(ms), text) << ms;
}

TEST_F(UIMissionTest, TheRefreshAreaShowsTheTicketOnceTheFreeRefreshesAreUsed) {
    ASSERT_NO_FATAL_FAILURE(LoadSlots({{0, 1, 0}}, 2));
    auto* window = OpenLoaded<UIMission>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Ctrl()->refreshState->CurrentState(), 1);
    EXPECT_EQ(window->Ctrl()->refreshCostState->CurrentState(), 0) << "no ticket held";
    // The maximum is read from the currency table, so the check follows the table's value.
    EXPECT_EQ(window->Ctrl()->textInformation->Text(), "0/" + std::to_string(PropCurrency::Get(5)->maxValue));
}

}  // namespace
