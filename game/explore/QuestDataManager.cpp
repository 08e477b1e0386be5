/*
 * Holds active quests in a map ordered by id and completed ones in a set of ids. A load replaces
 * both at once, while a push edits them in four ordered steps and may trigger one toast. The push
 * handler raises the change event only after the edits, so listeners read the new state. As with
 * other account data, a generation counter keeps a reply from before a logout out of the next
 * session.
 */
#include "game/explore/QuestDataManager.h"

#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/explore/QuestLogic.h"
#include "game/net/NetManager.h"

namespace game {

void Quest::Load(const Proto::QuestData& data) {
    questId = data.questid();
    data1 = data.data1();
    data2 = data.data2();
    state = data.state();
}

engine::Task<bool> QuestDataManager::LoadData() {
    // Remembered before waiting, so that a ClearData during the wait shows up as a different
    // number.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadQuestDataRspMsg>(CmdCode::LoadQuestData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("quests arrived after logout: dropped");
        co_return false;
    }
    const auto& data = result.data ? *result.data : Proto::CmdLoadQuestDataRspMsg::default_instance();
    // Collected in a new map so that quests absent from the reply disappear instead of lingering
    // from an earlier load.
    std::map<int32_t, Quest> newQuests;
    for (const auto& q : data.quests()) newQuests[q.questid()].Load(q);
    quests = std::move(newQuests);
    completeQuests = std::set<int32_t>(data.completedquests().begin(), data.completedquests().end());
    co_return true;
}

void QuestDataManager::ClearData() {
    ++generation;
    quests.clear();
    completeQuests.clear();
}

void QuestDataManager::UpdateQuest(const Proto::CmdPushUpdateQuestRspMsg& data) {
    bool reached = false;
    for (const auto& q : data.updatequests()) {
        auto it = quests.find(q.questid());
        // An update never creates a quest; new ones come in only through the additions below.
        if (it == quests.end()) {
            engine::LogWarning("push 1001: update of quest {} that is not active: skipped", q.questid());
            continue;
        }
        it->second.Load(q);
        reached = reached || q.state() == 1;
    }
    // Removal clears both collections, and running it before the later steps lets one push remove
    // an id and bring it back as completed or active.
    for (int32_t id : data.removedquests()) {
        quests.erase(id);
        completeQuests.erase(id);
    }
    for (int32_t id : data.completedquests()) {
        quests.erase(id);
        completeQuests.insert(id);
    }
    // Additions come last and overwrite, so an id that was also removed or completed in this push
    // ends up active. One that arrives with its target already met is announced too.
    for (const auto& q : data.addquests()) {
        quests[q.questid()].Load(q);
        reached = reached || q.state() == 1;
    }
    // One toast per push: it shows the main quest, whichever entry reached its target.
    if (reached) QuestLogic::Instance().ShowQuestComplete();
}

const Quest* QuestDataManager::GetMainQuest() const { return quests.empty() ? nullptr : &quests.begin()->second; }

// The active map is asked first, so a quest present in both collections reports its active state,
// not STATE_COMPLETED.
int32_t QuestDataManager::GetQuestState(int32_t questId) const {
    if (auto it = quests.find(questId); it != quests.end()) return it->second.state;
    return IsQuestComplete(questId) ? STATE_COMPLETED : STATE_UNKNOWN;
}

void QuestHandler::OnPushUpdateQuest(const Proto::CmdPushUpdateQuestRspMsg& msg) {
    QuestDataManager::Instance().UpdateQuest(msg);
    // Fires once for the whole push, even when every entry in it was skipped.
    Events::OnQuestChanged.Fire();
}

}  // namespace game
