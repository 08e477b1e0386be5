/*
 * Stateless adapters let the explore, hero, home base, social and shop features reach each other
 * through port interfaces instead of calling each other's singletons directly. An adapter looks up
 * its target singleton at the moment of the call, so it keeps no copy that could go stale.
 * Asynchronous work is either handed back as a task for the caller to await or detached with
 * Forget, in which case the caller gets no result or completion signal. The Wire functions at the
 * end register one shared instance per port, and WireFeatures runs them together with the battle
 * and tutorial wiring.
 */
#include "game/boot/FeaturePorts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageLogic.h"
#include "game/config/ConstReward.h"
#include "game/core/Events.h"
#include "game/core/Game.h"
#include "game/explore/ExploreAchievementPort.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/explore/ExploreHeroPort.h"
#include "game/explore/ExploreRankingPort.h"
#include "game/hero/CharacterUI.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroItemData.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HeroTeamPort.h"
#include "game/hero/HomeHeroPort.h"
#include "game/hero/ItemStorePort.h"
#include "game/homebase/HomeBaseHeroPort.h"
#include "game/shop/AchievementDataManager.h"
#include "game/shop/DrawHeroPort.h"
#include "game/shop/StoreLogic.h"
#include "game/social/BeadBoardPort.h"
#include "game/social/PlayerLogic.h"
#include "game/social/RankingLogic.h"
#include "game/social/SocialBattleFlowPort.h"
#include "game/social/SocialHeroPort.h"

namespace game {

namespace {

// Pins a value outside the 32-bit range to the nearer end, where a bare cast would lose the high
// bits: 3000000000 becomes 2147483647, while 42 stays 42.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// ---- the hero roster and equipment store -----------------------------------------------------

// The draw window's way into the hero subsystem.
class HeroDrawPort : public DrawHeroPort {
public:
    // The task goes back to the caller rather than being forgotten, so the caller can wait for it
    // before going on.
    engine::Task<void> ShowNewHero(int32_t heroId) override { return HeroLogic::Instance().ShowNewHero(heroId); }

