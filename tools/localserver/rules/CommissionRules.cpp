// Side commissions: offered once their stage and level are reached, accepted, counted by what
// the player does, completed level by level for their rewards (25 activeness points each, up
// to 100 a day), given up; the day's activeness tiers of 20 points each and their rewards.

#include <vector>

#include "CmdAchievement.pb.h"
#include "CmdCommission.pb.h"
#include "CmdStage.pb.h"
#include "game/config/ConstAchievement.h"
#include "game/config/ConstCommission.h"
#include "game/config/ConstTaskCond.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/CampaignRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

using CommissionData = Proto::CmdLoadCommissionDataRspMsg;
using C = game::ConstCommission;

// Four finished commissions fill the day: 4 × 25 = 100 points, which open 100 / 20 = 5 tiers.
constexpr int32_t kActivenessPerCommission = 25;
constexpr int32_t kMostActiveness = 100;
constexpr int32_t kActivenessPerTier = 20;
constexpr int32_t kTiers = 5;

// The reward group of the day's activeness tier 1 to 5.
int32_t TierReward(int32_t tier) { return 3100 + tier; }

std::string Named(int32_t id) { return "commission " + std::to_string(id); }

// Finds a commission in any state, including one completed today that has not left yet. The
// pointer leads into the account's state and must not be used after its entry is deleted.
Proto::CommissionStateData* Held(CommissionData& data, int32_t id) {
    for (auto& held : *data.mutable_commissionstates())
        if (held.commissionid() == id) return &held;
    return nullptr;
}

// Null when the table has no such level. Callers use that as a test as well: no level 1 means the
// commission cannot be offered, no next level means it is finished.
const TableRow* LevelRow(Turn& turn, int32_t id, int32_t level) {
    return turn.tables["PropCommissionLevel"].Find2(id, "level", level);
}

// Where a commission of a reached kind stands already when it is taken up; 0 for a counted kind.
int64_t StandingValue(Turn& turn, int32_t cond) {
    using T = game::ConstTaskCond;
    // Reached kinds start from what the account already shows, so a player at level 12 who accepts
    // a level 10 task has met it at once.
    switch (cond) {
        case T::TASK_COND_PLOT_STAGE: return turn.state.Get<Proto::CmdLoadStageDataRspMsg>().stageid();
        case T::TASK_COND_PLAYER_LEVEL: return turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().player().level();
        case T::TASK_COND_MAX_COMBO:
            for (const auto& value : turn.state.Get<Proto::CmdLoadAchievementDataRspMsg>().values())
                if (value.type() == game::ConstAchievement::MAX_COMBO) return value.value();
            return 0;
        default: return 0;
    }
}

// An id without a row gives 0 rather than an error.
int32_t CondOf(Turn& turn, int32_t id) {
    const TableRow* row = turn.tables["PropCommission"].Find(id);
    return row ? row->Int("completeCond") : 0;
}

// Sends all the changed states in one message, so callers collect them first and push once.
void PushStates(Turn& turn, const std::vector<Proto::CommissionStateData>& states) {
    Proto::CmdPushUpdateCommissionStateRspMsg push;
    for (const auto& state : states) *push.add_commissionstates() = state;
    turn.Push(CmdCode::PushUpdateCommissionState, push);
}

bool ListedIn(const nlohmann::json& list, int32_t id) {
    // The list comes from free-form JSON: a value that is no array, or an entry that is no
    // integer, is passed over instead of throwing.
    if (!list.is_array()) return false;
    for (const auto& entry : list)
        if (entry.is_number_integer() && entry.get<int32_t>() == id) return true;
    return false;
}

// Whether the free-form state's list `name` holds `id`.
bool Listed(const nlohmann::json& extra, const char* name, int32_t id) {
    // Looks up with find, so asking about a list that does not exist does not create it.
    const auto list = extra.find(name);
    return list != extra.end() && ListedIn(*list, id);
}

void Note(nlohmann::json& list, int32_t id) {
    // Callers pass extra[name], which is null for a new key; it becomes an array here. An id
    // already listed is not added twice.
    if (!list.is_array()) list = nlohmann::json::array();
    if (!ListedIn(list, id)) list.push_back(id);
}

