/*
 * Fills the callback slots and registers the port objects through which one feature subsystem
 * reaches another. WireFeatures runs four wiring functions; each stores small lambdas in a shared
 * hub (ExploreExternals, SocialFeatureHooks or a field of a logic singleton) or registers one of
 * the adapter classes defined first. Lambdas and adapters hold no state of their own and look the
 * singletons up when called, so wiring reads no game data and an answer reflects the moment it is
 * asked for. Where a slot returns nothing but the work is a task, the task is started and detached
 * with Forget.
 */
#include "game/boot/FeatureWiring.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleFlowNeighbours.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/config/PropDungeonStage.h"
#include "game/config/PropFormLesson.h"
#include "game/config/PropTrialStage.h"
#include "game/core/Events.h"
#include "game/core/Game.h"
#include "game/explore/DungeonDataManager.h"
#include "game/explore/DungeonLogic.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageLogic.h"
#include "game/explore/ExploreExternals.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrainLogic.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroItemData.h"
#include "game/hero/HeroLogic.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/shop/AchievementDataManager.h"
#include "game/shop/DrawHeroPort.h"
#include "game/social/FriendDataManager.h"
#include "game/social/FriendLogic.h"
#include "game/social/PlayerLogic.h"
#include "game/social/SettingDataManager.h"
#include "game/social/SocialFeatureHooks.h"
#include "game/social/UIFriend.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The achievement counter of the best combo the server recorded.
constexpr int32_t kMaxComboAchievement = 1;

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647, where a plain cast would
// give a negative number. The explicit int64_t argument lets the int32_t limits stand beside a
// 64-bit value in one clamp.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The draw window's way into the hero subsystem.
class HeroDrawPort : public DrawHeroPort {
public:
    // The task is handed back and not detached, so the draw can wait for it before it goes on.
    engine::Task<void> ShowNewHero(int32_t heroId) override { return HeroLogic::Instance().ShowNewHero(heroId); }

    // The draw's fortuna beads raise the owned hero's constellation on the client's copy; the
    // server sends no push for it. A hero not owned (or a count that raises nothing) is left.
    void AddConstellation(int32_t heroId, int32_t count) override {
        // Zero and negative counts leave before the lookup, so this path can only raise a
        // constellation and fires no event when there is nothing to add.
        if (count <= 0) return;
        Hero* hero = HeroDataManager::Instance().GetHero(heroId);
        if (!hero) return;
        // The sum is formed in 64 bits, because an int32_t addition could overflow before the
        // clamp had a chance to act. A constellation of 2 with a count of 3 becomes 5; the only
        // ceiling applied here is that of int32_t.
        hero->constellation = ClampToInt32(int64_t{hero->constellation} + count);
        // Fired after the write, so a listener that reads the hero again sees the new value. The
        // event carries no hero id.
        Events::OnHeroChanged.Fire();
    }
};