    // The draw's fortuna beads raise the owned hero's constellation on the client's copy; the
    // server sends no push for it. A hero not owned (or a count that raises nothing) is left.
    void AddConstellation(int32_t heroId, int32_t count) override {
        if (count <= 0) return;
        Hero* hero = HeroDataManager::Instance().GetHero(heroId);
        if (!hero) return;
        // The sum is formed in 64 bits and only then narrowed, so a large count stops at the
        // 32-bit maximum instead of overflowing. A constellation of 2 with a count of 3 becomes 5.
        hero->constellation = ClampToInt32(int64_t{hero->constellation} + count);
        // Fired after the write, so a listener that reads the hero sees the raised value; the
        // early returns above change nothing and raise no event.
        Events::OnHeroChanged.Fire();
    }
};

class HeroesForExplore : public ExploreHeroPort {
public:
    int32_t EquipCount() override {
        return ClampToInt32(static_cast<int64_t>(EquipDataManager::Instance().Equips().size()));
    }
    // Prefers the entry already in the hero list, so that the selection and the list share one
    // item, and builds a separate item only when the list has none for this hero. The first entry
    // with a matching id wins.
    void SelectHero(int32_t heroId) override {
        auto& logic = HeroLogic::Instance();
        for (const auto& item : logic.heroList)
            if (item && item->hero && item->hero->heroId == heroId) {
                logic.selectedHero = item;
                return;
            }
        // Owned but outside the list's filter: the selection still names it.
        const Hero* owned = HeroDataManager::Instance().GetHero(heroId);
        // A hero that is not owned leaves the previous selection as it was.
        if (!owned) return;
        // The lookup by hero id yields only a plain pointer, while the item needs shared
        // ownership, so the hero is fetched again by its unique id.
        auto hero = HeroDataManager::Instance().FindHeroShared(owned->heroUid);
        if (!hero) return;
        auto item = std::make_shared<HeroItemData>(std::move(hero));
        // Runs before the item is published, so nobody can read the selection without this step
        // done.
        item->UpdateSort();
        logic.selectedHero = std::move(item);
    }
};

class HeroesForHomeBase : public HomeBaseHeroPort {
public:
    // Ids come in the map's order and are not made unique: two entries with the same hero id give
    // that id twice. With no hero map the result is empty.
    std::vector<int32_t> OwnedHeroIds() override {
        std::vector<int32_t> ids;
        if (const HeroMap* heroes = HeroDataManager::Instance().Heroes())
            for (const auto& [uid, hero] : *heroes)
                if (hero) ids.push_back(hero->heroId);
        return ids;
    }
};

class HeroesForSocial : public SocialHeroPort {
public:
    std::optional<OwnedHeroInfo> FindHero(int64_t heroUid) override {
        const Hero* hero = HeroDataManager::Instance().FindHero(heroUid);
        if (!hero) return std::nullopt;
        // The fields are copied out, so the result stays usable even if the roster changes
        // afterwards.
        return OwnedHeroInfo{hero->heroUid, hero->heroId, hero->level, hero->rankLv};
    }
    std::string RankString(int32_t rankLv) override { return HeroLogic::GetRankString(rankLv); }
    // The figure widget carries an interface character of its own from the first load on; the
    // same address again keeps the figure that is there. Addresses come without the template
    // file's suffix.
    void LoadCharacterUI(engine::GameObject& figure, const std::string& path) override {
        CharacterUI* character = figure.GetComponent<CharacterUI>();
        if (!character) character = &figure.AddComponent<CharacterUI>();
        constexpr std::string_view suffix = ".prefab";
        // The length test must come first: sizes are unsigned, so subtracting the 7-character
        // suffix from a shorter path would wrap to a huge position. "hero/a" has 6 characters and
        // becomes "hero/a.prefab"; "hero/a.prefab" matches at position 6 and is passed on
        // unchanged.
        const bool bare =
            path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0;
        character->LoadAnimation(bare ? path + std::string(suffix) : path).Forget();
    }
};

// ---- the battle flow's starts ----------------------------------------------------------------

class BattleFlowForExplore : public ExploreBattlePort {
public:
    // Like the other starts below, this returns without waiting for the battle flow to finish.
    void PrepareGameplay(int32_t type, int32_t param) override {
        GameplayLogic::Instance().PrepareGameplay(type, param).Forget();
    }
    void StartDungeonStage() override { GameplayLogic::Instance().StartDungeonStage().Forget(); }
    void QuickPassTrial() override { GameplayLogic::Instance().QuickPassTrial().Forget(); }
    void StartFormLesson(int32_t lessonId) override { GameplayLogic::Instance().StartFormLesson(lessonId).Forget(); }
    void StartComboChallenge() override { GameplayLogic::Instance().StartComboChallenge().Forget(); }
    void StartChallengeStage() override { GameplayLogic::Instance().StartChallengeStage().Forget(); }
    std::string BattleCondText(int32_t cond, int32_t param) override {
        return GameplayLogic::GetBattleCondText(cond, param);
    }
};

class BattleFlowTeam : public HeroTeamPort {
public:
    void OpenTeamSetting() override { GameplayLogic::Instance().OpenTeamSetting().Forget(); }
};

class ProfileHomeHero : public HomeHeroPort {
public:
    void ChangeHomeHero(int32_t heroId) override { PlayerLogic::Instance().ChangeHomeHero(heroId).Forget(); }
};

class BattleFlowForSocial : public SocialBattleFlowPort {
public:
    // Gives nothing when no assist player is recorded. A player without an assist hero is still
    // returned, with hero id and level left at 0, so callers must treat 0 as no hero.
    std::optional<AssistPlayerInfo> LastAssistPlayer() override {
        const auto& assist = GameplayLogic::Instance().lastAssistPlayer;
        if (!assist) return std::nullopt;
        AssistPlayerInfo info{assist->playerId, assist->playerName, assist->playerLevel, 0, 0};
        if (assist->assistHero) {
            info.heroId = assist->assistHero->heroId;
            info.heroLevel = assist->assistHero->level;
        }
        return info;
    }
    int32_t LastFriendPoint() override { return GameplayLogic::Instance().lastFriendPoint; }
    void SetAddFriendAskEnd(bool end) override { GameplayLogic::Instance().addFriendAskEnd = end; }
};

class BattleBoard : public BeadBoardPort {
public:
    void UpdateBeadValid() override {
        // Without a battle scene there is no board to refresh, and the call does nothing.
        if (auto* board = Game::Instance().Get<Gameplay>()) board->UpdateBeadValid();
    }
};

// ---- the shop --------------------------------------------------------------------------------

// An item's store way is open while the store's pool holds an entry of it that is unlimited or
// has purchases left.
class StoreStock : public ItemStorePort {
public:
    // The reward type is compared as well as the parameter, because an entry of another type may
    // carry the same number. A limit of 0 means unlimited, so remainNum is then ignored: limit 0
    // with 0 remaining is offered, limit 5 with 0 remaining is not.
    bool StoreOffers(int32_t storeId, int32_t itemId) override {
        for (const StoreItemData& entry : StoreLogic::Instance().GetStoreItems(storeId))
            if (entry.rewardInfo.rewardType == ConstReward::REWARD_ITEM && entry.rewardInfo.rewardParam == itemId &&
                (!entry.limitNum || entry.remainNum > 0))
                return true;
        return false;
    }
};

class Achievements : public ExploreAchievementPort {
public:
    int32_t AchievementValue(int32_t achievementId) override {
        // Achievement values are 64-bit but the port returns 32 bits, so a larger value reads as
        // the maximum.
        return ClampToInt32(AchievementDataManager::Instance().GetAchievementValue(achievementId));
    }
};

// ---- the campaign and the leaderboards -------------------------------------------------------

class CampaignForExplore : public ExploreCampaignPort {
public:
    int32_t CurrentEnergy() override { return StageDataManager::Instance().Energy(); }
    // The callback is moved on to the stage logic, which decides whether and when it runs; nothing
    // here calls it.
    void EnergyDo(int32_t need, std::function<void()> start) override {
        StageLogic::Instance().EnergyDo(need, std::move(start));
    }
    int32_t ChallengeStageId() override { return StageDataManager::Instance().ChallengeStageId; }
    int32_t CurrentChallengeStage() override { return StageLogic::Instance().GetCurrentChallengeStage(); }
    int32_t ChallengeProgressLastReward() override { return StageDataManager::Instance().challengeProgressLastReward; }
    void ReceiveChallengeReward() override { StageLogic::Instance().ReceiveChallengeReward().Forget(); }
    engine::Task<void> LoadChallengeStageRank() override { return StageLogic::Instance().LoadChallengeStageRank(); }
    // Copies at most the first three entries in their stored order, without sorting. Taking the
    // smaller of size and 3 keeps the end iterator inside the list: 2 entries give 2, 10 give 3.
    std::vector<Proto::ChallengeStageRankingItemData> ChallengeTopRanking() override {
        const auto& ranking = StageLogic::Instance().ranking_Challenge;
        return std::vector<Proto::ChallengeStageRankingItemData>(
            ranking.begin(), ranking.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(ranking.size(), 3)));
    }
};

class Leaderboards : public ExploreRankingPort {
public:
    void OpenRankUI(int32_t type) override { RankingLogic::Instance().OpenRankUI(type).Forget(); }
};

}  // namespace

