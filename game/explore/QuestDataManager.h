#pragma once
// The player's active quests and the set of completed ones: loaded by command 1000 at the
// join, changed only by push 1001, dropped at logout.

#include <cstdint>
#include <map>
#include <set>

#include "CmdQuest.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

struct Quest {
    void Load(const Proto::QuestData& data);

    int32_t questId = 0;
    int32_t data1 = 0;
    int32_t data2 = 0;
    // 0 until the target is met, 1 once the quest can be completed.
    int32_t state = 0;
};

class QuestDataManager : public BaseDataManager<QuestDataManager> {
public:
    static constexpr int32_t STATE_COMPLETED = 2;
    static constexpr int32_t STATE_UNKNOWN = -1;

    // Command 1000 without a body: result 0 replaces both sets (a later entry of an id
    // replaces an earlier one) and opens no toast; any other result keeps them and fails.
    engine::Task<bool> LoadData() override;
    void ClearData() override;
    // A push body: updates, then removals, then completions, then additions. A quest that
    // reaches its target (state 1) announces it.
    void UpdateQuest(const Proto::CmdPushUpdateQuestRspMsg& data);

    const std::map<int32_t, Quest>& Quests() const { return quests; }
    // The quest the main screen shows: the active quest of the lowest id; null when none is.
    const Quest* GetMainQuest() const;
    bool IsQuestComplete(int32_t questId) const { return completeQuests.contains(questId); }
    // The active quest's state, STATE_COMPLETED for a completed one, else STATE_UNKNOWN.
    int32_t GetQuestState(int32_t questId) const;

private:
    std::map<int32_t, Quest> quests;
    std::set<int32_t> completeQuests;
    uint64_t generation = 0;
};

class QuestHandler {
public:
    // UpdateQuest, then OnQuestChanged once.
    static void OnPushUpdateQuest(const Proto::CmdPushUpdateQuestRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&QuestHandler::OnPushUpdateQuest>(CmdCode::PushUpdateQuest),
    };
};

}  // namespace game
