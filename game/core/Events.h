#pragma once
// The global event hub: what changed, told to the windows, badges and scene components that
// show it. The events live for the whole process and are never reset by the program (not at
// logout either): listeners release their own subscriptions.

#include <cstdint>
#include <string>
#include <utility>

#include "game/core/FEvent.h"

namespace game {

// Screen width and height in pixels.
using ScreenSize = std::pair<int32_t, int32_t>;

struct Events {
    static FEvent<ScreenSize> OnScreenResolutionChanged;
    static FEvent<std::string> OnDebugCmdSelect;
    static FEvent<> OnPlayerChanged;
    // The player's level went from the first value to the second.
    static FEvent<int32_t, int32_t> OnPlayerLevelChanged;
    static FEvent<> OnHeroChanged;
    static FEvent<> OnHeroNew;
    static FEvent<> OnHeroTeamChanged;
    static FEvent<> OnHeroListChanged;
    static FEvent<> OnCurrencyChanged;
    static FEvent<> OnStoreChanged;
    static FEvent<> OnItemChanged;
    static FEvent<> OnQuestChanged;
    static FEvent<> OnAchievementValueChanged;
    static FEvent<> OnAchievementTaskChanged;
    static FEvent<> OnNewChat;
    static FEvent<> OnTeamSaveStateChanged;
    static FEvent<> OnMissionChanged;
    static FEvent<> OnHeroExpChanged;
    static FEvent<> OnStageChanged;
    static FEvent<> OnChallengeStageChanged;
    static FEvent<> OnTrialChanged;
    static FEvent<> OnComboChallengeChanged;
    static FEvent<> OnDailyCombatRankRewardChanged;
    static FEvent<> OnDungeonCountChanged;
    static FEvent<> OnBuildingLevelChanged;
    static FEvent<> OnBuildingRewardReceived;
    static FEvent<> OnFriendChanged;
    static FEvent<> OnFriendRequestChanged;
    static FEvent<> OnFriendMessageChange;
    static FEvent<> OnMessageCheck;
    static FEvent<> OnEquipChanged;
    static FEvent<> OnEnergyChanged;
    static FEvent<> OnMailChanged;
    static FEvent<> OnPayChanged;
    static FEvent<> OnCommissionChanged;
    static FEvent<> OnCommissionMapChanged;
    static FEvent<> OnMapChanged;
    static FEvent<> OnDrawChanged;
    static FEvent<> OnBattlePassChanged;
    static FEvent<> OnActivityChanged;
    static FEvent<> OnWonderlandShopChanged;
    static FEvent<> OnPlayStyleChanged;

    // Number of events of the hub.
    static constexpr int COUNT = 42;
    // Drops every subscription of every event; the process reset between tests calls it.
    static void ClearAll();
};

}  // namespace game
