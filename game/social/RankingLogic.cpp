/*
 * Loads one leaderboard at a time, extends it by appends and records respects, while
 * RankingDataManager keeps the respected flags per board. OpenRankUI runs LoadRanking first, which
 * replaces the rows that LoadRankingAppend then grows. Requests copy a counter before they wait
 * and compare it afterwards, so a reply from before a logout is discarded. RespectTopRank updates
 * both the shown count and the manager's flag.
 */
#include "game/social/RankingLogic.h"

#include "game/config/ConstRanking.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/UIManager.h"

namespace game {

RankingInfo RankingInfo::Load(const Proto::RankingData& data) {
    RankingInfo info;
    info.rankType = data.ranktype();
    info.respected.assign(data.respected().begin(), data.respected().end());
    return info;
}

bool RankingInfo::Respected(int32_t index) const {
    // With two flags sent, index 2 answers false instead of reading past the end.
    return index >= 0 && static_cast<size_t>(index) < respected.size() && respected[static_cast<size_t>(index)];
}

engine::Task<bool> RankingDataManager::LoadData() {
    const uint64_t gen = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadRankingDataRspMsg>(CmdCode::LoadRankingData);
    if (result.resultCode != RESULT_OK || gen != generation) co_return false;
    // Filled aside and then moved in, so a board missing from the reply loses its old flags. A
    // board sent twice keeps the later entry.
    std::map<int32_t, RankingInfo> infos;
    if (result.data)
        for (const auto& data : result.data->rankingdatas()) infos[data.ranktype()] = RankingInfo::Load(data);
    rankingInfos = std::move(infos);
    co_return true;
}

void RankingDataManager::ClearData() {
    ++generation;
    rankingInfos.clear();
    RankingLogic::Instance().Reset();
}

void RankingLogic::Reset() {
    // Requests still waiting hold the old number and give up when they resume.
    ++generation;
    ranking.clear();
    topRanking.clear();
    otherRanking.clear();
    respectNum.fill(0);
    selfRank.reset();
    rankSize = 0;
    loadingRank = false;
}

RankingInfo* RankingDataManager::GetRankingInfo(int32_t rankType) {
    auto it = rankingInfos.find(rankType);
    return it == rankingInfos.end() ? nullptr : &it->second;
}

engine::Task<bool> RankingLogic::LoadRanking(int32_t type) {
    Proto::CmdLoadRankingReqMsg req;
    req.set_ranktype(type);
    const uint64_t gen = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadRankingRspMsg>(CmdCode::LoadRanking, req);
    // Unlike the flags' load, a reply without a body counts as failure here, and the board held
    // stays as it was.
    if (result.resultCode != RESULT_OK || !result.data || gen != generation) co_return false;
    const auto& reply = *result.data;
    // The rows an append brings from now on are this board's: one still out is dropped.
    ++boardLoads;
    // An append overtaken by this load returns without touching the flag, so it has to be lowered
    // here or no further append could start.
    loadingRank = false;
    selfRank = reply.has_selfrank() ? std::optional(reply.selfrank()) : std::nullopt;
    rankSize = reply.ranksize();
    ranking.assign(reply.ranking().begin(), reply.ranking().end());
    topRanking.clear();
    otherRanking.clear();
    // Five rows split into three in topRanking and two in otherRanking; ranking keeps all five.
    for (size_t i = 0; i < ranking.size(); ++i) (i < TOP_COUNT ? topRanking : otherRanking).push_back(ranking[i]);
    // Zeroed first, so places the reply gives no count for do not show the previous board's.
    respectNum.fill(0);
    for (int i = 0; i < reply.respectnum_size() && static_cast<size_t>(i) < TOP_COUNT; ++i)
        respectNum[static_cast<size_t>(i)] = reply.respectnum(i);
    co_return true;
}

engine::Task<void> RankingLogic::LoadRankingAppend(int32_t type) {
    if (loadingRank || static_cast<int64_t>(ranking.size()) >= rankSize) co_return;
    loadingRank = true;
    Proto::CmdLoadRankingAppendReqMsg req;
    req.set_ranktype(type);
    // Start indexes count from 1: with 20 rows held, the next request asks from 21.
    req.set_startindex(static_cast<int32_t>(ranking.size()) + 1);
    const uint64_t gen = generation, board = boardLoads;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadRankingAppendRspMsg>(CmdCode::LoadRankingAppend, req);
    // Tested before the flag is lowered, since by now the flag may belong to a newer board's
    // append.
    if (gen != generation || board != boardLoads) co_return;
    // Lowered before the result is judged, so a failed append can be tried again.
    loadingRank = false;
    if (result.resultCode != RESULT_OK || !result.data) co_return;
    for (const auto& row : result.data->ranking()) {
        ranking.push_back(row);
        otherRanking.push_back(row);
    }
    // The size may have changed since the last reply, and the next append's end test uses this
    // one.
    rankSize = result.data->ranksize();
    if (onAppended) onAppended();
}

engine::Task<bool> RankingLogic::RespectTopRank(int32_t type, int32_t rankIndex) {
    Proto::CmdRespectTopRankReqMsg req;
    req.set_ranktype(type);
    req.set_rankindex(rankIndex);
    const uint64_t gen = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdRespectTopRankRspMsg>(CmdCode::RespectTopRank, req);
    if (result.resultCode != RESULT_OK || gen != generation) co_return false;
    // The index comes from a shown row's rank: only the three leader places are kept.
    if (rankIndex < 0 || static_cast<size_t>(rankIndex) >= TOP_COUNT) co_return false;
    respectNum[static_cast<size_t>(rankIndex)] = result.data ? result.data->respectnum() : 0;
    if (RankingInfo* info = RankingDataManager::Instance().GetRankingInfo(type)) {
        // The server may have sent fewer than three flags; the added ones start false and those
        // present keep their value.
        if (info->respected.size() < TOP_COUNT) info->respected.resize(TOP_COUNT, false);
        info->respected[static_cast<size_t>(rankIndex)] = true;
    }
    co_return true;
}

engine::Task<void> RankingLogic::OpenRankUI(int32_t type) {
    if (!co_await LoadRanking(type)) co_return;  // the request layer has told why
    // Set only after the load succeeds, so a failed one leaves rankType naming the earlier board.
    rankType = type;
    UIManager::Instance().OpenUI("UIRanking");
}

std::string RankingLogic::GetRankName(int32_t type) {
    if (type == ConstRanking::RANKING_TRIAL) return "试炼塔排行榜";
    if (type == ConstRanking::RANKING_CHALLENGE) return "挑战排行榜";
    return {};
}

// A score of 12 reads "12层" on the trial board, "12关" on the challenge board and plain "12" on
// another type.
std::string RankingLogic::GetScore(int32_t type, int32_t score) {
    std::string text = std::to_string(score);
    if (type == ConstRanking::RANKING_TRIAL) return text + "层";
    if (type == ConstRanking::RANKING_CHALLENGE) return text + "关";
    return text;
}

}  // namespace game