void WireHeroNeighbours() {
    ExploreHeroPort::Register(std::make_shared<HeroesForExplore>());
    HomeBaseHeroPort::Register(std::make_shared<HeroesForHomeBase>());
    SocialHeroPort::Register(std::make_shared<HeroesForSocial>());
    DrawHeroPort::Register(std::make_shared<HeroDrawPort>());
}

void WireBattleFlowStarts() {
    ExploreBattlePort::Register(std::make_shared<BattleFlowForExplore>());
    HeroTeamPort::Register(std::make_shared<BattleFlowTeam>());
    HomeHeroPort::Register(std::make_shared<ProfileHomeHero>());
    SocialBattleFlowPort::Register(std::make_shared<BattleFlowForSocial>());
    BeadBoardPort::Register(std::make_shared<BattleBoard>());
}

void WireShopNeighbours() {
    ItemStorePort::Register(std::make_shared<StoreStock>());
    ExploreAchievementPort::Register(std::make_shared<Achievements>());
}

// The explore modes' energy and challenge progress are the campaign's; the challenge and trial
// leaderboards are the social screens'.
void WireCampaignNeighbours() {
    ExploreCampaignPort::Register(std::make_shared<CampaignForExplore>());
    ExploreRankingPort::Register(std::make_shared<Leaderboards>());
}

// The calls register different ports, so none replaces another's adapter. A new port needs its
// registration in one of these functions to be wired here.
void WireFeatures() {
    WireHeroNeighbours();
    WireBattleFlowStarts();
    WireBattleFlowNeighboursPort();
    WireTutorialNeighbours();
    WireShopNeighbours();
    WireCampaignNeighbours();
}

}  // namespace game
