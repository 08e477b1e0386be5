// Dispatch missions: a slot's mission started with its heroes and its information price,
// finished after its time (or at once for coin), completed for its reward, the idle offers
// refreshed (twice a day free, then for a refresh ticket).

#include <vector>

#include "CmdMission.pb.h"
#include "game/config/ConstError.h"
#include "game/config/ConstTaskCond.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/CampaignRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

using MissionData = Proto::CmdLoadMissionDataRspMsg;

// Currency ids handed to PayCurrency: kCoin pays for a speed-up, kInformation for a start.
constexpr int32_t kCoin = 1;
constexpr int32_t kInformation = 5;
// An item id, not a currency: the ticket goes through ItemCount and PayItem.
constexpr int32_t kRefreshTicket = 13;
constexpr int32_t kFreeRefreshes = 2;
// Compared with the number of slots whose finish time is set, so a finished mission that was not
// yet completed still takes up one of the ten places.
constexpr int32_t kMostUnderway = 10;

// The slots keep their offers and finish times over the day change; the refresh count alone goes
// back to 0. It is handed to the day's load below and also called by RefreshMission, so a refresh
// that comes first on a new day starts from 0 as well.
void StartMissionDay(Turn& turn) {
    if (IsNewDay(turn, "mission")) turn.state.Get<MissionData>().set_refreshcount(0);
}

// Looks the slot up by its own index field, not by its position in the list, and treats mission id
// 0 as an empty slot. The reference points into the turn's state, so what the callers write to it
// is the stored change.
Proto::MissionData& SlotOf(Turn& turn, int32_t index) {
    for (auto& slot : *turn.state.Get<MissionData>().mutable_missions())
        if (slot.index() == index && slot.missionid() != 0) return slot;
    Refuse(SandboxError::kWrongParam, "no mission in slot " + std::to_string(index));
}

// A finish time of 0 marks an idle slot, which is therefore not finished. The exact millisecond
// counts as finished: with finishtime 5000, now 4999 is running and 5000 is done. SpeedUpMission
// depends on that.
bool Finished(const Proto::MissionData& slot, int64_t now) { return slot.finishtime() != 0 && now >= slot.finishtime(); }

const TableRow& MissionRow(Turn& turn, const Proto::MissionData& slot) {
    const TableRow* row = turn.tables["PropMission"].Find(slot.missionid());
    if (!row) Refuse(SandboxError::kWrongParam, "no mission " + std::to_string(slot.missionid()));
    return *row;
}

// A new offer for an idle slot, drawn from the mission table.
void Offer(Turn& turn, Proto::MissionData& slot) {
    // The draw covers every row evenly by position and does not look at what other slots offer, so
    // two slots may show the same mission. With 8 rows the bounds are 0 and 7; an empty table
    // leaves the slot as it was.
    const auto& rows = turn.tables["PropMission"].Rows();
    if (rows.empty()) return;
    slot.set_missionid(rows[static_cast<size_t>(turn.Range(0, static_cast<int64_t>(rows.size()) - 1))].Id());
    // Time 0 makes the slot idle again, and clearing the heroes brings them home, since
    // StartMission looks for absent heroes in these lists.
    slot.set_finishtime(0);
    slot.clear_heroes();
}

// Sends copies of the slots in one message, so callers build the list after their last change to a
// slot.
void PushSlots(Turn& turn, const std::vector<Proto::MissionData>& slots) {
    Proto::CmdPushUpdateMissionRspMsg push;
    for (const auto& slot : slots) *push.add_missions() = slot;
    turn.Push(CmdCode::PushUpdateMission, push);
}

// A finished mission's reward; its slot takes a new offer.
std::vector<Proto::RewardData> Complete(Turn& turn, Proto::MissionData& slot) {
    // Callers check Finished first. The reward and the task count must come before Offer, which
    // overwrites the mission id they are taken from.
    const TableRow& row = MissionRow(turn, slot);
    auto given = Grant(turn, Reward(row.Int("rewardType"), row.Int("rewardParam"), row.Int("rewardNum")));
    turn.Count(game::ConstTaskCond::TASK_COND_MISSION_TIMES, slot.missionid());
    Offer(turn, slot);
    return given;
}

}  // namespace

