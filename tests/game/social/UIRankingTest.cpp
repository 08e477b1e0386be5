// The leaderboard window: leader panels, rows and their states, the own row, appending on
// over-scroll and respect.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/social/RankingLogic.h"
#include "game/social/UIRanking.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Score, id and name follow from the rank: Row(2) gives id 102, "r2" and score 20. Rank 0 makes an
// own row that holds no place. The default type matches the board that Open asks for.
Proto::RankingItemData Row(int32_t rank, int32_t type = 2) {
    Proto::RankingItemData row;
    row.set_playerid(100 + rank);
    row.set_name("r" + std::to_string(rank));
    row.set_rank(rank);
    row.set_type(type);
    row.set_score(rank * 10);
    return row;
}

class UIRankingTest : public SocialWindowTest {
protected:
    // The reply is queued before the request goes out. `rows` is how many rows the reply carries
    // and `size` how many it claims the board has, so Open(8, 20) leaves more to load. Returns
    // null when the call or the window's load does not finish.
    UIRanking* Open(int rows, int32_t size) {
        Proto::CmdLoadRankingRspMsg reply;
        for (int i = 1; i <= rows; ++i) *reply.add_ranking() = Row(i);
        *reply.mutable_selfrank() = Row(0);
        reply.set_ranksize(size);
        // Respect counts are matched to leaders by position: 4 goes to the first panel, 5 to the
        // second.
        reply.add_respectnum(4);
        reply.add_respectnum(5);
        server.Expect(CmdCode::LoadRanking).Reply(0, reply);
        if (!Run(RankingLogic::Instance().OpenRankUI(2))) return nullptr;
        if (!host.RunUntil([] { return Manager().IsLoaded<UIRanking>(); }, 30)) return nullptr;
        host.RunFrames(2);
        return Manager().GetUI<UIRanking>();
    }
};

TEST_F(UIRankingTest, TwoLeadersAnEmptyPanelAndTheOwnRow) {
    auto* window = Open(2, 2);
    auto* view = window->Ctrl();
    EXPECT_EQ(view->textTitle->Text(), "挑战排行榜");
    auto panels = window->TopPanels();
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0]->rankState->CurrentState(), 0);
    EXPECT_EQ(panels[1]->textRespectCount->Text(), "5");
    EXPECT_EQ(panels[1]->textScore->Text(), "20关");
    EXPECT_EQ(panels[2]->rankState->CurrentState(), 1);
    // Both rows went to the leader panels, so nothing is left for the list.
    EXPECT_TRUE(view->rankList->VisibleCells().empty());
    EXPECT_EQ(view->selfRank->textRank->Text(), "未上榜");
    EXPECT_EQ(view->selfRank->textScore->Text(), "-");
    EXPECT_EQ(view->selfRank->rankState->CurrentState(), 10);

    // The state is the rank less one up to rank 10, and one shared state beyond it: 1 gives 0, 10
    // gives 9, 11 and 500 both give 10. The unplaced own row above ends in that state too.
    for (auto [rank, state] : {std::pair{1, 0}, {10, 9}, {11, 10}, {500, 10}}) {
        view->selfRank->UpdateContent(Row(rank));
        EXPECT_EQ(view->selfRank->rankState->CurrentState(), state) << rank;
    }

    // Respect: the reply's count and the respected look; a refusal changes neither.
    Proto::CmdRespectTopRankRspMsg respect;
    respect.set_respectnum(6);
    server.Expect(CmdCode::RespectTopRank).Reply(0, respect);
    ASSERT_TRUE(Press(panels[1]->buttonRespect));
    ASSERT_TRUE(host.RunUntilIo([&] { return panels[1]->textRespectCount2->Text() == "6"; }));
    EXPECT_EQ(panels[1]->respectState->CurrentState(), 1);
    auto sent = Sent<Proto::CmdRespectTopRankReqMsg>(CmdCode::RespectTopRank).back();
    // The index sent counts from zero, so the panel of rank 2 sends 1.
    EXPECT_EQ(sent.rankindex(), 1);
    EXPECT_EQ(sent.ranktype(), 2);
    // The refusal is queued with the same count of 6, so a panel that took it despite the code
    // would no longer show 4.
    server.Expect(CmdCode::RespectTopRank).Reply(3, respect);
    panels[0]->respectState->SetCurrentState(0);
    ASSERT_TRUE(Press(panels[0]->buttonRespect));
    ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::RespectTopRank, 2));
    // WaitSent only shows that the request left. The reply must also be handled before "nothing
    // changed" means anything.
    ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
    host.RunFrames(2);
    EXPECT_EQ(panels[0]->respectState->CurrentState(), 0);
    EXPECT_EQ(panels[0]->textRespectCount->Text(), "4");
}

// A board whose load fails does not open with the rows of the board loaded before.
TEST_F(UIRankingTest, AFailedBoardLoadOpensNothing) {
    Open(2, 2);
    Manager().CloseUI<UIRanking>();
    host.RunFrames(2);
    server.Expect(CmdCode::LoadRanking).ReplyWithoutBody(5);
    ASSERT_TRUE(Run(RankingLogic::Instance().OpenRankUI(1)));
    host.RunFrames(5);  // a window would open within them
    EXPECT_EQ(Manager().GetUI<UIRanking>(), nullptr);
    // The type of the last board that loaded stays in place; the failed request for board 1 does
    // not replace it.
    EXPECT_EQ(RankingLogic::Instance().rankType, 2);
}

TEST_F(UIRankingTest, PullingPastTheEndAppendsTheNextRows) {
    // Of eight rows three fill the panels and five the list.
    auto* window = Open(8, 20);
    auto* view = window->Ctrl();
    EXPECT_EQ(view->rankList->ItemCount(), 5);
    Proto::CmdLoadRankingAppendRspMsg more;
    for (int i = 9; i <= 12; ++i) *more.add_ranking() = Row(i);
    more.set_ranksize(12);
    server.Expect(CmdCode::LoadRankingAppend).Reply(0, more);
    auto* list = &view->rankList->GetGameObject();
    const engine::Vec2 centre = testsupport::UiDriver::Centre(*list);
    // The finger stays down, so the append has to come from the pull itself. Four new rows bring
    // the list from 5 to 9.
    driver.Drag(centre, {centre.x, centre.y + 900}, 20, 16, false);  // pulled up beyond the end and held
    ASSERT_TRUE(host.RunUntilIo([&] { return view->rankList->ItemCount() == 9; }));
    // The second drag lets go. The count must still be one, so one pull asks once, starting at 9,
    // the row after the eight loaded.
    driver.Drag(centre, {centre.x, centre.y + 900}, 2, 16, true);
    ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::LoadRankingAppend, 1));
    EXPECT_EQ(server.Count(CmdCode::LoadRankingAppend), 1);
    EXPECT_EQ(Sent<Proto::CmdLoadRankingAppendReqMsg>(CmdCode::LoadRankingAppend).back().startindex(), 9);
}

}  // namespace