// The battle flow's neighbours that exist now: the training data and tables of the explore
// modes, the feature gates, the friends and the achievement counters. The campaign's and the
// tutorial's answers, and the mode windows the explore modes do not have, keep the defaults.
class WiredBattleFlowNeighbours : public DefaultBattleFlowNeighbours {
public:
    bool IsUnlockWithMessage(int32_t funcId, int32_t speed) override {
        return FunctionalityLogic::Instance().IsUnlockWithMessage(funcId, speed);
    }
    bool DungeonUseItem() override { return DungeonLogic::Instance().useItem; }
    // Raises the counter on the client's copy; no request leaves from here.
    void AddTrialQuickPass() override { ++TrainDataManager::Instance().trialQuickPassCount; }
    // Passed on in full 64 bits, while the explore modes' achievementValue slot gets the same
    // counters clamped to 32.
    int64_t ServerMaxCombo() override {
        return AchievementDataManager::Instance().GetAchievementValue(kMaxComboAchievement);
    }
    // Comes from a different store than ServerMaxCombo: this is the field TrainLogic holds, the
    // other an achievement counter. Do not assume that the two are equal.
    int32_t WindowMaxCombo() override { return TrainLogic::Instance().maxCombo; }
    bool IsFriend(int64_t playerId) override { return FriendDataManager::Instance().IsFriend(playerId); }
    int32_t TakeGiftTimes() override { return FriendDataManager::Instance().takeGiftTimes; }
    void RequestFriend(int64_t playerId) override { FriendLogic::Instance().RequestFriend(playerId).Forget(); }
    int64_t HistoryCombatDamage() override { return TrainLogic::Instance().historyCombatDamage; }
    // The next stage is looked up as id + 1, so the table's ids have to be consecutive. At stage
    // 40 the lookup is for 41, and a gap there reads as the end of the trial.
    bool HasNextTrialStage() override {
        return PropTrialStage::Get(TrainDataManager::Instance().trialStageId + 1) != nullptr;
    }
    bool HasNextFormLesson(int32_t lessonId) override { return PropFormLesson::Get(lessonId + 1) != nullptr; }
    // Steps the stored lesson by one, say from 7 to 8, without consulting the table.
    // HasNextFormLesson(7) is the call that tells whether row 8 exists.
    void AdvanceFormLesson() override {
        auto& train = TrainDataManager::Instance();
        train.SetFormLessonId(train.FormLessonId() + 1);
    }
    // Name first, text second. An unknown lesson gives two empty strings, so the caller has no
    // null to test for.
    std::pair<std::string, std::string> FormLessonTexts(int32_t lessonId) override {
        const PropFormLesson* lesson = PropFormLesson::Get(lessonId);
        if (!lesson) return {};
        return {lesson->name, lesson->text};
    }
    // Joins two parallel table columns by index: conditions {3, 5} with parameters {10} give (3,
    // 10) and (5, 0). An unknown stage gives an empty list, which looks the same as a stage
    // without conditions.
    std::vector<std::pair<int32_t, int32_t>> DungeonConditions(int32_t dungeonStageId) override {
        std::vector<std::pair<int32_t, int32_t>> conditions;
        const PropDungeonStage* stage = PropDungeonStage::Get(dungeonStageId);
        if (!stage) return conditions;
        // A parameter column shorter than the condition column reads as 0.
        for (size_t i = 0; i < stage->battleCond.size(); ++i)
            conditions.emplace_back(stage->battleCond[i],
                                    i < stage->battleCondParam.size() ? stage->battleCondParam[i] : 0);
        return conditions;
    }
    // A null window becomes false, so the caller can tell that no dialog was opened.
    bool OpenAddFriendConfirm() override {
        return UIManager::Instance().OpenUI<UIAddFriendConfirm>() != nullptr;
    }
    bool IsAddFriendConfirmOpen() override { return UIManager::Instance().GetUI<UIAddFriendConfirm>() != nullptr; }
};

// What the battle scene reads and raises: the stored battle settings, the trial progress and
// the dungeon record of the explore modes. The tutorial and the challenge progress (campaign)
// and the front-skill texts keep the defaults.
class WiredBattleWorld : public DefaultBattleWorld {
public:
    // The settings are read through at each call and not cached here, so the scene gets what the
    // store holds at that moment.
    bool ShowHint() override { return SettingDataManager::Instance().ShowHint(); }
    bool ShowValid() override { return SettingDataManager::Instance().ShowValid(); }
    bool ConfirmSkill() override { return SettingDataManager::Instance().ConfirmSkill(); }
    int32_t TrialStageId() override { return TrainDataManager::Instance().trialStageId; }
    // Writes the same field that HasNextTrialStage of the battle flow's adapter reads: after
    // storing 12, that test looks for 13.
    void SetTrialStageId(int32_t id) override { TrainDataManager::Instance().trialStageId = id; }
    int32_t DungeonType() override { return DungeonLogic::Instance().dungeonType; }
    int32_t DungeonStageId() override { return DungeonLogic::Instance().dungeonStageId; }
    void AddDungeonCount(int32_t dungeonType) override { DungeonDataManager::Instance().AddCount(dungeonType); }
    // Copies the stored stage into the port's own record type, so the battle scene never holds a
    // pointer into the explore data. No stored stage gives nullopt, which is distinct from a stage
    // stored as not passed.
    std::optional<DungeonStageRecord> GetDungeonStage(int32_t dungeonStageId) override {
        const DungeonStage* stage = DungeonDataManager::Instance().GetStage(dungeonStageId);
        if (!stage) return std::nullopt;
        DungeonStageRecord record{stage->dungeonStageId, stage->passed, {}};
        // Both sizes bound the copy. Places of the record beyond the stored list keep the value
        // the empty braces gave them, and stored entries beyond the record's size are not taken.
        for (size_t i = 0; i < record.conditions.size() && i < stage->conditions.size(); ++i)
            record.conditions[i] = stage->conditions[i];
        return record;
    }
    // Only a won battle stores a record.
    void SetDungeonStage(const DungeonStageRecord& record) override {
        // The writes below go through this reference, so nothing has to be handed back to the data
        // manager afterwards.
        DungeonStage& stage = DungeonDataManager::Instance().RecordWonStage(record.dungeonStageId);
        stage.passed = record.passed;
        // Growing first keeps the indexed writes below in range. The list is never shortened, so
        // stored entries past the record's size stay as they were.
        if (stage.conditions.size() < record.conditions.size()) stage.conditions.resize(record.conditions.size(), false);
        for (size_t i = 0; i < record.conditions.size(); ++i) stage.conditions[i] = record.conditions[i];
    }
};

}  // namespace