void AddMissionRules(RuleBook& book) {
    OnLoadOfTheDay<Proto::CmdLoadMissionDataReqMsg, MissionData>(book, CmdCode::LoadMissionData, &StartMissionDay);

    // One hero of each required element, none away on another mission.
    book.On<Proto::CmdStartMissionReqMsg, Proto::CmdStartMissionRspMsg>(
        CmdCode::StartMission, [](Turn& turn, const Proto::CmdStartMissionReqMsg& req, auto&) {
            auto& data = turn.state.Get<MissionData>();
            Proto::MissionData& slot = SlotOf(turn, req.index());
            // Refuses a finished slot as well as a running one; its reward has to be taken before
            // the slot can start again.
            if (slot.finishtime() != 0) Refuse(SandboxError::kWrongParam, "slot " + std::to_string(req.index()) + " is underway");
            int32_t underway = 0;
            for (const auto& other : data.missions())
                if (other.finishtime() != 0) ++underway;
            if (underway >= kMostUnderway) Refuse(game::ConstError::ERROR_MISSION_TOO_MANY_START);
            const TableRow& row = MissionRow(turn, slot);
            // One entry per required element; a 0 in a needElement column asks for no hero.
            std::vector<int32_t> need, sent;
            for (int i = 0; i < 3; ++i)
                if (const int32_t element = row.Int("needElement_" + std::to_string(i)); element != 0) need.push_back(element);
            for (int64_t uid : req.heroes()) {
                const Proto::HeroData* hero = FindHero(turn.state, uid);
                if (!hero) Refuse(SandboxError::kWrongParam, "no hero " + std::to_string(uid));
                // Without this check one hero sent twice would fill two places of the same
                // element.
                if (std::count(req.heroes().begin(), req.heroes().end(), uid) > 1)
                    Refuse(SandboxError::kWrongParam, "hero " + std::to_string(uid) + " sent twice");
                // A hero stays away until the mission is completed, not just until its time is up,
                // because Complete is what empties the list.
                for (const auto& other : data.missions())
                    if (std::find(other.heroes().begin(), other.heroes().end(), uid) != other.heroes().end())
                        Refuse(SandboxError::kWrongParam, "hero " + std::to_string(uid) + " is away");
                // A hero without a table row gets element 0, which is never in `need`, so the
                // comparison below refuses it.
                const TableRow* kind = turn.tables["PropHero"].Find(hero->heroid());
                sent.push_back(kind ? kind->Int("element") : 0);
            }
            // Sorting makes the order of the heroes irrelevant: need {3,1,1} and sent {1,3,1} both
            // become {1,1,3}. A hero too many or too few fails the comparison too.
            std::sort(need.begin(), need.end());
            std::sort(sent.begin(), sent.end());
            if (need != sent) Refuse(SandboxError::kWrongParam, "the heroes' elements are not the mission's");
            // Payment follows the checks on slot and heroes and precedes the first write to the
            // slot.
            PayCurrency(turn, kInformation, row.Int("costInformation"));
            // costTime is in seconds, turn.now in milliseconds: 3600 adds 3,600,000. Widening to
            // 64 bits before the multiplication keeps long missions from overflowing.
            slot.set_finishtime(turn.now + int64_t{row.Int("costTime")} * 1000);
            *slot.mutable_heroes() = req.heroes();
            data.set_started(true);
            PushSlots(turn, {slot});
            turn.note = "mission " + std::to_string(slot.missionid()) + " started";
        });

    book.On<Proto::CmdCompleteMissionReqMsg, Proto::CmdCompleteMissionRspMsg>(
        CmdCode::CompleteMission, [](Turn& turn, const Proto::CmdCompleteMissionReqMsg& req, auto&) {
            Proto::MissionData& slot = SlotOf(turn, req.index());
            // An idle slot is refused here too, its finish time being 0.
            if (!Finished(slot, turn.now)) Refuse(SandboxError::kNotReached, "slot " + std::to_string(req.index()) + " is not finished");
            turn.ShowRewards(Complete(turn, slot));
            // Sent after Complete, so the client receives the slot with its new offer.
            PushSlots(turn, {slot});
            turn.note = "slot " + std::to_string(req.index()) + " completed";
        });

    book.On<Proto::CmdCompleteAllMissionReqMsg, Proto::CmdCompleteAllMissionRspMsg>(
        CmdCode::CompleteAllMission, [](Turn& turn, const auto&, auto&) {
            std::vector<Proto::RewardData> given;
            std::vector<Proto::MissionData> done;
            for (auto& slot : *turn.state.Get<MissionData>().mutable_missions()) {
                if (slot.missionid() == 0 || !Finished(slot, turn.now)) continue;
                const auto part = Complete(turn, slot);
                given.insert(given.end(), part.begin(), part.end());
                // Copied after Complete, so the list holds the new offers rather than the finished
                // missions.
                done.push_back(slot);
            }
            if (done.empty()) Refuse(SandboxError::kNotReached, "no mission is finished");
            turn.ShowRewards(given);
            PushSlots(turn, done);
            turn.note = std::to_string(done.size()) + " missions completed";
        });

    book.On<Proto::CmdSpeedUpMissionReqMsg, Proto::CmdSpeedUpMissionRspMsg>(
        CmdCode::SpeedUpMission, [](Turn& turn, const Proto::CmdSpeedUpMissionReqMsg& req, auto&) {
            Proto::MissionData& slot = SlotOf(turn, req.index());
            if (slot.finishtime() == 0 || Finished(slot, turn.now))
                Refuse(SandboxError::kWrongParam, "slot " + std::to_string(req.index()) + " is not running");
            // The price is the table's fixed amount, whatever time remains.
            PayCurrency(turn, kCoin, MissionRow(turn, slot).Int("coinForSpeed"));
            // Finished holds from this moment, but the reward still waits for a complete command
            // and the heroes stay away until then.
            slot.set_finishtime(turn.now);
            PushSlots(turn, {slot});
            turn.note = "slot " + std::to_string(req.index()) + " finished at once";
        });

    // The idle slots take new offers; the running and finished keep theirs.
    book.On<Proto::CmdRefreshMissionReqMsg, Proto::CmdRefreshMissionRspMsg>(
        CmdCode::RefreshMission, [](Turn& turn, const auto&, Proto::CmdRefreshMissionRspMsg& rsp) {
            // The day's reset must precede the count check, or yesterday's refreshes would cost a
            // ticket today.
            StartMissionDay(turn);
            auto& data = turn.state.Get<MissionData>();
            // Counts 0 and 1 refresh free; from count 2, the third refresh of the day, a ticket is
            // taken. Looking at the stock first gives the client the ticket's own error code.
            if (data.refreshcount() >= kFreeRefreshes) {
                if (ItemCount(turn.state, kRefreshTicket) < 1) Refuse(game::ConstError::ERROR_ITEM_NOT_ENOUGH_REFRESH_TICKET);
                PayItem(turn, kRefreshTicket, 1);
            }
            std::vector<Proto::MissionData> offered;
            for (auto& slot : *data.mutable_missions()) {
                if (slot.missionid() == 0 || slot.finishtime() != 0) continue;
                Offer(turn, slot);
                offered.push_back(slot);
            }
            // Ticket refreshes count too, so once the free ones are used the count stays past the
            // limit until the next day's reset.
            data.set_refreshcount(data.refreshcount() + 1);
            rsp.set_refreshcount(data.refreshcount());
            PushSlots(turn, offered);
            turn.note = std::to_string(offered.size()) + " offers refreshed";
        });
}

}  // namespace localserver
