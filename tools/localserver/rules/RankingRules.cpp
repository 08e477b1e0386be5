// Leaderboards: the boards the account file writes (under "sandbox" "rankings" by board kind,
// else its one board answer for every kind), each row carrying the kind asked for; a leader
// respected once per join's flags, raising that leader's count.

#include "CmdRanking.pb.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

// Shared by the first load and the append request, so a client that has the first page asks next
// from row 21.
constexpr int32_t kPageSize = 20;

// The whole board of `rankType`: the file's answer with the kind asked for and the respect
// counts the sandbox keeps for that kind.
Proto::CmdLoadRankingRspMsg Board(Turn& turn, int32_t rankType) {
    // Works on a copy: the kind and counts written below do not touch the board in the state,
    // which serves every kind.
    Proto::CmdLoadRankingRspMsg board = turn.state.Get<Proto::CmdLoadRankingRspMsg>();
    for (auto& row : *board.mutable_ranking()) row.set_type(rankType);
    if (board.has_selfrank()) board.mutable_selfrank()->set_type(rankType);
    while (board.respectnum_size() < 3) board.add_respectnum(0);
    // Kept counts replace the file's one by one, and an entry that is not an integer leaves the
    // file's number. The padding to three above makes indexes 0 to 2 valid for set_respectnum here
    // and in the respect rule.
    const nlohmann::json& kept = turn.state.extra.value("respectNum", nlohmann::json::object());
    const std::string key = std::to_string(rankType);
    if (kept.is_object() && kept.contains(key) && kept[key].is_array())
        for (size_t i = 0; i < 3 && i < kept[key].size(); ++i)
            if (kept[key][i].is_number_integer()) board.set_respectnum(static_cast<int>(i), kept[key][i].get<int32_t>());
    return board;
}

void KeepRespect(Turn& turn, int32_t rankType, const Proto::CmdLoadRankingRspMsg& board) {
    nlohmann::json counts = nlohmann::json::array();
    for (int32_t n : board.respectnum()) counts.push_back(n);
    // Replaces the kind's whole array, under the same text key that Board reads back.
    turn.state.extra["respectNum"][std::to_string(rankType)] = counts;
}

}  // namespace

void AddRankingRules(RuleBook& book) {
    using namespace Proto;

    book.On<CmdLoadRankingReqMsg, CmdLoadRankingRspMsg>(
        CmdCode::LoadRanking, [](Turn& turn, const CmdLoadRankingReqMsg& req, CmdLoadRankingRspMsg& rsp) {
            const CmdLoadRankingRspMsg board = Board(turn, req.ranktype());
            rsp = board;
            // Only the rows are cut to a page; the player's own rank and the respect counts stay
            // from the copy. The size sent is the whole board's, so 45 rows give 20 here and a
            // ranksize of 45.
            rsp.clear_ranking();
            for (int i = 0; i < board.ranking_size() && i < kPageSize; ++i) *rsp.add_ranking() = board.ranking(i);
            rsp.set_ranksize(board.ranking_size());
        });

    book.On<CmdLoadRankingAppendReqMsg, CmdLoadRankingAppendRspMsg>(
        CmdCode::LoadRankingAppend,
        [](Turn& turn, const CmdLoadRankingAppendReqMsg& req, CmdLoadRankingAppendRspMsg& rsp) {
            if (req.startindex() < 1) Refuse(SandboxError::kWrongParam, "rows count from 1");
            const CmdLoadRankingRspMsg board = Board(turn, req.ranktype());
            // The start index counts from 1: 21 covers indexes 20 to 39. On a board of 45 rows, 41
            // yields the last five, and a start past the end yields no rows but still the size.
            for (int i = req.startindex() - 1; i < board.ranking_size() && i < req.startindex() - 1 + kPageSize; ++i)
                *rsp.add_ranking() = board.ranking(i);
            rsp.set_ranksize(board.ranking_size());
        });

    book.On<CmdRespectTopRankReqMsg, CmdRespectTopRankRspMsg>(
        CmdCode::RespectTopRank, [](Turn& turn, const CmdRespectTopRankReqMsg& req, CmdRespectTopRankRspMsg& rsp) {
            // Leaders count from 0, unlike the rows of the append request.
            if (req.rankindex() < 0 || req.rankindex() > 2) Refuse(SandboxError::kWrongParam, "a leader is 0 to 2");
            auto& flags = *turn.state.Get<CmdLoadRankingDataRspMsg>().mutable_rankingdatas();
            RankingData* data = nullptr;
            for (auto& entry : flags)
                if (entry.ranktype() == req.ranktype()) data = &entry;
            if (!data) {
                // The first respect for a kind creates its entry, and the padding below gives it a
                // flag for each of the three leaders.
                data = flags.Add();
                data->set_ranktype(req.ranktype());
            }
            while (data->respected_size() < 3) data->add_respected(false);
            if (data->respected(req.rankindex())) Refuse(SandboxError::kAlreadyTaken, "respected already");
            CmdLoadRankingRspMsg board = Board(turn, req.ranktype());
            if (req.rankindex() >= board.ranking_size()) Refuse(SandboxError::kWrongParam, "no leader there");
            data->set_respected(req.rankindex(), true);
            // Board has already merged the kept counts, so this adds to the latest number: a kept
            // 5 becomes 6, is stored by KeepRespect and is what the next load shows.
            board.set_respectnum(req.rankindex(), board.respectnum(req.rankindex()) + 1);
            KeepRespect(turn, req.ranktype(), board);
            rsp.set_respectnum(board.respectnum(req.rankindex()));
        });
}

}  // namespace localserver
