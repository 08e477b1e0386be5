/*
 * Carries calls from outside the battle flow to the objects that do the work. State and result
 * calls go to the GameplayLogic singleton, window calls to whichever battle window the UIManager
 * currently has, and drags to the TeamDragManager. Two ports are served, the battle flow's and the
 * session's entry port, and RegisterAll has to run before either can reach this code. Nothing is
 * kept here, so both ports see the same battle state.
 */
#include "game/battleflow/GameplayFlow.h"

#include <memory>
#include <utility>

#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/TeamDragManager.h"
#include "game/session/BattleEntryPort.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
GameplayLogic& Logic() { return GameplayLogic::Instance(); }
// Looked up afresh on each call and null when there is no such window, so callers test it; calls
// that come without a window then do nothing.
UIBattle* Battle() { return UIManager::Instance().GetUI<UIBattle>(); }

// The session's and the main screen's way into and out of the battle flow.
class BattleEntry : public BattleEntryPort {
public:
    void SetBattleType(int32_t battleType) override { Logic().battleType = battleType; }
    void AddGameplayLoaders(LoaderList& loaders, int32_t battleType) override {
        // The loaders call is not passed the type, so the field has to be set before it.
        Logic().battleType = battleType;
        Logic().AddGameplayLoaders(loaders);
    }
    void ClearAtLogout() override { Logic().ClearData(); }
    bool QuitGameplaySimple() override {
        Logic().QuitGameplaySimple();
        // Always true: it reports that the request was taken, not how the quit went.
        return true;
    }
};
}  // namespace

int32_t GameplayFlow::BattleType() { return Logic().battleType; }
bool GameplayFlow::GameStart() { return Logic().gameStart; }
int32_t GameplayFlow::PlaySpeed() { return Logic().playSpeed; }
void GameplayFlow::LoadPlaySpeed() { Logic().LoadPlaySpeed(); }
// Hands out the logic's own vector, so a caller's changes act on the shared list.
std::vector<RewardInfo>& GameplayFlow::Rewards() { return Logic().rewards; }
void GameplayFlow::SetConditions(std::vector<bool> conditions) { Logic().conditions = std::move(conditions); }
int64_t GameplayFlow::TotalDamage() { return Logic().totalDamage; }
void GameplayFlow::SetTotalDamage(int64_t total) { Logic().totalDamage = total; }
void GameplayFlow::SetGameEndData(const Proto::GameEndDataMainStage& data) { Logic().gameEndData = data; }
void GameplayFlow::ShowBattleEnd(int32_t result) { Logic().ShowBattleEnd(result); }
void GameplayFlow::ShowBattleEndChallenge(int32_t result) { Logic().ShowBattleEndChallenge(result); }
void GameplayFlow::ShowBattleEndDungeon(int32_t result) { Logic().ShowBattleEndDungeon(result); }
void GameplayFlow::ShowBattleEndTrial(int32_t result) { Logic().ShowBattleEndTrial(result); }
void GameplayFlow::ShowBattleEndLesson(int32_t result) { Logic().ShowBattleEndLesson(result); }
// Takes the full QuitGameplay, unlike the entry port's QuitGameplaySimple.
void GameplayFlow::LeaveBattle() { Logic().QuitGameplay(); }
int32_t GameplayFlow::GetBattleDialog(int32_t pos, int32_t heroId, int32_t type) {
    return Logic().GetBattleDialog(pos, heroId, type);
}
int32_t GameplayFlow::GetMonsterBattleDialog(int32_t pos, int32_t monsterId, int32_t type) {
    return Logic().GetMonsterBattleDialog(pos, monsterId, type);
}
void GameplayFlow::OpenBattleWindow() { UIManager::Instance().OpenUI<UIBattle>(); }
void GameplayFlow::CloseBattleWindow() { UIManager::Instance().CloseUI<UIBattle>(); }
bool GameplayFlow::IsBattleWindowOpen() { return Battle() != nullptr; }
void GameplayFlow::ShowBattleMask(bool shown) {
    if (UIBattle* w = Battle()) w->ShowMask(shown);
}
void GameplayFlow::ShowStartBattleEffect() {
    // The effect runs on by itself; the caller does not wait for its end.
    if (UIBattle* w = Battle()) w->ShowStartBattleEffect().Forget();
}
// The round number passed in is ignored; the window's UpdateRound takes none.
void GameplayFlow::UpdateRound(int32_t) {
    if (UIBattle* w = Battle()) w->UpdateRound();
}
void GameplayFlow::ClearDialogBubbles() {
    if (UIBattle* w = Battle()) w->ClearDialogBubbles();
}
engine::Task<void> GameplayFlow::BubbleDialog(int32_t side, int32_t pos, int32_t dialogId) {
    UIBattle* w = Battle();
    // Without a window the task completes at once, so an awaiting caller is not held up.
    if (!w) co_return;
    // The coroutine can be suspended while the lines are on show, and the window may be closed
    // meanwhile. This shared pointer keeps the object alive until the await returns.
    auto keep = w->shared_from_this();
    co_await w->BubbleDialog(side, pos, dialogId);
}
void GameplayFlow::UpdateComboChallenge(int32_t combo) {
    if (auto* w = UIManager::Instance().GetUI<UIBattleComboChallenge>()) w->UpdateCombo(combo);
}
void GameplayFlow::UpdateTrainCombatScore(int64_t score) {
    if (auto* w = UIManager::Instance().GetUI<UIBattleTrainCombat>()) w->UpdateScore(score);
}

void GameplayFlow::OnTeamStartDrag() { TeamDragManager::Instance().OnStartDrag(); }
void GameplayFlow::OnTeamDrag() { TeamDragManager::Instance().OnDrag(); }
void GameplayFlow::OnTeamEndDrag() { TeamDragManager::Instance().OnEndDrag(); }

// Creates one object for each port; they need no link to each other because both work on the same
// GameplayLogic instance.
void GameplayFlow::RegisterAll() {
    BattleFlowPort::Register(std::make_shared<GameplayFlow>());
    // The join of a new player prepares the tutorial battle through the session's port.
    BattleEntryPort::Register(std::make_shared<BattleEntry>());
}

// Clears the same singleton state as the entry port's ClearAtLogout.
void GameplayDataManager::ClearData() { GameplayLogic::Instance().ClearData(); }

}  // namespace game
