// The seven-day login track and the first-pay reward. A game day on which the account loads
// its activities counts one login day, up to seven; an account without a counted day yet (no
// time of its last counted login) counts today as its first. The reward of a reached day, and
// the first-pay reward once something was paid, are granted once.

#include <algorithm>

#include "CmdActivity.pb.h"
#include "CmdPay.pb.h"
#include "game/config/ConstStore.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/SandboxTime.h"

namespace localserver {

namespace {

namespace CmdCode = game::CmdCode;
using game::ConstStore;

using Activity = Proto::CmdLoadActivityDataRspMsg;

constexpr int32_t kDays = 7;
// The row of the activity pack table that holds the first-pay reward.
constexpr int32_t kFirstPayPack = 1;

Activity& Refreshed(Turn& turn) {
    Activity& activity = turn.state.Get<Activity>();
    const int64_t last = activity.lastfirstlogintime();
    if (last == 0) {
        activity.set_firstlogindays(std::clamp(activity.firstlogindays() + 1, 1, kDays));
        activity.set_lastfirstlogintime(turn.now);
    } else if (!GameTime::SameDay(last, turn.now) && turn.now > last) {
        activity.set_firstlogindays(std::min(activity.firstlogindays() + 1, kDays));
        activity.set_lastfirstlogintime(turn.now);
    }
    return activity;
}

}  // namespace

void AddActivityRules(RuleBook& book) {
    book.On<Proto::CmdLoadActivityDataReqMsg, Activity>(CmdCode::LoadActivityData, [](Turn& turn, const auto&, Activity& reply) {
        reply = Refreshed(turn);
        turn.note = "the login days of today";
    });

    book.On<Proto::CmdReceiveFirstLoginRewardReqMsg, Proto::CmdReceiveFirstLoginRewardRspMsg>(
        CmdCode::ReceiveFirstLoginReward, [](Turn& turn, const Proto::CmdReceiveFirstLoginRewardReqMsg& req, auto&) {
            Activity& activity = Refreshed(turn);
            const int32_t day = req.day();
            const TableRow* row = turn.tables["PropSevenDays"].Find(day);
            if (day < 1 || day > kDays || !row) Refuse(SandboxError::kWrongParam, "no day " + std::to_string(day));
            const auto& taken = activity.firstloginreceive();
            if (std::find(taken.begin(), taken.end(), day) != taken.end()) Refuse(SandboxError::kAlreadyTaken, "taken");
            if (day > activity.firstlogindays()) Refuse(SandboxError::kNotReached, "a day not reached");
            activity.add_firstloginreceive(day);
            turn.ShowRewards(Grant(turn, Reward(row->Int("rewardType"), row->Int("rewardParam"), row->Int("rewardNum"))));
            turn.note = "day " + std::to_string(day) + "'s login reward";
        });

    book.On<Proto::CmdReceiveFirstPayRewardReqMsg, Proto::CmdReceiveFirstPayRewardRspMsg>(
        CmdCode::ReceiveFirstPayReward, [](Turn& turn, const auto&, auto&) {
            auto& pay = turn.state.Get<Proto::CmdLoadPayDataRspMsg>();
            if (pay.firstpaystate() == ConstStore::FIRST_PAY_RECEIVED) Refuse(SandboxError::kAlreadyTaken, "taken");
            if (pay.firstpaystate() != ConstStore::FIRST_PAY_NOT_RECEIVE) Refuse(SandboxError::kNotReached, "nothing paid yet");
            const TableRow* pack = turn.tables["PropActivityPack"].Find(kFirstPayPack);
            if (!pack) Refuse(SandboxError::kWrongParam, "no first-pay pack");
            pay.set_firstpaystate(ConstStore::FIRST_PAY_RECEIVED);
            turn.ShowRewards(GrantGroup(turn, pack->Int("reward")));
            turn.note = "the first-pay reward";
        });
}

}  // namespace localserver
