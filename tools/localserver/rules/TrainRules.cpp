// Training: the combo challenge's rewards, the training combat's leaderboard and its daily
// place reward.

#include "CmdAchievement.pb.h"
#include "CmdTrain.pb.h"
#include "game/config/ConstAchievement.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/CampaignRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

using TrainData = Proto::CmdLoadTrainDataRspMsg;
using CombatBoard = Proto::CmdLoadCombatRankingRspMsg;

// The item id under which the combo challenge's scrolls are granted; the amount comes from the
// reward row.
constexpr int32_t kScroll = 10;

// The reward groups of a daily training-combat place: the top three, the top ten, the rest.
int32_t CombatPlaceReward(int32_t place) { return place <= 3    ? 1211
                                                  : place <= 10 ? 1212
                                                                : 1213; }

// The combat leaderboard with the player's row placed by its best score.
CombatBoard& PlacedCombatBoard(Turn& turn) {
    // The reference leads into the turn's state, so placing the row changes the stored board
    // itself. The fourth argument is false at a score of 0, and the comparison puts the higher
    // score first.
    auto& board = turn.state.Get<CombatBoard>();
    auto& self = *board.mutable_selfrank();
    PlaceOwnRow(turn, *board.mutable_ranking(), self, self.score() > 0,
                [](const auto& a, const auto& b) { return a.score() > b.score(); });
    return board;
}

// Takes the first MAX_COMBO entry among the achievement values. Without one the answer is 0, which
// keeps any positive combo count out of reach.
int64_t BestCombo(Turn& turn) {
    for (const auto& value : turn.state.Get<Proto::CmdLoadAchievementDataRspMsg>().values())
        if (value.type() == game::ConstAchievement::MAX_COMBO) return value.value();
    return 0;
}

}  // namespace

// Resets the daily counters on the first call of a day. The trial tower's quick-pass handlers call
// it as well before they read their counters, which live in this same TrainData message.
void StartTrainDay(Turn& turn) {
    if (!IsNewDay(turn, "train")) return;
    auto& train = turn.state.Get<TrainData>();
    train.set_trialquickpasscount(0);
    train.set_trialquickpassbuycount(0);
    train.set_trialquickpasschecktime(turn.now);
    // The place is taken at the moment of the reset and kept: a better score later that day moves
    // the row on the board, but not the place the reward is paid for.
    const int32_t place = PlacedCombatBoard(turn).selfrank().rank();
    train.set_dailycombatrank(place);
    train.set_hascombatrankreward(place > 0);
}

// The handlers rely on Refuse not returning: what follows a refusal uses the checked values, such
// as `row`, without another test.
void AddTrainRules(RuleBook& book) {
    OnLoadOfTheDay<Proto::CmdLoadTrainDataReqMsg, TrainData>(book, CmdCode::LoadTrainData, &StartTrainDay);

    // A combo count's scrolls, once the best combo has reached it.
    book.On<Proto::CmdReceiveComboRewardReqMsg, Proto::CmdReceiveComboRewardRspMsg>(
        CmdCode::ReceiveComboReward, [](Turn& turn, const Proto::CmdReceiveComboRewardReqMsg& req, auto&) {
            const int32_t combo = req.combo();
            const TableRow* row = turn.tables["PropComboReward"].Find(combo);
            if (!row) Refuse(SandboxError::kWrongParam, "no combo reward " + std::to_string(combo));
            auto& train = turn.state.Get<TrainData>();
            const auto& taken = train.receivedcomboreward();
            if (std::find(taken.begin(), taken.end(), combo) != taken.end()) Refuse(SandboxError::kAlreadyTaken);
            if (BestCombo(turn) < combo) Refuse(SandboxError::kNotReached, "the best combo is " + std::to_string(BestCombo(turn)));
            // `taken` above refers to this same list, so a second request for the combo is refused
            // as already taken.
            train.add_receivedcomboreward(combo);
            turn.ShowRewards(Grant(turn, Reward(RewardKind::kItem, kScroll, row->Int("scroll"))));
            turn.note = "combo reward " + std::to_string(combo);
        });

    book.On<Proto::CmdLoadCombatRankingReqMsg, CombatBoard>(CmdCode::LoadCombatRanking, [](Turn& turn, const auto&, CombatBoard& rsp) {
        rsp = PlacedCombatBoard(turn);
        turn.note = "the combat leaderboard";
    });

    // The reward of the day's training-combat place, once.
    book.On<Proto::CmdReceiveDailyCombatRankRewardReqMsg, Proto::CmdReceiveDailyCombatRankRewardRspMsg>(
        CmdCode::ReceiveDailyCombatRankReward, [](Turn& turn, const auto&, auto&) {
            // The claim may arrive before the training data was loaded that day, so the day is
            // started here too.
            StartTrainDay(turn);
            auto& train = turn.state.Get<TrainData>();
            // A day without a place also has the reward flag down, so the place is tested first;
            // otherwise such a player would be told the reward was already taken.
            if (train.dailycombatrank() == 0) Refuse(SandboxError::kNotReached, "no place today");
            if (!train.hascombatrankreward()) Refuse(SandboxError::kAlreadyTaken);
            train.set_hascombatrankreward(false);
            turn.ShowRewards(GrantGroup(turn, CombatPlaceReward(train.dailycombatrank())));
            turn.note = "the reward of place " + std::to_string(train.dailycombatrank());
        });
}

}  // namespace localserver
