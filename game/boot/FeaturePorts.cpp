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
#include "game/core/Events.h"
#include "game/core/Game.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageLogic.h"
#include "game/explore/ExplorePort.h"
#include "game/config/ConstReward.h"
#include "game/hero/CharacterUI.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroItemData.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/ItemLogic.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/shop/AchievementDataManager.h"
#include "game/shop/DrawHeroPort.h"
#include "game/shop/StoreLogic.h"
#include "game/social/PlayerLogic.h"
#include "game/social/RankingLogic.h"
#include "game/social/SocialFeaturePort.h"
#include "game/ui/UIFeaturePort.h"

namespace game {

namespace {

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The draw window's way into the hero subsystem.
class HeroDrawPort : public DrawHeroPort {
public:
    engine::Task<void> ShowNewHero(int32_t heroId) override { return HeroLogic::Instance().ShowNewHero(heroId); }

    // The draw's fortuna beads raise the owned hero's constellation on the client's copy; the
    // server sends no push for it. A hero not owned (or a count that raises nothing) is left.
    void AddConstellation(int32_t heroId, int32_t count) override {
        if (count <= 0) return;
        Hero* hero = HeroDataManager::Instance().GetHero(heroId);
        if (!hero) return;
        hero->constellation = ClampToInt32(int64_t{hero->constellation} + count);
        Events::OnHeroChanged.Fire();
    }
};

}  // namespace

void WireHeroNeighbours() {
    auto& explore = ExplorePort::Instance();
    explore.equipCount = [] { return ClampToInt32(static_cast<int64_t>(EquipDataManager::Instance().Equips().size())); };
    explore.selectHero = [](int32_t heroId) {
        auto& logic = HeroLogic::Instance();
        for (const auto& item : logic.heroList)
            if (item && item->hero && item->hero->heroId == heroId) {
                logic.selectedHero = item;
                return;
            }
        // Owned but outside the list's filter: the selection still names it.
        const Hero* owned = HeroDataManager::Instance().GetHero(heroId);
        if (!owned) return;
        auto hero = HeroDataManager::Instance().FindHeroShared(owned->heroUid);
        if (!hero) return;
        auto item = std::make_shared<HeroItemData>(std::move(hero));
        item->UpdateSort();
        logic.selectedHero = std::move(item);
    };

    WonderlandLogic::Instance().ownedHeroIds = [] {
        std::vector<int32_t> ids;
        if (const HeroMap* heroes = HeroDataManager::Instance().Heroes())
            for (const auto& [uid, hero] : *heroes)
                if (hero) ids.push_back(hero->heroId);
        return ids;
    };

    auto& social = SocialFeaturePort::Instance().hero;
    social.findHero = [](int64_t heroUid) -> std::optional<OwnedHeroInfo> {
        const Hero* hero = HeroDataManager::Instance().FindHero(heroUid);
        if (!hero) return std::nullopt;
        return OwnedHeroInfo{hero->heroUid, hero->heroId, hero->level, hero->rankLv};
    };
    social.rankString = [](int32_t rankLv) { return HeroLogic::GetRankString(rankLv); };
    // The figure widget carries an interface character of its own from the first load on; the
    // same address again keeps the figure that is there. Addresses come without the template
    // file's suffix.
    social.loadCharacterUI = [](engine::GameObject& figure, const std::string& path) {
        CharacterUI* character = figure.GetComponent<CharacterUI>();
        if (!character) character = &figure.AddComponent<CharacterUI>();
        constexpr std::string_view suffix = ".prefab";
        const bool bare = path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0;
        character->LoadAnimation(bare ? path + std::string(suffix) : path).Forget();
    };

    DrawHeroPort::Register(std::make_shared<HeroDrawPort>());
}

void WireBattleFlowStarts() {
    auto& explore = ExplorePort::Instance();
    explore.prepareGameplay = [](int32_t type, int32_t param) {
        GameplayLogic::Instance().PrepareGameplay(type, param).Forget();
    };
    explore.startDungeonStage = [] { GameplayLogic::Instance().StartDungeonStage().Forget(); };
    explore.quickPassTrial = [] { GameplayLogic::Instance().QuickPassTrial().Forget(); };
    explore.startFormLesson = [](int32_t lessonId) { GameplayLogic::Instance().StartFormLesson(lessonId).Forget(); };
    explore.startComboChallenge = [] { GameplayLogic::Instance().StartComboChallenge().Forget(); };
    explore.startChallengeStage = [] { GameplayLogic::Instance().StartChallengeStage().Forget(); };
    explore.battleCondText = [](int32_t cond, int32_t param) { return GameplayLogic::GetBattleCondText(cond, param); };

    auto& hero = HeroLogic::Instance();
    hero.openTeamSetting = [] { GameplayLogic::Instance().OpenTeamSetting().Forget(); };
    hero.changeHomeHero = [](int32_t heroId) { PlayerLogic::Instance().ChangeHomeHero(heroId).Forget(); };

    auto& social = SocialFeaturePort::Instance();
    social.battleFlow.lastAssistPlayer = []() -> std::optional<AssistPlayerInfo> {
        const auto& assist = GameplayLogic::Instance().lastAssistPlayer;
        if (!assist) return std::nullopt;
        AssistPlayerInfo info{assist->playerId, assist->playerName, assist->playerLevel, 0, 0};
        if (assist->assistHero) {
            info.heroId = assist->assistHero->heroId;
            info.heroLevel = assist->assistHero->level;
        }
        return info;
    };
    social.battleFlow.lastFriendPoint = [] { return GameplayLogic::Instance().lastFriendPoint; };
    social.battleFlow.setAddFriendAskEnd = [](bool end) { GameplayLogic::Instance().addFriendAskEnd = end; };
    social.battle.updateBeadValid = [] {
        if (auto* board = Game::Instance().Get<Gameplay>()) board->UpdateBeadValid();
    };
}

void WireShopNeighbours() {
    // An item's store way is open while the store's pool holds an entry of it that is unlimited
    // or has purchases left.
    ItemLogic::Instance().storeOffers = [](int32_t storeId, int32_t itemId) {
        for (const StoreItemData& entry : StoreLogic::Instance().GetStoreItems(storeId))
            if (entry.rewardInfo.rewardType == ConstReward::REWARD_ITEM && entry.rewardInfo.rewardParam == itemId &&
                (!entry.limitNum || entry.remainNum > 0))
                return true;
        return false;
    };
    ExplorePort::Instance().achievementValue = [](int32_t achievementId) {
        return ClampToInt32(AchievementDataManager::Instance().GetAchievementValue(achievementId));
    };
}

// The explore modes' energy and challenge progress, and the main screen's energy and map
// chapter, are the campaign's; the challenge and trial leaderboards are the social screens'.
void WireCampaignNeighbours() {
    auto& explore = ExplorePort::Instance();
    explore.currentEnergy = [] { return StageDataManager::Instance().Energy(); };
    explore.challengeStageId = [] { return StageDataManager::Instance().ChallengeStageId; };
    explore.challengeProgressLastReward = [] { return StageDataManager::Instance().challengeProgressLastReward; };
    explore.openRankUI = [](int32_t type) { RankingLogic::Instance().OpenRankUI(type).Forget(); };
    explore.energyDo = [](int32_t need, std::function<void()> start) {
        StageLogic::Instance().EnergyDo(need, std::move(start));
    };
    explore.currentChallengeStage = [] { return StageLogic::Instance().GetCurrentChallengeStage(); };
    explore.receiveChallengeReward = [] { StageLogic::Instance().ReceiveChallengeReward().Forget(); };
    explore.loadChallengeStageRank = [] { return StageLogic::Instance().LoadChallengeStageRank(); };
    explore.challengeTopRanking = [] {
        const auto& ranking = StageLogic::Instance().ranking_Challenge;
        return std::vector<Proto::ChallengeStageRankingItemData>(
            ranking.begin(), ranking.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(ranking.size(), 3)));
    };

    auto& campaign = UIFeaturePort::Instance().campaign;
    campaign.setLastChapter = [](int32_t chapter) { StageLogic::Instance().lastChapter = chapter; };
    campaign.energy = [] { return StageDataManager::Instance().Energy(); };
}

void WireFeatures() {
    WireHeroNeighbours();
    WireBattleFlowStarts();
    WireBattleFlowNeighboursPort();
    WireTutorialNeighbours();
    WireShopNeighbours();
    WireCampaignNeighbours();
}

}  // namespace game