// Offers every deployed commission the player has reached (level, stage, the commission it
// follows finished) and does not hold, unless finished for good or given up today; the states
// offered.
std::vector<Proto::CommissionStateData> OfferReached(Turn& turn) {
    std::vector<Proto::CommissionStateData> offeredNow;
    // The account keeps each commission twice, in `commissionstates` with its progress and in
    // `commissions` with its level. The two lists are always changed together here: offering,
    // levelling up and removing touch both.
    auto& data = turn.state.Get<CommissionData>();
    const auto& player = turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().player();
    const int32_t passed = turn.state.Get<Proto::CmdLoadStageDataRspMsg>().stageid();
    const nlohmann::json& extra = turn.state.extra;
    for (const TableRow& row : turn.tables["PropCommission"].Rows()) {
        const int32_t id = row.Id();
        // Anything still held is skipped, whatever its state, so a commission completed today is
        // not offered again before it leaves on the next day.
        if (!row.Bool("deployed") || Held(data, id) || !LevelRow(turn, id, 1)) continue;
        if (Listed(extra, "commissionsFinished", id) || Listed(extra, "commissionsGivenUp", id)) continue;
        if (player.level() < row.Int("needLevel") || passed < row.Int("needPlotStage")) continue;
        if (const int32_t before = row.Int("needCommission"); before != 0) {
            // The earlier commission counts as finished in two ways: completed today it is still
            // held, and after the day has changed a commission that does not repeat is known only
            // from the finished list.
            const auto* earlier = Held(data, before);
            if (!Listed(extra, "commissionsFinished", before) && !(earlier && earlier->state() == C::COMMISSION_STATE_COMPLETED))
                continue;
        }
        auto& offered = *data.add_commissionstates();
        offered.set_commissionid(id);
        offered.set_level(1);
        // New offers are not completed, so they cannot unlock others in the same pass; one run
        // over the table is enough.
        offered.set_state(C::COMMISSION_STATE_NEW);
        auto& listed = *data.add_commissions();
        listed.set_commissionid(id);
        listed.set_level(1);
        offeredNow.push_back(offered);
    }
    return offeredNow;
}

// A new game day: the activeness starts at 0, the finished commissions leave (a repeatable
// one is offered again), the given-up ones may be offered again.
void StartCommissionDay(Turn& turn) {
    // Handlers that deal with the day's activeness call this before reading the state, so points
    // and tiers of an earlier day are gone by then.
    if (!IsNewDay(turn, "commission")) return;
    auto& data = turn.state.Get<CommissionData>();
    data.set_activeness(0);
    data.set_receivelevel(0);
    auto& states = *data.mutable_commissionstates();
    for (int i = 0; i < states.size(); ++i) {
        // Only completed commissions leave. Those offered or under way carry over with their
        // progress.
        if (states[i].state() != C::COMMISSION_STATE_COMPLETED) continue;
        const int32_t id = states[i].commissionid();
        const TableRow* row = turn.tables["PropCommission"].Find(id);
        // Noted before the entry goes, since this list is then the only trace that it was
        // finished. A commission whose row has left the table is treated as one that does not
        // repeat.
        if (!row || !row->Bool("repeat")) Note(turn.state.extra["commissionsFinished"], id);
        auto& listed = *data.mutable_commissions();
        for (int j = 0; j < listed.size(); ++j)
            if (listed[j].commissionid() == id) listed.DeleteSubrange(j--, 1);
        // Stepping back after the deletion keeps the loop from skipping an entry: with index 2
        // deleted, the next one moves to 2 and is looked at there.
        states.DeleteSubrange(i--, 1);
    }
    turn.state.extra.erase("commissionsGivenUp");
}

}  // namespace

