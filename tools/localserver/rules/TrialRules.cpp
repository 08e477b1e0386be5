// The trial tower: quick passes (two a day, three more to buy, each dearer), progress rewards
// at floor thresholds, the leaderboard.

#include "CmdGameplay.pb.h"
#include "CmdTrain.pb.h"
#include "CmdTrial.pb.h"
#include "game/config/ConstError.h"
#include "game/config/ConstTaskCond.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/CampaignRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

using TrainData = Proto::CmdLoadTrainDataRspMsg;

// The currency id that PayCurrency is given for a quick pass.
constexpr int32_t kCoin = 1;
// Together with the purchases below this allows at most 2 + 3 = 5 quick passes a day.
constexpr int32_t kFreeQuickPasses = 2;
constexpr int32_t kQuickPassPurchases = 3;

// The price of the next quick pass bought, in coin: 20 more with each one bought today.
int32_t QuickPassPrice(int32_t bought) { return 20 * bought + 20; }

}  // namespace

// The first three handlers work on the TrainData message that the training rules load and reset.
// The two quick-pass handlers start the day first, since they read daily counters; the progress
// reward and the leaderboard depend on the floor alone.
void AddTrialRules(RuleBook& book) {
    book.On<Proto::CmdBuyTrialQuickPassReqMsg, Proto::CmdBuyTrialQuickPassRspMsg>(
        CmdCode::BuyTrialQuickPass, [](Turn& turn, const auto&, auto&) {
            StartTrainDay(turn);
            auto& train = turn.state.Get<TrainData>();
            const int32_t bought = train.trialquickpassbuycount();
            // With none bought the price is 20, then 40, then 60; at three bought the request is
            // refused before anything is paid.
            if (bought >= kQuickPassPurchases) Refuse(game::ConstError::ERROR_TRIAL_MAX_BUY_COUNT);
            PayCurrency(turn, kCoin, QuickPassPrice(bought));
            // The count rises after the payment, so a payment that refuses the request does not
            // use up a purchase. `bought` is a copy, which keeps the price in the note equal to
            // the one paid.
            train.set_trialquickpassbuycount(bought + 1);
            turn.note = "quick pass " + std::to_string(bought + 1) + " bought for " + std::to_string(QuickPassPrice(bought));
        });

    // The quick-pass reward of the highest floor passed, without a battle.
    book.On<Proto::CmdQuickPassTrialReqMsg, Proto::CmdQuickPassTrialRspMsg>(
        CmdCode::QuickPassTrial, [](Turn& turn, const auto&, auto&) {
            StartTrainDay(turn);
            auto& train = turn.state.Get<TrainData>();
            // The stage id doubles as the key of the floor's row. An id without a row is refused,
            // so `floor` can be read below.
            const TableRow* floor = turn.tables["PropTrialStage"].Find(train.trialstageid());
            if (!floor) Refuse(SandboxError::kNotReached, "no floor passed");
            // Bought passes raise the limit and are not used up themselves: with one bought the
            // limit is 3, so counts 0, 1 and 2 go through and 3 is refused.
            if (train.trialquickpasscount() >= train.trialquickpassbuycount() + kFreeQuickPasses)
                Refuse(game::ConstError::ERROR_TRIAL_MAX_COUNT);
            train.set_trialquickpasscount(train.trialquickpasscount() + 1);
            turn.ShowRewards(GrantGroup(turn, floor->Int("quickPassReward")));
            turn.Count(game::ConstTaskCond::TASK_COND_TRIAL_TOWER_SWEEP_TIMES);
            turn.note = "quick pass of floor " + std::to_string(train.trialstageid());
        });

    // The next progress reward, once its floor is passed.
    book.On<Proto::CmdReceiveTrialRewardReqMsg, Proto::CmdReceiveTrialRewardRspMsg>(
        CmdCode::ReceiveTrialReward, [](Turn& turn, const auto&, Proto::CmdReceiveTrialRewardRspMsg& rsp) {
            auto& train = turn.state.Get<TrainData>();
            // The last reward taken and the floor reached go in, and the id that comes back
            // becomes the new last reward, from which the next request goes on. The client gets
            // the same id.
            const int32_t taken =
                TakeProgressReward(turn, "PropTrialReward", train.trialquickpasslastreward(), train.trialstageid());
            train.set_trialquickpasslastreward(taken);
            rsp.set_trialreward(taken);
        });

    book.On<Proto::CmdLoadTrialRankingReqMsg, Proto::CmdLoadTrialRankingRspMsg>(
        CmdCode::LoadTrialRanking, [](Turn& turn, const auto&, Proto::CmdLoadTrialRankingRspMsg& rsp) {
            // The response type also serves as the stored board: the player's row is placed in the
            // stored message first, and the answer is then a copy of it.
            auto& board = turn.state.Get<Proto::CmdLoadTrialRankingRspMsg>();
            PlaceByStageReached(turn, board, turn.state.Get<TrainData>().trialstageid());
            rsp = board;
            turn.note = "the trial leaderboard";
        });
}

}  // namespace localserver
