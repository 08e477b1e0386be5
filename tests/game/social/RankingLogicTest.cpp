// The leaderboards: the respected flags of the join, the head load, appending and respect.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/social/RankingLogic.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Drives the leaderboards through a scripted server, with rows built from their rank: rank 4 is
// player 104 with score 40. RankingLogic holds one board at a time: LoadRanking replaces it with
// the head, and LoadRankingAppend adds the rows after it. The rows are split into at most three
// leaders and the rest. The respected flags live apart, in RankingDataManager, by board type, and
// clearing that manager also empties the board in RankingLogic.
Proto::RankingItemData Row(int32_t rank, int32_t type = 1) {
    Proto::RankingItemData row;
    row.set_playerid(100 + rank);
    row.set_rank(rank);
    row.set_type(type);
    row.set_score(rank * 10);
    return row;
}

class RankingLogicTest : public SocialTest {
protected:
    RankingLogic& logic() { return RankingLogic::Instance(); }
    // Loads board 1 with the ranks from 1 to rows, while size is the full length the server
    // reports, so a larger size leaves rows to append. The own row gets rank 0, apart from the
    // others.
    void Head(int rows, int32_t size, std::initializer_list<int32_t> respect = {}) {
        Proto::CmdLoadRankingRspMsg reply;
        for (int i = 1; i <= rows; ++i) *reply.add_ranking() = Row(i);
        *reply.mutable_selfrank() = Row(0);
        reply.set_ranksize(size);
        for (int32_t r : respect) reply.add_respectnum(r);
        server.Expect(CmdCode::LoadRanking).Reply(0, reply);
        Run(logic().LoadRanking(1));
    }
};

TEST_F(RankingLogicTest, TheHeadSplitsIntoLeadersAndTheRest) {
    // Ranks 1 to 3 become leaders, 4 and 5 the rest; of the four respect counts the first three
    // are kept.
    Head(5, 120, {7, 8, 9, 10});
    EXPECT_EQ(logic().topRanking.size(), 3u);
    EXPECT_EQ(logic().otherRanking.size(), 2u);
    EXPECT_EQ(logic().otherRanking[0].rank(), 4);
    EXPECT_THAT(logic().respectNum, ElementsAre(7, 8, 9));
    ASSERT_TRUE(logic().selfRank.has_value());
    // With two rows there are two leaders, but the respect counts are still filled up to three
    // with zeros.
    Head(2, 2);
    EXPECT_EQ(logic().topRanking.size(), 2u);
    EXPECT_TRUE(logic().otherRanking.empty());
    EXPECT_THAT(logic().respectNum, ElementsAre(0, 0, 0));
    server.Expect(CmdCode::LoadRanking).Reply(3, Proto::CmdLoadRankingRspMsg());
    Run(logic().LoadRanking(2));
    EXPECT_EQ(logic().ranking.size(), 2u);  // a refused load keeps the board
}

TEST_F(RankingLogicTest, AppendsOneAtATimeFromTheFirstMissingRow) {
    Head(50, 120);
    Proto::CmdLoadRankingAppendRspMsg more;
    for (int i = 51; i <= 70; ++i) *more.add_ranking() = Row(i);
    more.set_ranksize(70);
    server.Expect(CmdCode::LoadRankingAppend).Hold().Reply(0, more);
    int refreshed = 0;
    logic().onAppended = [&] { ++refreshed; };
    auto first = logic().LoadRankingAppend(1);
    // Dropped because one append is already out: one request is sent and onAppended runs once.
    auto second = logic().LoadRankingAppend(1);  // a drag during the append
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoadRankingAppend) == 1; }));
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(first)));
    ASSERT_TRUE(Run(std::move(second)));
    EXPECT_EQ(server.Count(CmdCode::LoadRankingAppend), 1);
    // 50 rows are held, so the first missing one is 51.
    EXPECT_EQ(Sent<Proto::CmdLoadRankingAppendReqMsg>(CmdCode::LoadRankingAppend).back().startindex(), 51);
    EXPECT_EQ(logic().ranking.size(), 70u);
    EXPECT_EQ(logic().otherRanking.size(), 67u);
    EXPECT_EQ(refreshed, 1);
    // The append lowered the size from 120 to 70, and 70 rows are held, so no request goes out.
    ASSERT_TRUE(Run(logic().LoadRankingAppend(1)));  // every row loaded
    EXPECT_EQ(server.Count(CmdCode::LoadRankingAppend), 1);
    // The callback captures a local by reference and RankingLogic outlives the test, so it has to
    // be removed.
    logic().onAppended = nullptr;
}

