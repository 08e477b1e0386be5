// The battle scene's turn end: the mode's turn request with the drag's path, the one replay of
// the reply in its fixed order (cascade, combo bonus, battle actions, arrivals), then each
// mode's own ending: the next turn or the end of the battle with its rewards, stored progress
// and result window.

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Tasks.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleModes.h"
#include "game/battle/BattleRecords.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Gameplay.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstGuide.h"
#include "game/config/ConstText.h"
#include "game/core/Events.h"
#include "game/core/MessageService.h"
#include "game/core/TextUtils.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/DungeonConditions.h"
#include "game/ui/SpriteProgressBar.h"

namespace game {

namespace {

constexpr int32_t RESULT_GOES_ON = -1;
constexpr int32_t RESULT_WON = 1;
constexpr int64_t MIN_TURN_MS = 150;
constexpr int64_t AFTER_ACTIONS_MS = 400;

template <class T>
std::vector<T> ToVector(const google::protobuf::RepeatedPtrField<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

void SetTimeScale(float scale) {
    if (auto* engine = engine::Engine::Current()) engine->SetTimeScale(scale);
}

}  // namespace

engine::Task<void> Gameplay::WaitTime(int64_t ms) { co_await engine::Delay(ms, Lifetime()); }

template <class Rsp>
engine::Task<std::optional<Rsp>> Gameplay::SendTurn(int32_t cmd, const google::protobuf::Message* request) {
    engine::Ref<Gameplay> self(this);
    auto& net = NetManager::Instance();
    auto reply = request ? net.SendNetMessage<Rsp>(cmd, *request) : net.SendNetMessage<Rsp>(cmd);
    auto least = WaitTime(MIN_TURN_MS);
    lastTurnRefused = false;
    Result<Rsp> result = co_await reply;
    co_await least;
    if (!self) co_return std::nullopt;
    if (result.resultCode != RESULT_OK) {
        // The server's own codes are positive: a refusal. The client's (time-out, unreadable
        // body) leave the outcome unknown.
        lastTurnRefused = result.resultCode > 0;
        co_return std::nullopt;
    }
    if (!result.data) {
        engine::LogError("battle scene: turn reply {} came without its message", cmd);
        co_return std::nullopt;
    }
    if (!BattleRecords::Check(*result.data)) co_return std::nullopt;
    co_return std::move(result.data);
}

namespace {
// The request of a drag's turn; every mode's request has these two fields.
template <class Req>
Req TurnRequest(const Gameplay& scene) {
    Req request;
    *request.mutable_startpos() = scene.GetStartPos();
    scene.SaveMovePath(request.mutable_movepath());
    return request;
}
}  // namespace

template <class Req, class Rsp>
engine::Task<std::optional<Rsp>> Gameplay::SendDragTurn(int32_t cmd) {
    engine::Ref<Gameplay> self(this);
    ClearTurn();
    const auto request = TurnRequest<Req>(*this);
    auto rsp = co_await SendTurn<Rsp>(cmd, &request);
    if (!rsp && self) {
        if (lastTurnRefused)
            RecoverFailedTurn();
        else
            TurnOutcomeUnknown();
    }
    co_return rsp;
}

engine::Task<void> Gameplay::EndTurn() {
    engine::Ref<Gameplay> self(this);
    // A count, not a flag: a trial's turn starts its next turn before it has ended itself.
    ++turnsRunning;
    engine::ScopeExit ended{[self] {
        if (Gameplay* live = self.Get()) --live->turnsRunning;
    }};
    // "Turn ended" tells the tutorial of a turn that is sent; a tutorial drag released before
    // its route's end sends nothing.
    if (!GuideRouteUnfinished()) BattleWorldPort::Get().CheckNextStep(ConstGuide::NEXT_STEP_BATTLE_END_OP);
    sentPath.clear();
    sentPath.push_back(moveStartPos);
    sentPath.insert(sentPath.end(), movePath.begin(), movePath.end());
    try {
        switch (BattleFlowPort::Get().BattleType()) {
            case ConstGameplay::BATTLE_TYPE_CHALLENGE: co_await EndTurnChallenge(); break;
            case ConstGameplay::BATTLE_TYPE_FORM_LESSON: co_await EndTurnFormLesson(); break;
            case ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE: co_await EndTurnComboChallenge(); break;
            case ConstGameplay::BATTLE_TYPE_GUIDE: co_await EndTurnGuide(); break;
            case ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT: co_await EndTurnTrainCombat(); break;
            case ConstGameplay::BATTLE_TYPE_DUNGEON: co_await EndTurnDungeon(); break;
            case ConstGameplay::BATTLE_TYPE_TRIAL: co_await EndTurnTrial(); break;
            default: break;
        }
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (...) {
        // A fault inside a replay step ends the turn there (the turn number stays): the board
        // is half replayed and the server has played the whole turn, so the turn's outcome is
        // unknown to the player, and the battle is offered to be left as after a lost reply.
        engine::LogException(std::current_exception(), "battle turn");
        if (self) {
            inAnimate = false;
            SetTimeScale(1);
            try {
                BattleFlowPort::Get().ShowBattleMask(false);
            } catch (...) {
                engine::LogException(std::current_exception(), "battle turn");
            }
            TurnOutcomeUnknown();
        }
        co_return;
    }
    if (!self) co_return;
    ++round;
    auto& flow = BattleFlowPort::Get();
    if (flow.IsBattleWindowOpen()) flow.UpdateRound(round);
}

void Gameplay::RecoverFailedTurn() {
    // The server did not play the turn: the drag is undone (as a tutorial drag released early
    // is) and the board takes input again.
    RestoreDrag(sentPath);
    if (sentGuideRoute) {
        guideRoute = std::move(sentGuideRoute);
        guideRouteIndex = 0;
        ShowRoute(*guideRoute);
        showingHint = true;
        hintStartTime = GetTimeStamp();
        // The highlight that guided the drag shows again with the route.
        if (sentGuideMask) BattleWorldPort::Get().ShowGuideMask();
    }
    sentGuideRoute.reset();
    sentGuideMask = false;
    phase = GamePhase::Prepare;
    SetTimeBar(1);
    turnStartTime = GetTimeStamp();
}

void Gameplay::TurnOutcomeUnknown() { OfferToLeave(ConstText::TEXT_GAMEPLAY_TURN_UNKNOWN); }

void Gameplay::OfferToLeave(int32_t textId) {
    sentGuideRoute.reset();
    sentGuideMask = false;
    turnOutcomeUnknown = true;
    phase = GamePhase::TurnEnd;
    engine::LogWarning("battle scene: the battle cannot go on (text {}); the player is offered to leave", textId);
    if (auto* messages = MessageService::Instance())
        messages->ShowInfoMessage(TextUtils::GetText(textId), "", [] { BattleFlowPort::Get().LeaveBattle(); });
    else
        BattleFlowPort::Get().LeaveBattle();
}

engine::Task<void> Gameplay::EndTurnChallenge() {
    auto rsp = co_await SendDragTurn<Proto::CmdGameTurnReqMsg, Proto::CmdGameTurnChallengeRspMsg>(CmdCode::GameTurnChallenge);
    if (!rsp) co_return;
    co_await ReplayTurn({&rsp->boardactions(), rsp->battleactions(), true,
                         [&](BattleField& field) { return field.AddNewMonsters(ToVector(rsp->enemies())); }});
    const int32_t result = rsp->result();
    if (result == RESULT_GOES_ON) {
        PrepareNextTurn();
        co_return;
    }
    BattleEnd();
    if (result == RESULT_WON) {
        AddBattleRewards(rsp->rewards());
        auto& world = BattleWorldPort::Get();
        if (world.ChallengeStageId() < rsp->challengestageid()) {
            world.SetChallengeStageId(rsp->challengestageid());
            Events::OnChallengeStageChanged.Fire();
        }
    }
    BattleFlowPort::Get().ShowBattleEndChallenge(result);
}

engine::Task<void> Gameplay::EndTurnTrainCombat() {
    auto rsp = co_await SendDragTurn<Proto::CmdGameTurnReqMsg, Proto::CmdGameTurnTrainCombatRspMsg>(CmdCode::GameTurnTrainCombat);
    if (!rsp) co_return;
    co_await ReplayTurn({&rsp->boardactions(), rsp->battleactions(), true, [&](BattleField& field) {
                             if (rsp->has_boss()) field.ChangeMonster(rsp->boss());
                             return field.AddNewMonsters(ToVector(rsp->enemies()));
                         }});
    if (rsp->result() == RESULT_GOES_ON) {
        PrepareNextTurn();
        co_return;
    }
    BattleEnd();
    AddBattleRewards(rsp->rewards());
    ShowResult(RESULT_WON);
}

engine::Task<void> Gameplay::EndTurnDungeon() {
    auto rsp = co_await SendDragTurn<Proto::CmdGameTurnReqMsg, Proto::CmdGameTurnDungeonRspMsg>(CmdCode::GameTurnDungeon);
    if (!rsp) co_return;
    co_await ReplayTurn({&rsp->boardactions(), rsp->battleactions(), true, nullptr});
    const int32_t result = rsp->result();
    if (result == RESULT_GOES_ON) {
        PrepareNextTurn();
        co_return;
    }
    BattleEnd();
    if (result == RESULT_WON) {
        AddBattleRewards(rsp->rewards());
        auto& world = BattleWorldPort::Get();
        world.AddDungeonCount(world.DungeonType());
        const int32_t stageId = world.DungeonStageId();
        DungeonStageRecord record = world.GetDungeonStage(stageId).value_or(DungeonStageRecord{stageId, true, {}});
        const auto won = DungeonConditions::FromList(rsp->condition());
        record.conditions = DungeonConditions::Merge(record.conditions, won);
        world.SetDungeonStage(record);
        BattleFlowPort::Get().SetConditions(std::vector<bool>(won.begin(), won.end()));
    }
    BattleFlowPort::Get().ShowBattleEndDungeon(result);
}

engine::Task<void> Gameplay::EndTurnFormLesson() {
    auto rsp = co_await SendDragTurn<Proto::CmdGameTurnFormLessonReqMsg, Proto::CmdGameTurnFormLessonRspMsg>(CmdCode::GameTurnFormLesson);
    if (!rsp) co_return;
    if (!rsp->boardactions().empty()) co_await PlayEliminateBeads(rsp->boardactions(0).elibeadgroups());
    BattleEnd();
    AddBattleRewards(rsp->rewards());
    BattleFlowPort::Get().ShowBattleEndLesson(rsp->result());
}

engine::Task<void> Gameplay::EndTurnComboChallenge() {
    auto rsp = co_await SendDragTurn<Proto::CmdGameTurnComboChallengeReqMsg, Proto::CmdGameTurnComboChallengeRspMsg>(CmdCode::GameTurnComboChallenge);
    if (!rsp) co_return;
    co_await PlayBoardActions(rsp->boardactions());
    if (engine::GameObject* info = comboInfo.Get()) info->SetActive(false);
    PrepareNextTurn();
}

engine::Task<void> Gameplay::EndTurnGuide() {
    auto& world = BattleWorldPort::Get();
    if (GuideRouteUnfinished()) {
        // Released before the forced route's last cell: the board goes back as it was and
        // nothing is sent.
        RestoreDrag(sentPath);
        phase = GamePhase::Prepare;
        co_return;
    }
    sentGuideRoute = std::move(guideRoute);
    guideRoute.reset();
    sentGuideMask = world.HideGuideMask();
    auto rsp = co_await SendDragTurn<Proto::CmdGameTurnGuideReqMsg, Proto::CmdGameTurnGuideRspMsg>(CmdCode::GameTurnGuide);
    if (!rsp) co_return;
    sentGuideRoute.reset();
    sentGuideMask = false;
    co_await ReplayTurn({&rsp->boardactions(), rsp->battleactions(), true, [&](BattleField& field) {
                             return field.AddNewCharacterGuide(ToVector(rsp->friends()), ToVector(rsp->enemies()));
                         }});
    const int32_t result = rsp->result();
    if (result == RESULT_GOES_ON) {
        PrepareNextTurn();
        world.CheckNextStep(ConstGuide::NEXT_STEP_BATTLE_ROUND);
        co_return;
    }
    EndGameplayGuide(result);
    if (world.IsNextStepCond(ConstGuide::NEXT_STEP_BATTLE_ROUND)) world.JumpToGuide(ConstGuide::GUIDE_STEP_WAIT_BATTLE_END);
    world.CheckNextStep(ConstGuide::NEXT_STEP_BATTLE_END);
}

engine::Task<void> Gameplay::EndTurnTrial() {
    engine::Ref<Gameplay> self(this);
    ClearTurn();
    auto rsp = co_await SendTurn<Proto::CmdGameTurnTrialRspMsg>(CmdCode::GameTurnTrial, nullptr);
    if (!self) co_return;
    if (!rsp) {
        // The chain of trial turns stops; the mask that covered the battle window since the
        // start goes, and the player is told and offered to leave, as after a board mode's
        // lost turn. A trial has no drag to undo, so a refusal ends the climb too.
        BattleFlowPort::Get().ShowBattleMask(false);
        OfferToLeave(lastTurnRefused ? ConstText::TEXT_GAMEPLAY_TRIAL_TURN_REFUSED : ConstText::TEXT_GAMEPLAY_TURN_UNKNOWN);
        co_return;
    }
    // The trial has no board: its turn is the battle alone, under no mask.
    co_await ReplayTurn({nullptr, rsp->battleactions(), false, nullptr});
    const int32_t result = rsp->result();
    if (result == RESULT_GOES_ON) {
        EndTurn().Forget();
        co_return;
    }
    BattleEnd();
    if (result == RESULT_WON) {
        AddBattleRewards(rsp->rewards());
        auto& world = BattleWorldPort::Get();
        world.SetTrialStageId(world.TrialStageId() + 1);
        Events::OnTrialChanged.Fire();
    }
    BattleFlowPort::Get().ShowBattleEndTrial(result);
}

engine::Task<void> Gameplay::PlayBattleActions(const google::protobuf::RepeatedPtrField<Proto::BattleAction>& battleActions) {
    engine::Ref<Gameplay> self(this);
    if (BattleField* field = battleField.Get()) {
        co_await field->PlayBattle(ToVector(battleActions));
        if (BattleField* live = self ? battleField.Get() : nullptr) live->ClearTurn();
    }
    co_await WaitTime(AFTER_ACTIONS_MS);
}

engine::Task<void> Gameplay::ReplayTurn(const TurnReplay& replay) {
    if (replay.boardActions) {
        co_await PlayBoardActions(*replay.boardActions);
        co_await PlayComboAdd();
    }
    StartBattleAnimation(replay.mask);
    co_await PlayBattleActions(replay.battleActions);
    if (replay.arrive)
        if (BattleField* field = battleField.Get()) co_await replay.arrive(*field);
    EndBattleAnimation(replay.mask);
}

void Gameplay::StartBattleAnimation(bool mask) {
    auto& flow = BattleFlowPort::Get();
    flow.ClearDialogBubbles();
    if (mask) flow.ShowBattleMask(true);
    SetTimeScale(static_cast<float>(std::clamp(flow.PlaySpeed(), 1, 3)));
    inAnimate = true;
}

void Gameplay::EndBattleAnimation(bool mask) {
    inAnimate = false;
    SetTimeScale(1);
    if (engine::GameObject* info = comboInfo.Get()) info->SetActive(false);
    if (mask) BattleFlowPort::Get().ShowBattleMask(false);
}

void Gameplay::ClearTurn() {
    ClearHint();
    comboValue = 0;
    comboAIndex = 0;
}

void Gameplay::PrepareNextTurn() {
    if (BattleModes::IsBattleFieldShowed(BattleFlowPort::Get().BattleType()))
        if (BattleField* field = battleField.Get()) field->RoundStart();
    phase = GamePhase::Prepare;
    SetTimeBar(1);
    turnStartTime = GetTimeStamp();
}

void Gameplay::BattleEnd() {
    auto& flow = BattleFlowPort::Get();
    flow.CloseBattleWindow();
    flow.Rewards().clear();
    inStage = false;
}

void Gameplay::AddBattleRewards(const google::protobuf::RepeatedPtrField<Proto::RewardData>& rewards) {
    auto& list = BattleFlowPort::Get().Rewards();
    for (const auto& reward : rewards)
        list.push_back(RewardInfo::ValueOf(reward.rewardtype(), reward.rewardparam(), reward.rewardnum(), reward.extradata()));
}

void Gameplay::ShowResult(int32_t result) { BattleFlowPort::Get().ShowBattleEnd(result); }

void Gameplay::EndGameplayGuide(int32_t result) {
    BattleEnd();
    ShowResult(result);
}

}  // namespace game
