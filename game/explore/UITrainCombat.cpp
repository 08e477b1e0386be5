/*
 * Fills the training-combat window: a damage ranking that arrives from the server and a daily
 * reward area read from local data. OnLoadSuccess wires the buttons, hides the list and the own
 * row, sets the daily part from TrainDataManager and then starts LoadRank, which reveals both
 * ranking parts once a good reply is in. List rows and the own row share one cell class and one
 * part builder, so a change to either shows in both places. A reward claim goes out through
 * TrainLogic, and the icon follows the flag in TrainDataManager when the change event fires.
 */
#include "game/explore/UITrainCombat.h"

#include "game/config/ConstText.h"
#include "game/config/PropHero.h"
#include "game/core/TextUtils.h"
#include "game/core/Events.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrainLogic.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

namespace {

// Places 1 to 3 have looks of their own; every other place and no place share the fourth.
constexpr int32_t kOtherPlaceState = 3;

// A null object is passed over, so the optional reward parts can be handed in unchecked.
void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void CombatRankCell::UpdateContent(const Proto::CombatRankingItemData& item) {
    const int32_t rank = item.rank();
    // Rank 1 selects state 0 and rank 3 state 2; rank 0 and rank 4 both select state 3.
    if (auto* state = rankState.Get()) state->SetCurrentState(rank >= 1 && rank <= 3 ? rank - 1 : kOtherPlaceState);
    if (auto* label = textRank.Get()) {
        if (rank <= 0)
            label->SetText("未上榜");
        else if (rank > 3)
            label->SetText("第" + std::to_string(rank) + "名");
    }
    if (auto* label = textName.Get()) label->SetText(item.name());
    if (auto* label = textDamage.Get()) label->SetText("伤害值: " + std::to_string(item.score()));
    const PropHero* hero = PropHero::Get(item.avatar());
    // An avatar id without a hero row starts no load.
    if (hero && imageCharacter)
        ResourceUtils::LoadImage(std::string(Paths::CHARACTER_HEAD_ROOT) + hero->head, std::vector{imageCharacter.Get()})
            .Forget();
}

void CombatRankCell::Bind(ViewBinder& b) {
    b(rankState, "rankState");
    b(textName, "textName");
    b(textRank, "textRank");
    b(textDamage, "textDamage");
    b(imageCharacter, "imageCharacter");
}

namespace {

// The four looks cover states 0 to 3 that UpdateContent selects; a fifth look there needs a larger
// count here.
void BuildRankParts(engine::GameObject& object, CombatRankCell& cell) {
    cell.rankState = &trainview::AddLooks(object, "rankState", 4);
    cell.textName = &trainview::AddLabel(object, "textName");
    cell.textRank = &trainview::AddLabel(object, "textRank");
    cell.textDamage = &trainview::AddLabel(object, "textDamage");
    cell.imageCharacter = &object.CreateChild("imageCharacter").AddComponent<engine::Image>();
}

}  // namespace

// Each list row gets its cell component from AddRow first; the own row below already is a cell and
// only needs its parts.
void DecorateViewElement(CombatRankGridView& grid) {
    trainview::BuildRowGrid<CombatRankGridView, CombatRankCell>(grid, [](engine::GameObject& object) {
        BuildRankParts(object, trainview::AddRow<CombatRankCell>(object));
    });
}

void DecorateViewElement(CombatRankCell& row) { BuildRankParts(row.GetGameObject(), row); }

void UITrainCombat::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->buttonChallenge->onClick.Add([] { ExploreBattlePort::Get().PrepareGameplay(BATTLE_TYPE_TRAIN_COMBAT, 0); });
    ctrl->buttonReceiveReward->onClick.Add([this] { OnReceiveRewardClick(); });
    // The handler reads the flag afresh from TrainDataManager, so the event needs to carry no
    // value.
    ctrl->Subscribe(Events::OnDailyCombatRankRewardChanged, [this] {
        if (ctrl) Show(ctrl->rewardIconObj, TrainDataManager::Instance().hasCombatRankReward);
    });
    // Both are hidden before LoadRank starts, so nothing it reveals later is undone here.
    Show(&ctrl->combatRankList->GetGameObject(), false);
    Show(&ctrl->selfRank->GetGameObject(), false);
    const auto& data = TrainDataManager::Instance();
    // A daily rank of 0 means no place that day: the whole area is hidden and its text and icon
    // are left unset.
    Show(ctrl->rewardObj, data.dailyCombatRank != 0);
    if (data.dailyCombatRank != 0) {
        // The day's place, read as the board's places are ("第12名"), not as a damage.
        if (ctrl->textDailyRank)
            ctrl->textDailyRank->SetText(
                TextUtils::GetText(ConstText::TEXT_TRAIN_COMBAT_DAILY_RANK, {std::to_string(data.dailyCombatRank)}));
        Show(ctrl->rewardIconObj, data.hasCombatRankReward);
    }
    LoadRank().Forget();
}

engine::Task<void> UITrainCombat::LoadRank() {
    // Only the view is touched after the reply: the window may have closed meanwhile.
    engine::Ref<UITrainCombatCtrl> view(ctrl.Get());
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadCombatRankingRspMsg>(
        CmdCode::LoadCombatRanking);
    if (result.resultCode != RESULT_OK || !result.data) co_return;
    const Proto::CmdLoadCombatRankingRspMsg& reply = *result.data;
    // Stored before the view is checked, so the player's damage is kept even when the window has
    // closed during the request.
    TrainLogic::Instance().historyCombatDamage = reply.selfrank().score();
    UITrainCombatCtrl* shown = view.Get();
    if (!shown) co_return;
    Show(&shown->combatRankList->GetGameObject(), true);
    Show(&shown->selfRank->GetGameObject(), true);
    // Rows appear in the order of the reply; nothing is sorted here.
    shown->combatRankList->UpdateContents({reply.ranking().begin(), reply.ranking().end()});
    // A reply without an own record shows the player as not ranked.
    shown->selfRank->UpdateContent(reply.selfrank());
}

void UITrainCombat::OnReceiveRewardClick() {
    // The reward hides once the server has granted it (OnDailyCombatRankRewardChanged); a
    // refusal leaves it to be claimed.
    TrainLogic::Instance().ReceiveDailyCombatRankReward().Forget();
}

}  // namespace game