void WireHeroNeighbours() {
    auto& explore = ExploreExternals::Instance();
    explore.equipCount = [] { return ClampToInt32(static_cast<int64_t>(EquipDataManager::Instance().Equips().size())); };
    // Selects in two stages. The list's own item is preferred, so that the selection and the list
    // share one object; a separate item is built only when no listed item matches. If the hero is
    // not owned, the earlier selection stays.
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
        // GetHero gives a bare pointer but the item needs shared ownership, so the hero is fetched
        // again by its uid.
        auto hero = HeroDataManager::Instance().FindHeroShared(owned->heroUid);
        if (!hero) return;
        auto item = std::make_shared<HeroItemData>(std::move(hero));
        // Runs before the item becomes the selection, so no reader of selectedHero meets it half
        // prepared.
        item->UpdateSort();
        logic.selectedHero = std::move(item);
    };

    // Lists hero ids, not the uids that key the map. A null roster gives an empty list and null
    // entries are passed over; nothing removes duplicates.
    WonderlandLogic::Instance().ownedHeroIds = [] {
        std::vector<int32_t> ids;
        if (const HeroMap* heroes = HeroDataManager::Instance().Heroes())
            for (const auto& [uid, hero] : *heroes)
                if (hero) ids.push_back(hero->heroId);
        return ids;
    };

    auto& social = SocialFeatureHooks::Instance().hero;
    // Looks up by uid, unlike selectHero above, which takes a hero id. The caller gets copied
    // values, so it has to ask again after a level-up.
    social.findHero = [](int64_t heroUid) -> std::optional<OwnedHeroInfo> {
        const Hero* hero = HeroDataManager::Instance().FindHero(heroUid);
        if (!hero) return std::nullopt;
        return OwnedHeroInfo{hero->heroUid, hero->heroId, hero->level, hero->rankLv};
    };
    social.rankString = [](int32_t rankLv) { return HeroLogic::GetRankString(rankLv); };

    DrawHeroPort::Register(std::make_shared<HeroDrawPort>());
}

// Binds in both directions: the battle flow's entry points go out to the explore, hero and social
// hubs, and the two adapters come in as answers to what the flow and the scene ask. A caller of a
// start slot learns nothing of the outcome through it.
void WireBattleFlowNeighbours() {
    auto& explore = ExploreExternals::Instance();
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

    auto& social = SocialFeatureHooks::Instance();
    // Three outcomes: no last assist gives nullopt, an assist player without a hero leaves heroId
    // and heroLevel at 0, and otherwise both are filled from the hero.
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
        // Without a board there is nothing to refresh, so the call is simply dropped.
        if (auto* board = Game::Instance().Get<Gameplay>()) board->UpdateBeadValid();
    };

    BattleFlowNeighbours::Register(std::make_shared<WiredBattleFlowNeighbours>());
    BattleWorldPort::Register(std::make_shared<WiredBattleWorld>());
}

void WireShopNeighbours() {
    // A counter beyond the 32-bit range saturates here and does not turn negative.
    ExploreExternals::Instance().achievementValue = [](int32_t achievementId) {
        return ClampToInt32(AchievementDataManager::Instance().GetAchievementValue(achievementId));
    };
}

// The explore modes' energy and challenge progress are the campaign's.
void WireCampaignNeighbours() {
    auto& explore = ExploreExternals::Instance();
    explore.currentEnergy = [] { return StageDataManager::Instance().Energy(); };
    // The slot returns nothing to test, so whatever depends on the energy being there belongs
    // inside start, not after the call.
    explore.energyDo = [](int32_t need, std::function<void()> start) {
        StageLogic::Instance().EnergyDo(need, std::move(start));
    };
    explore.currentChallengeStage = [] { return StageLogic::Instance().GetCurrentChallengeStage(); };
    explore.receiveChallengeReward = [] { StageLogic::Instance().ReceiveChallengeReward().Forget(); };
    // Unlike the reward request above, this task is returned, so a caller can wait for the load
    // before it reads challengeTopRanking.
    explore.loadChallengeStageRank = [] { return StageLogic::Instance().LoadChallengeStageRank(); };
    // Copies at most the first three entries in their stored order, without sorting: ten entries
    // give three, two give two, none gives an empty list. The min keeps the end iterator inside
    // the ranking.
    explore.challengeTopRanking = [] {
        const auto& ranking = StageLogic::Instance().ranking_Challenge;
        return std::vector<Proto::ChallengeStageRankingItemData>(
            ranking.begin(), ranking.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(ranking.size(), 3)));
    };
}

// No two of these fill the same slot, so their order among themselves is free.
void WireFeatures() {
    WireHeroNeighbours();
    WireBattleFlowNeighbours();
    WireShopNeighbours();
    WireCampaignNeighbours();
}

}  // namespace game
