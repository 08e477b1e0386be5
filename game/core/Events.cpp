/*
 * Defines the program's shared static events and the one function that empties them all. An event
 * lives for the whole process, while its handlers last at most until the next process reset, which
 * runs ClearAll through the hook registered at the end. An added event needs its declaration, its
 * definition here and its own line in ClearAll.
 */
#include "game/core/Events.h"

#include "engine/core/ProcessReset.h"

namespace game {

// The template arguments are the values a handler receives. With constinit, the compiler rejects
// an event whose construction would need code to run at start-up, so the order in which source
// files are initialised cannot matter to subscribers.
constinit FEvent<ScreenSize> Events::OnScreenResolutionChanged;
constinit FEvent<std::string> Events::OnDebugCmdSelect;
// An empty argument list means that handlers learn only that something happened and have to read
// the current state themselves.
constinit FEvent<> Events::OnPlayerChanged;
// Both values have the same type, so the compiler cannot catch a handler or a caller that swaps
// them.
constinit FEvent<int32_t, int32_t> Events::OnPlayerLevelChanged;
constinit FEvent<> Events::OnHeroChanged;
constinit FEvent<> Events::OnHeroNew;
constinit FEvent<> Events::OnHeroTeamChanged;
constinit FEvent<> Events::OnHeroListChanged;
constinit FEvent<> Events::OnCurrencyChanged;
constinit FEvent<> Events::OnStoreChanged;
constinit FEvent<> Events::OnItemChanged;
constinit FEvent<> Events::OnQuestChanged;
constinit FEvent<> Events::OnAchievementValueChanged;
constinit FEvent<> Events::OnAchievementTaskChanged;
constinit FEvent<> Events::OnNewChat;
constinit FEvent<> Events::OnTeamSaveStateChanged;
constinit FEvent<> Events::OnMissionChanged;
constinit FEvent<> Events::OnHeroExpChanged;
constinit FEvent<> Events::OnStageChanged;
constinit FEvent<> Events::OnChallengeStageChanged;
constinit FEvent<> Events::OnTrialChanged;
constinit FEvent<> Events::OnComboChallengeChanged;
constinit FEvent<> Events::OnDailyCombatRankRewardChanged;
constinit FEvent<> Events::OnDungeonCountChanged;
constinit FEvent<> Events::OnBuildingLevelChanged;
constinit FEvent<> Events::OnBuildingRewardReceived;
constinit FEvent<> Events::OnFriendChanged;
constinit FEvent<> Events::OnFriendRequestChanged;
constinit FEvent<> Events::OnFriendMessageChange;
constinit FEvent<> Events::OnMessageCheck;
constinit FEvent<> Events::OnEquipChanged;
constinit FEvent<> Events::OnEnergyChanged;
constinit FEvent<> Events::OnMailChanged;
constinit FEvent<> Events::OnPayChanged;
constinit FEvent<> Events::OnCommissionChanged;
constinit FEvent<> Events::OnCommissionMapChanged;
constinit FEvent<> Events::OnMapChanged;
constinit FEvent<> Events::OnDrawChanged;
constinit FEvent<> Events::OnBattlePassChanged;
constinit FEvent<> Events::OnActivityChanged;
constinit FEvent<> Events::OnWonderlandShopChanged;
constinit FEvent<> Events::OnPlayStyleChanged;

// Written out by hand in the order of the definitions, and it covers each of them. An event left
// out would keep its handlers across a process reset, and those could then be called on objects
// that no longer exist. The event objects themselves stay usable, but whoever still wants to hear
// of an event after this call must subscribe again. It clears the handlers of all subscribers, not
// just the caller's, so it does not suit a single component that wants to stop listening.
void Events::ClearAll() {
    OnScreenResolutionChanged.ClearAllHandlers();
    OnDebugCmdSelect.ClearAllHandlers();
    OnPlayerChanged.ClearAllHandlers();
    OnPlayerLevelChanged.ClearAllHandlers();
    OnHeroChanged.ClearAllHandlers();
    OnHeroNew.ClearAllHandlers();
    OnHeroTeamChanged.ClearAllHandlers();
    OnHeroListChanged.ClearAllHandlers();
    OnCurrencyChanged.ClearAllHandlers();
    OnStoreChanged.ClearAllHandlers();
    OnItemChanged.ClearAllHandlers();
    OnQuestChanged.ClearAllHandlers();
    OnAchievementValueChanged.ClearAllHandlers();
    OnAchievementTaskChanged.ClearAllHandlers();
    OnNewChat.ClearAllHandlers();
    OnTeamSaveStateChanged.ClearAllHandlers();
    OnMissionChanged.ClearAllHandlers();
    OnHeroExpChanged.ClearAllHandlers();
    OnStageChanged.ClearAllHandlers();
    OnChallengeStageChanged.ClearAllHandlers();
    OnTrialChanged.ClearAllHandlers();
    OnComboChallengeChanged.ClearAllHandlers();
    OnDailyCombatRankRewardChanged.ClearAllHandlers();
    OnDungeonCountChanged.ClearAllHandlers();
    OnBuildingLevelChanged.ClearAllHandlers();
    OnBuildingRewardReceived.ClearAllHandlers();
    OnFriendChanged.ClearAllHandlers();
    OnFriendRequestChanged.ClearAllHandlers();
    OnFriendMessageChange.ClearAllHandlers();
    OnMessageCheck.ClearAllHandlers();
    OnEquipChanged.ClearAllHandlers();
    OnEnergyChanged.ClearAllHandlers();
    OnMailChanged.ClearAllHandlers();
    OnPayChanged.ClearAllHandlers();
    OnCommissionChanged.ClearAllHandlers();
    OnCommissionMapChanged.ClearAllHandlers();
    OnMapChanged.ClearAllHandlers();
    OnDrawChanged.ClearAllHandlers();
    OnBattlePassChanged.ClearAllHandlers();
    OnActivityChanged.ClearAllHandlers();
    OnWonderlandShopChanged.ClearAllHandlers();
    OnPlayStyleChanged.ClearAllHandlers();
}

namespace {
// Registered while the program starts; this file is linked whenever an event is used. The
// events are constant-initialised, so any static initialiser may already use them.
[[maybe_unused]] const int resetId = engine::RegisterProcessReset([] { Events::ClearAll(); });
}  // namespace

}  // namespace game