// The player leaves one board while its append is out and opens the other: the late rows are
// not added to it, and the new board's own append is not held up by them.
TEST_F(RankingLogicTest, ALeaderboardAppendForAnotherBoardIsDropped) {
    Head(50, 120);
    Proto::CmdLoadRankingAppendRspMsg late;
    for (int i = 51; i <= 70; ++i) *late.add_ranking() = Row(i, 1);
    late.set_ranksize(120);
    server.Expect(CmdCode::LoadRankingAppend).Hold().Reply(0, late);
    auto stale = logic().LoadRankingAppend(1);
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoadRankingAppend) == 1; }));

    Proto::CmdLoadRankingRspMsg other;
    for (int i = 1; i <= 10; ++i) *other.add_ranking() = Row(i, 2);
    other.set_ranksize(40);
    server.Expect(CmdCode::LoadRanking).Reply(0, other);
    ASSERT_TRUE(Run(logic().LoadRanking(2)));
    Proto::CmdLoadRankingAppendRspMsg own;
    for (int i = 11; i <= 20; ++i) *own.add_ranking() = Row(i, 2);
    own.set_ranksize(40);
    // The held reply already belongs to the first append, so this one answers the request for
    // board 2.
    server.Expect(CmdCode::LoadRankingAppend).Reply(0, own);
    ASSERT_TRUE(Run(logic().LoadRankingAppend(2)));
    EXPECT_EQ(Sent<Proto::CmdLoadRankingAppendReqMsg>(CmdCode::LoadRankingAppend).back().startindex(), 11);

    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(stale)));
    // 10 head rows and 10 of the board's own append; the late 20 rows and their size of 120 must
    // leave no trace.
    ASSERT_EQ(logic().ranking.size(), 20u);
    for (const auto& row : logic().ranking) EXPECT_EQ(row.type(), 2) << "rank " << row.rank();
    EXPECT_EQ(logic().otherRanking.size(), 17u);
    EXPECT_EQ(logic().rankSize, 40);
    EXPECT_FALSE(logic().loadingRank);
}

TEST_F(RankingLogicTest, RespectRaisesTheCountAndMarksTheLeader) {
    Proto::CmdLoadRankingDataRspMsg flags;
    auto* board = flags.add_rankingdatas();
    board->set_ranktype(2);
    for (bool b : {false, false, false}) board->add_respected(b);
    server.Expect(CmdCode::LoadRankingData).Reply(0, flags);
    ASSERT_TRUE(Load(RankingDataManager::Instance()));
    EXPECT_FALSE(server.Received().back().hasBody);
    Head(3, 3, {1, 2, 3});
    Proto::CmdRespectTopRankRspMsg reply;
    reply.set_respectnum(21);
    server.Expect(CmdCode::RespectTopRank).Reply(0, reply);
    // The place counts from 0, so 1 is the second leader. Its count becomes the 21 of the reply,
    // not 2 plus 1.
    Run(logic().RespectTopRank(2, 1));
    EXPECT_THAT(logic().respectNum, ElementsAre(1, 21, 3));
    EXPECT_TRUE(RankingDataManager::Instance().GetRankingInfo(2)->Respected(1));
    auto sent = Sent<Proto::CmdRespectTopRankReqMsg>(CmdCode::RespectTopRank).back();
    EXPECT_EQ(sent.ranktype(), 2);
    EXPECT_EQ(sent.rankindex(), 1);
    server.Expect(CmdCode::RespectTopRank).Reply(0, reply);
    Run(logic().RespectTopRank(2, 7));  // not a leader's place: nothing is written
    EXPECT_THAT(logic().respectNum, ElementsAre(1, 21, 3));
    // The flags were loaded for board 2 only, so board 1 has no info.
    EXPECT_EQ(RankingDataManager::Instance().GetRankingInfo(1), nullptr);
}

TEST_F(RankingLogicTest, LogoutDropsTheBoardWithItsOwnRowAndLateReplies) {
    Head(5, 120);
    Proto::CmdLoadRankingAppendRspMsg more;
    *more.add_ranking() = Row(6);
    more.set_ranksize(120);
    server.Expect(CmdCode::LoadRankingAppend).Hold().Reply(0, more);
    auto append = logic().LoadRankingAppend(1);
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoadRankingAppend) == 1; }));
    // The append is still out when the data is cleared; its late success must not bring back a row
    // or the size of 120, and loadingRank must not stay set.
    RankingDataManager::Instance().ClearData();
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(append)));
    EXPECT_TRUE(logic().ranking.empty());
    EXPECT_FALSE(logic().selfRank.has_value());
    EXPECT_EQ(logic().rankSize, 0);
    EXPECT_FALSE(logic().loadingRank);
}

TEST_F(RankingLogicTest, NamesAndScores) {
    EXPECT_EQ(RankingLogic::GetRankName(1), "试炼塔排行榜");
    EXPECT_EQ(RankingLogic::GetRankName(2), "挑战排行榜");
    // An unknown board has an empty name, while its score is the bare number without a unit.
    EXPECT_EQ(RankingLogic::GetRankName(3), "");
    EXPECT_EQ(RankingLogic::GetScore(1, 12), "12层");
    EXPECT_EQ(RankingLogic::GetScore(2, 12), "12关");
    EXPECT_EQ(RankingLogic::GetScore(0, 12), "12");
}

}  // namespace