void AddCommissionRules(RuleBook& book) {
    // Accepted commissions count what their condition names.
    book.OnProgress([](Turn& turn, const Progress& progress) {
        std::vector<Proto::CommissionStateData> changed;
        for (auto& held : *turn.state.Get<CommissionData>().mutable_commissionstates()) {
            // Progress made before a commission is accepted does not count towards it, apart from
            // the standing value taken over at acceptance.
            if (held.state() != C::COMMISSION_STATE_RECEIVED) continue;
            const TableRow* level = LevelRow(turn, held.commissionid(), held.level());
            if (!level || !TaskCounts(CondOf(turn, held.commissionid()), level->Int("param1"), progress)) continue;
            const int64_t value = TaskValue(held.value(), progress);
            // A progress that does not move the value, such as a combo below the best so far,
            // sends nothing to the client.
            if (value == held.value()) continue;
            held.set_value(value);
            changed.push_back(held);
        }
        if (!changed.empty()) PushStates(turn, changed);
    });
    // A commission is offered as soon as the stage, the level or the commission it waits for
    // is reached, and the client hears of it then, not only at the next day's load.
    book.OnProgress([](Turn& turn, const Progress& progress) {
        using T = game::ConstTaskCond;
        // OfferReached walks the whole table, so it runs only for the three kinds of progress that
        // its conditions depend on.
        if (progress.cond != T::TASK_COND_PLOT_STAGE && progress.cond != T::TASK_COND_PLAYER_LEVEL &&
            progress.cond != T::TASK_COND_COMPLETE_COMMISSION)
            return;
        if (const auto offered = OfferReached(turn); !offered.empty()) PushStates(turn, offered);
    });

    // The day's commissions: those reached are offered.
    OnLoadOfTheDay<Proto::CmdLoadCommissionDataReqMsg, CommissionData>(book, CmdCode::LoadCommissionData, [](Turn& turn) {
        // The order matters: the new day first removes what was completed and forgets what was
        // given up, and only then can OfferReached offer those again. The states it returns are
        // not pushed, because the load answers with the whole record.
        StartCommissionDay(turn);
        OfferReached(turn);
    });

    book.On<Proto::CmdAcceptCommissionReqMsg, Proto::CmdAcceptCommissionRspMsg>(
        CmdCode::AcceptCommission, [](Turn& turn, const Proto::CmdAcceptCommissionReqMsg& req, auto&) {
            Proto::CommissionStateData* held = Held(turn.state.Get<CommissionData>(), req.commissionid());
            if (!held) Refuse(SandboxError::kWrongParam, Named(req.commissionid()) + " is not held");
            if (held->state() == C::COMMISSION_STATE_COMPLETED) Refuse(SandboxError::kAlreadyTaken);
            // Accepting twice is answered without an error and leaves the value alone.
            if (held->state() == C::COMMISSION_STATE_RECEIVED) {
                turn.note = Named(req.commissionid()) + " was accepted already";
                return;
            }
            held->set_state(C::COMMISSION_STATE_RECEIVED);
            // The higher of the two, so taking over the standing value can never lower what is
            // recorded.
            held->set_value(std::max(held->value(), StandingValue(turn, CondOf(turn, held->commissionid()))));
            PushStates(turn, {*held});
            turn.note = Named(req.commissionid()) + " accepted";
        });

    // A level's reward; the next level follows, or the commission is finished and earns its
    // activeness. A story commission's story is its task; another's target must be reached.
    book.On<Proto::CmdCompleteCommissionReqMsg, Proto::CmdCompleteCommissionRspMsg>(
        CmdCode::CompleteCommission,
        [](Turn& turn, const Proto::CmdCompleteCommissionReqMsg& req, Proto::CmdCompleteCommissionRspMsg& rsp) {
            // Must come before Held: the new day may delete entries, and a pointer taken earlier
            // could lead to one of them.
            StartCommissionDay(turn);
            const int32_t id = req.commissionid();
            auto& data = turn.state.Get<CommissionData>();
            Proto::CommissionStateData* held = Held(data, id);
            const TableRow* commission = turn.tables["PropCommission"].Find(id);
            const TableRow* level = held ? LevelRow(turn, id, held->level()) : nullptr;
            // The code below uses all three pointers, so it relies on Refuse not returning.
            if (!held || !commission || !level) Refuse(SandboxError::kWrongParam, Named(id) + " is not held");
            if (held->state() == C::COMMISSION_STATE_COMPLETED) Refuse(SandboxError::kAlreadyTaken);
            // A story commission skips both tests: it can be completed without having been
            // accepted, and its value is not looked at.
            if (commission->Int("type") != C::COMMISSION_TYPE_PLOT &&
                (held->state() != C::COMMISSION_STATE_RECEIVED || held->value() < level->Long("value")))
                Refuse(SandboxError::kNotReached, Named(id) + " stands at " + std::to_string(held->value()));
            // Granted while `level` is still the row of the level just completed; the entry moves
            // on only afterwards.
            turn.ShowRewards(GrantGroup(turn, level->Int("reward")));
            if (LevelRow(turn, id, held->level() + 1)) {
                held->set_level(held->level() + 1);
                // The next level is under way at once and needs no new acceptance.
                held->set_state(C::COMMISSION_STATE_RECEIVED);
                // A counted kind starts again from 0, while a reached kind starts where the player
                // stands now and may already meet the next target.
                held->set_value(StandingValue(turn, commission->Int("completeCond")));
                for (auto& listed : *data.mutable_commissions())
                    if (listed.commissionid() == id) listed.set_level(held->level());
                rsp.set_hasnext(true);
            } else {
                // The entry stays in the list as completed until the next day, which is how a
                // second request is recognised and refused.
                held->set_state(C::COMMISSION_STATE_COMPLETED);
                // Only the last level earns activeness. At the cap a further commission adds
                // nothing: 100 + 25 stays 100.
                data.set_activeness(std::min(data.activeness() + kActivenessPerCommission, kMostActiveness));
            }
            // Copied before the completion is counted, so the pushed state is the one this request
            // produced even if that progress leads to further changes in the list.
            const Proto::CommissionStateData now = *held;
            turn.Count(game::ConstTaskCond::TASK_COND_COMPLETE_COMMISSION, id);
            PushStates(turn, {now});
            turn.note = Named(id) + (rsp.hasnext() ? " on to level " + std::to_string(now.level()) : " finished");
        });

    book.On<Proto::CmdGiveUpCommissionReqMsg, Proto::CmdGiveUpCommissionRspMsg>(
        CmdCode::GiveUpCommission, [](Turn& turn, const Proto::CmdGiveUpCommissionReqMsg& req, auto&) {
            const int32_t id = req.commissionid();
            auto& data = turn.state.Get<CommissionData>();
            const Proto::CommissionStateData* held = Held(data, id);
            // An offer not yet accepted can be given up as well as one under way; a completed one
            // cannot.
            if (!held || held->state() == C::COMMISSION_STATE_COMPLETED)
                Refuse(SandboxError::kWrongParam, Named(id) + " is not underway");
            auto& states = *data.mutable_commissionstates();
            // Deletes the entry `held` points to, so that pointer is not used from here on.
            for (int i = 0; i < states.size(); ++i)
                if (states[i].commissionid() == id) states.DeleteSubrange(i--, 1);
            auto& listed = *data.mutable_commissions();
            for (int i = 0; i < listed.size(); ++i)
                if (listed[i].commissionid() == id) listed.DeleteSubrange(i--, 1);
            // Keeps OfferReached from bringing it back the same day. The list is erased when the
            // next day starts, and the commission then begins again at level 1 with its progress
            // lost.
            Note(turn.state.extra["commissionsGivenUp"], id);
            turn.note = Named(id) + " given up";
        });

    // Every tier the day's activeness has opened and that is not taken yet.
    book.On<Proto::CmdTakeDailyActiveRewardReqMsg, Proto::CmdTakeDailyActiveRewardRspMsg>(
        CmdCode::TakeDailyActiveReward, [](Turn& turn, const auto&, auto&) {
            StartCommissionDay(turn);
            auto& data = turn.state.Get<CommissionData>();
            // Whole tiers only: 75 points open 75 / 20 = 3.
            const int32_t opened = std::min(data.activeness() / kActivenessPerTier, kTiers);
            if (opened == 0) Refuse(SandboxError::kNotReached, "activeness " + std::to_string(data.activeness()));
            if (data.receivelevel() >= opened) Refuse(SandboxError::kAlreadyTaken);
            std::vector<Proto::RewardData> given;
            // Continues after the last tier taken: with three open and one taken, tiers 2 and 3
            // are granted from groups 3102 and 3103.
            for (int32_t tier = data.receivelevel() + 1; tier <= opened; ++tier) {
                const auto part = GrantGroup(turn, TierReward(tier));
                given.insert(given.end(), part.begin(), part.end());
            }
            // Written before the taken level is raised, since the text needs the old one.
            turn.note = "activeness tiers " + std::to_string(data.receivelevel() + 1) + " to " + std::to_string(opened);
            data.set_receivelevel(opened);
            // The tiers' rewards are shown together, in one call after the loop.
            turn.ShowRewards(given);
        });
}

}  // namespace localserver
