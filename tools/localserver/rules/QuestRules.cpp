// The main quest line: a quest's progress from what the player does, its claim, and the next
// quest of its line (the quests whose needQuest names it).

#include <limits>
#include <optional>
#include <vector>

#include "CmdQuest.pb.h"
#include "CmdStage.pb.h"
#include "CmdWonderland.pb.h"
#include "game/config/ConstQuest.h"
#include "game/config/ConstTaskCond.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/CampaignRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

using QuestData = Proto::CmdLoadQuestDataRspMsg;
using Q = game::ConstQuest;

// A quest's state only moves forward, from active to reached. Claiming it then removes its entry
// and lists its id among the completed quests.
constexpr int32_t kActive = 0;
constexpr int32_t kReached = 1;

int32_t Param(const TableRow& row, int i) { return row.Int("completeCondParam_" + std::to_string(i)); }

// The value a quest of a reached kind stands at, read from the state; none for a counted kind.
std::optional<int64_t> ReachedValue(Turn& turn, const TableRow& row) {
    // Which kinds return a value here decides how Evaluate works: a value replaces the progress
    // amount, while none makes Evaluate add the amount to the stored count.
    auto& stages = turn.state.Get<Proto::CmdLoadStageDataRspMsg>();
    switch (row.Int("completeCond")) {
        case Q::COMPLETE_COND_PASS_STAGE: return stages.challengestageid();
        case Q::COMPLETE_COND_PLOT_STAGE: return stages.stageid();
        case Q::COMPLETE_COND_PLAYER_LEVEL: return turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().player().level();
        case Q::COMPLETE_COND_HERO_LEVEL: {
            // A hero the player lacks reads as 0, not as none, so the quest is still treated as a
            // reached kind.
            const Proto::HeroData* hero = FindHeroById(turn.state, Param(row, 0));
            return hero ? hero->level() : 0;
        }
        case Q::COMPLETE_COND_NUM_HERO_LEVEL: {
            // Parameter 1 is the level to hold and parameter 0, by way of Target, the number of
            // heroes. With 3 and 10 the quest needs three heroes at level 10 or above.
            int64_t count = 0;
            for (const auto& hero : turn.state.Get<Proto::CmdLoadHeroDataRspMsg>().heroes())
                if (hero.level() >= Param(row, 1)) ++count;
            return count;
        }
        case Q::COMPLETE_COND_BUILDING_LEVEL: {
            // Where several buildings share the id the highest level counts, and with none of them
            // built the value is 0.
            int64_t level = 0;
            for (const auto& building : turn.state.Get<Proto::CmdLoadWonderlandDataRspMsg>().buildings())
                if (building.buildingid() == Param(row, 0)) level = std::max<int64_t>(level, building.level());
            return level;
        }
        default: return std::nullopt;
    }
}

// The value that meets a quest's target.
int64_t Target(const TableRow& row) {
    // Hero and building quests use parameter 0 for an id, so their target is in parameter 1. A
    // guide battle's parameter 0 names the battle, so one matching progress is enough. Elsewhere
    // the target is at least 1, so a row with 0 there is not met by a fresh quest whose value is
    // 0.
    switch (row.Int("completeCond")) {
        case Q::COMPLETE_COND_HERO_LEVEL:
        case Q::COMPLETE_COND_BUILDING_LEVEL: return Param(row, 1);
        case Q::COMPLETE_COND_GUIDE_BATTLE: return 1;
        default: return std::max(Param(row, 0), 1);
    }
}

// Whether a quest hears of a progress (the conditions of SandboxRules.h).
bool Hears(const TableRow& row, const Progress& progress) {
    using T = game::ConstTaskCond;
    // A kind that falls to the default gets no progress after it opens, so a kind added to
    // ReachedValue or Target needs its case here too.
    switch (row.Int("completeCond")) {
        case Q::COMPLETE_COND_PASS_STAGE: return progress.cond == SandboxCond::kChallengeStage;
        case Q::COMPLETE_COND_HERO_LEVEL:
        case Q::COMPLETE_COND_NUM_HERO_LEVEL: return progress.cond == SandboxCond::kHeroLevel;
        case Q::COMPLETE_COND_HERO_LEVEL_UP: return progress.cond == SandboxCond::kHeroLevelUp;
        case Q::COMPLETE_COND_HERO_RANK_UP: return progress.cond == SandboxCond::kHeroRankUp;
        case Q::COMPLETE_COND_DRAW: return progress.cond == T::TASK_COND_DRAW_TIMES;
        case Q::COMPLETE_COND_DRAW_10: return progress.cond == SandboxCond::kDrawTen;
        case Q::COMPLETE_COND_PLAYER_LEVEL: return progress.cond == T::TASK_COND_PLAYER_LEVEL;
        case Q::COMPLETE_COND_GUIDE_BATTLE:
            return progress.cond == SandboxCond::kGuideBattle && progress.param == Param(row, 0);
        case Q::COMPLETE_COND_PLOT_STAGE: return progress.cond == T::TASK_COND_PLOT_STAGE;
        case Q::COMPLETE_COND_BUILDING_LEVEL: return progress.cond == SandboxCond::kBuildingLevel;
        default: return false;
    }
}

