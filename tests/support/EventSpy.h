/*
 * Subscribes one handler to each listed hub event on construction; every fire then appends the
 * event's name and, if a probe was given, the text the probe returns at that moment. Both lists
 * grow together, so with a probe the entry at one index of Names() belongs to the same index of
 * Probes(). Clear() empties them between the phases of a test without touching the subscriptions,
 * which last until the destructor releases them.
 */
#pragma once
// Records the events of the event hub in the order they fire, by name, while it
// lives. Tests compare Names() with the order a feature documents. Also records what a probe
// read at each fire, when one is given, so a test can check that listeners see new state.

#include <functional>
#include <string>
#include <vector>

#include "game/core/Events.h"

namespace testsupport {

class EventSpy {
public:
    // `probe` runs at every fire; its text is kept beside the event's name.
    explicit EventSpy(std::function<std::string()> probe = {}) : probe(std::move(probe)) {
        // An event is seen only if it has a line here, so a new hub event needs its own Watch
        // call. The text is what Names() and Count() work with, so it must match what tests
        // compare against.
        Watch(game::Events::OnPlayerChanged, "OnPlayerChanged");
        Watch(game::Events::OnPlayerLevelChanged, "OnPlayerLevelChanged");
        Watch(game::Events::OnHeroChanged, "OnHeroChanged");
        Watch(game::Events::OnHeroNew, "OnHeroNew");
        Watch(game::Events::OnHeroTeamChanged, "OnHeroTeamChanged");
        Watch(game::Events::OnHeroListChanged, "OnHeroListChanged");
        Watch(game::Events::OnCurrencyChanged, "OnCurrencyChanged");
        Watch(game::Events::OnStoreChanged, "OnStoreChanged");
        Watch(game::Events::OnItemChanged, "OnItemChanged");
        Watch(game::Events::OnQuestChanged, "OnQuestChanged");
        Watch(game::Events::OnAchievementValueChanged, "OnAchievementValueChanged");
        Watch(game::Events::OnAchievementTaskChanged, "OnAchievementTaskChanged");
        Watch(game::Events::OnNewChat, "OnNewChat");
        Watch(game::Events::OnTeamSaveStateChanged, "OnTeamSaveStateChanged");
        Watch(game::Events::OnMissionChanged, "OnMissionChanged");
        Watch(game::Events::OnHeroExpChanged, "OnHeroExpChanged");
        Watch(game::Events::OnStageChanged, "OnStageChanged");
        Watch(game::Events::OnChallengeStageChanged, "OnChallengeStageChanged");
        Watch(game::Events::OnTrialChanged, "OnTrialChanged");
        Watch(game::Events::OnComboChallengeChanged, "OnComboChallengeChanged");
        Watch(game::Events::OnDailyCombatRankRewardChanged, "OnDailyCombatRankRewardChanged");
        Watch(game::Events::OnDungeonCountChanged, "OnDungeonCountChanged");
        Watch(game::Events::OnBuildingLevelChanged, "OnBuildingLevelChanged");
        Watch(game::Events::OnBuildingRewardReceived, "OnBuildingRewardReceived");
        Watch(game::Events::OnFriendChanged, "OnFriendChanged");
        Watch(game::Events::OnFriendRequestChanged, "OnFriendRequestChanged");
        Watch(game::Events::OnFriendMessageChange, "OnFriendMessageChange");
        Watch(game::Events::OnMessageCheck, "OnMessageCheck");
        Watch(game::Events::OnEquipChanged, "OnEquipChanged");
        Watch(game::Events::OnEnergyChanged, "OnEnergyChanged");
        Watch(game::Events::OnMailChanged, "OnMailChanged");
        Watch(game::Events::OnPayChanged, "OnPayChanged");
        Watch(game::Events::OnCommissionChanged, "OnCommissionChanged");
        Watch(game::Events::OnCommissionMapChanged, "OnCommissionMapChanged");
        Watch(game::Events::OnMapChanged, "OnMapChanged");
        Watch(game::Events::OnDrawChanged, "OnDrawChanged");
        Watch(game::Events::OnBattlePassChanged, "OnBattlePassChanged");
        Watch(game::Events::OnActivityChanged, "OnActivityChanged");
        Watch(game::Events::OnWonderlandShopChanged, "OnWonderlandShopChanged");
        Watch(game::Events::OnPlayStyleChanged, "OnPlayStyleChanged");
    }
    // The handlers hold `this`, so they are released here, before the lists they write to are
    // destroyed.
    ~EventSpy() {
        for (auto& token : tokens) token->Release();
    }
    // A copy would share handlers that still write to the first spy. Deleting the copy operations
    // also rules out moving, so the address held by the handlers stays valid.
    EventSpy(const EventSpy&) = delete;
    EventSpy& operator=(const EventSpy&) = delete;

    // A reference to the live list: later fires and Clear() change what the caller sees, so copy
    // it to keep a snapshot.
    const std::vector<std::string>& Names() const { return names; }
    // What the probe read at each fire, in fire order.
    const std::vector<std::string>& Probes() const { return probes; }
    // The name must match exactly; one that is not watched simply gives 0.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& seen : names) n += seen == name;
        return n;
    }
    void Clear() {
        names.clear();
        probes.clear();
    }

private:
    // `Args` is deduced from the event, so one template fits every signature. The arguments
    // themselves are ignored.
    template <class... Args>
    void Watch(game::FEvent<Args...>& event, const char* name) {
        // The handler keeps the bare `name` pointer, which works because callers pass string
        // literals.
        tokens.push_back(event.Subscribe([this, name](Args...) {
            names.emplace_back(name);
            // The probe runs inside the fire, so it reads the state as it is at that point, not
            // after the action has ended.
            if (probe) probes.push_back(probe());
        }));
    }

    std::function<std::string()> probe;
    // One token per Watch call, kept so that the destructor can end each subscription.
    std::vector<game::ReleaseToken> tokens;
    std::vector<std::string> names;
    std::vector<std::string> probes;
};

}  // namespace testsupport
