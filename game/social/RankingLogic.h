#pragma once
// The two leaderboards (trial tower 1, challenge 2). RankingDataManager holds, per board,
// which of the three leaders the player has respected (loaded at the join); RankingLogic holds
// the board the window shows: the head rows, the rows appended while the player drags past the
// end, the leaders' respect counts and the player's own row. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CmdRanking.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/Singleton.h"
#include "game/protocol/Proto.h"

namespace game {

struct RankingInfo {
    int32_t rankType = 0;
    // Index 0 to 2 for ranks 1 to 3.
    std::vector<bool> respected;

    static RankingInfo Load(const Proto::RankingData& data);
    // False for a position the server did not send.
    bool Respected(int32_t index) const;
};

class RankingDataManager : public BaseDataManager<RankingDataManager> {
public:
    // 2503 without body: result 0 replaces the boards' flags.
    engine::Task<bool> LoadData() override;
    void ClearData() override;
    // The board's flags, or null when the join's load brought none.
    RankingInfo* GetRankingInfo(int32_t rankType);

private:
    std::map<int32_t, RankingInfo> rankingInfos;
    uint64_t generation = 0;
};

class RankingLogic : public BaseLogic<RankingLogic> {
public:
    uint64_t Generation() const { return generation; }

    // The leader panels.
    static constexpr size_t TOP_COUNT = 3;

    int32_t rankType = 0;
    std::vector<Proto::RankingItemData> ranking;
    std::vector<Proto::RankingItemData> topRanking;
    std::vector<Proto::RankingItemData> otherRanking;
    std::array<int32_t, TOP_COUNT> respectNum{};
    std::optional<Proto::RankingItemData> selfRank;
    int32_t rankSize = 0;
    // An append is in flight.
    bool loadingRank = false;
    // Set by the open leaderboard window: shows the list again after an append.
    std::function<void()> onAppended;

    // 2500: on result 0 the head rows, the own row, the size and the respect counts; true
    // then.
    engine::Task<bool> LoadRanking(int32_t type);
    // 2501 for the rows after those loaded; one at a time, nothing once every row is loaded;
    // its rows are dropped when another board has loaded meanwhile.
    engine::Task<void> LoadRankingAppend(int32_t type);
    // 2502 for the leader at `rankIndex` (0 to 2); on result 0 its count and respected flag,
    // and true.
    engine::Task<bool> RespectTopRank(int32_t rankType, int32_t rankIndex);
    // Loads the head of the board, then opens the leaderboard window; a failed load opens
    // nothing (the rows held are another board's, or none).
    engine::Task<void> OpenRankUI(int32_t type);

    // Logout: the loaded board goes (it holds the player's own row); replies still out are
    // dropped when they come.
    void Reset();

    static std::string GetRankName(int32_t rankType);
    static std::string GetScore(int32_t rankType, int32_t score);

private:
    uint64_t generation = 0;
    // Moves with every board loaded: an append still out for the board before is dropped.
    uint64_t boardLoads = 0;
};

}  // namespace game