// A quest's progress (data1) and state after `progress` (none: as the state stands); a
// quest once reached stays reached.
void Evaluate(Turn& turn, const TableRow& row, Proto::QuestData& quest, const Progress* progress) {
    // For a reached kind the larger value wins, so a stored 5 stays 5 when the state now reads 3.
    // For a counted kind a stored 2 and an amount of 1 give 3, and without a progress the count
    // stays as it is.
    int64_t value = quest.data1();
    if (auto reached = ReachedValue(turn, row)) {
        value = std::max(value, *reached);
    } else if (progress) {
        value += progress->amount;
    }
    // The sum is made in 64 bits and clamped, because data1 holds only 32 and a large amount would
    // otherwise wrap.
    value = std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max());
    quest.set_data1(static_cast<int32_t>(value));
    if (value >= Target(row)) quest.set_state(kReached);
}

bool IsCompleted(const QuestData& quests, int32_t questId) {
    return std::find(quests.completedquests().begin(), quests.completedquests().end(), questId) !=
           quests.completedquests().end();
}

// Finds reached quests as well as active ones. The pointer leads into the state itself, so it must
// not be used once that entry is deleted.
Proto::QuestData* FindActive(QuestData& quests, int32_t questId) {
    for (auto& quest : *quests.mutable_quests())
        if (quest.questid() == questId) return &quest;
    return nullptr;
}

// Makes a quest active, its progress as the state stands; a quest active or completed stays so.
void OpenQuest(Turn& turn, int32_t questId) {
    const TableRow* row = turn.tables["PropQuest"].Find(questId);
    auto& quests = turn.state.Get<QuestData>();
    if (!row || FindActive(quests, questId) || IsCompleted(quests, questId)) return;
    Proto::QuestData& quest = *quests.add_quests();
    quest.set_questid(questId);
    quest.set_state(kActive);
    // Runs after the state is set to active, since it may raise it at once: a player level quest
    // with target 10, opened at level 12, starts with data1 at 12 and already reached.
    Evaluate(turn, *row, quest, nullptr);
}

std::vector<Proto::RewardData> QuestRewards(const TableRow& row) {
    std::vector<Proto::RewardData> rewards;
    for (int i = 0; i < 3; ++i) {
        const std::string at = std::to_string(i);
        const int32_t type = row.Int("rewardType_" + at);
        // Type 0 marks an empty slot and is skipped without ending the loop, so a later slot still
        // counts.
        if (type != 0) rewards.push_back(Reward(type, row.Int("rewardParam_" + at), row.Int("rewardNum_" + at)));
    }
    return rewards;
}

}  // namespace

void OpenQuestsOfStage(Turn& turn, int32_t stageId) {
    // Expects an object of quest id arrays keyed by the stage id as text, such as "12": [3, 4].
    // Anything absent or of another type opens nothing. CompleteStage stores the new stage id
    // before calling this, so a plot stage quest opened here already counts that stage.
    const auto opened = turn.state.extra.find("stageQuests");
    if (opened == turn.state.extra.end() || !opened->is_object()) return;
    const auto quests = opened->find(std::to_string(stageId));
    if (quests == opened->end() || !quests->is_array()) return;
    for (const auto& quest : *quests)
        if (quest.is_number_integer()) OpenQuest(turn, quest.get<int32_t>());
}

void AddQuestRules(RuleBook& book) {
    book.OnProgress([](Turn& turn, const Progress& progress) {
        // Quests are changed in place. One already reached is skipped, so its data1 stays at the
        // value that met the target.
        for (auto& quest : *turn.state.Get<QuestData>().mutable_quests()) {
            const TableRow* row = turn.tables["PropQuest"].Find(quest.questid());
            if (row && quest.state() == kActive && Hears(*row, progress)) Evaluate(turn, *row, quest, &progress);
        }
    });

    // A reached quest's rewards, once; the quests that follow it open.
    book.On<Proto::CmdCompleteQuestReqMsg, Proto::CmdCompleteQuestRspMsg>(
        CmdCode::CompleteQuest, [](Turn& turn, const Proto::CmdCompleteQuestReqMsg& req, auto&) {
            const int32_t id = req.questid();
            const TableRow* row = turn.tables["PropQuest"].Find(id);
            if (!row) Refuse(SandboxError::kWrongParam, "no quest " + std::to_string(id));
            auto& quests = turn.state.Get<QuestData>();
            // Checked before the active list, because a claimed quest has no entry there and would
            // otherwise be refused as not open.
            if (IsCompleted(quests, id)) Refuse(SandboxError::kAlreadyTaken, "quest " + std::to_string(id) + " is completed");
            const Proto::QuestData* quest = FindActive(quests, id);
            if (!quest || quest->state() != kReached)
                Refuse(SandboxError::kNotReached, "quest " + std::to_string(id) + (quest ? " is not reached" : " is not open"));
            // The i-- steps back after a deletion, so the entry that slides into the gap is tested
            // too and duplicates of the id all go. The quest pointer above is not used past this
            // point.
            for (int i = 0; i < quests.quests_size(); ++i)
                if (quests.quests(i).questid() == id) quests.mutable_quests()->DeleteSubrange(i--, 1);
            quests.add_completedquests(id);
            turn.ShowRewards(GrantAll(turn, QuestRewards(*row)));
            // Runs after the grant, so the quests that follow are first evaluated on the state the
            // rewards leave. Several rows may name the same needQuest, and each of them opens.
            for (const TableRow* next : turn.tables["PropQuest"].AllBy("needQuest", id)) OpenQuest(turn, next->Id());
            turn.note = "quest " + std::to_string(id) + " completed";
        });
}

}  // namespace localserver
