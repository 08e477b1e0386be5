#pragma once
// What the window layer asks of the feature subsystems built on it: the tutorial director,
// battles, heroes, the campaign, the explore modes, the shop, social, the home base and the
// developer console. Those subsystems link against this layer, so it cannot call them: each
// one fills in its own slots when it registers, and the composition root fills the rest. One
// left empty after start-up is an error that the start-up audit names. An empty slot answers
// as the feature's data does before anything is loaded (no quest, no guide, nothing bought,
// nothing unlocked) and an empty action does nothing.
//
// Main thread only. The slots are cleared with the process (a test host resets them).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Task.h"
#include "game/core/SeamSlots.h"
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
}

namespace game {

class IUIView;

struct MainQuestInfo {
    int32_t questId = 0;
    int32_t state = 0;
};

// The chat panel inside the main screen, made over the screen's chat view.
class IMainChatPanel {
public:
    virtual ~IMainChatPanel() = default;
    virtual void OnNewChat() = 0;
};

class UIFeaturePort : public Singleton<UIFeaturePort> {
public:
    struct Guide {
        // Ends a tutorial wait for exactly this condition (and text).
        std::function<void(int32_t condition, const std::string& text)> checkNextStep;
        // Starts the first guide that can start; `closeWindows` first closes every window but
        // the main screen and the reward overlay.
        std::function<void(bool closeWindows)> checkGuide;
        // A guide can start now.
        std::function<bool()> hasActivedGuide;
        // Starts the first story scene when the tutorial's first battle is still due; true
        // when it did (the main procedure then opens no main screen).
        std::function<bool()> startFirstStoryIfDue;
        // A guide runs now (GuideLogic.inGuide).
        std::function<bool()> inGuide;
    } guide;

    struct Battle {
        // Leaves the battle the short way and opens the main screen.
        std::function<void()> quitGameplaySimple;
    } battle;

    struct Hero {
        std::function<void(engine::GameObject& figure, int32_t heroId)> showHeroFigure;
        // EquipLogic.enhanceInitTab and enhanceEquipUid for the enhance window.
        std::function<void(int32_t tab, int64_t equipUid)> setEquipEnhance;
        // HeroLogic.ShowNewHero: the new-hero window; completes when its show has finished.
        std::function<engine::Task<void>(int32_t heroId)> showNewHero;
        // ItemLogic.ShowItemInfo: the information window of a currency (3) or an item (4).
        std::function<void(int32_t rewardType, int32_t rewardParam)> showItemInfo;
        // ItemLogic.ShowInfoCost: the information window of a cost's currency (1) or item (2).
        std::function<void(int32_t costType, int32_t costParam)> showInfoCost;
        // ItemLogic.ShowInfoRewardPreview: currency or item information, or the preview of an
        // equipment id (6).
        std::function<void(int32_t rewardType, int32_t rewardParam)> showInfoRewardPreview;
        // The equipment information window of a held piece (the piece selected, no hero and no
        // slot being equipped).
        std::function<void(int64_t equipUid)> showEquipInfo;
    } hero;

    struct Campaign {
        std::function<void(int32_t chapter)> setLastChapter;
        // Id of the current challenge stage (0: none).
        std::function<int32_t()> currentChallengeStage;
        // Any commission state exists.
        std::function<bool()> hasCommissionStates;
        // The player's current energy, regeneration included (0 while the slot is empty).
        std::function<int32_t()> energy;
    } campaign;

    struct Explore {
        std::function<bool(int32_t functionalityId)> isUnlock;
        std::function<std::optional<MainQuestInfo>()> mainQuest;
        std::function<void()> questGoTo;
        std::function<void(int32_t questId)> completeQuest;
        std::function<void()> checkShowQuestComplete;
        std::function<void(int32_t dungeonType, int32_t dungeonSubType)> setDungeon;
    } explore;

    struct Shop {
        // Pool of the activity draw (draw type 3); 0 when there is none.
        std::function<int32_t()> activityDrawPool;
        std::function<int32_t()> battlePassId;
        std::function<bool()> battlePassPaid;
        std::function<int32_t()> firstPayState;
        std::function<int32_t()> sevenDaysReceivedCount;
        std::function<bool()> sevenDaysOpened;
        std::function<void()> markSevenDaysOpened;
        std::function<bool()> hasUnreceiveSevenDaysReward;
        std::function<void(int32_t storeItemId)> showBuyItem;
        // The store window's main tab and exchange store.
        std::function<void(IUIView& store, int32_t mainTab)> changeStoreMain;
        std::function<void(IUIView& store, int32_t storeId)> changeStore;
    } shop;

    struct Social {
        std::function<std::unique_ptr<IMainChatPanel>(engine::GameObject& chatView)> createChatPanel;
    } social;

    struct HomeBase {
        // Game.Open of the home-base scene component.
        std::function<engine::Task<void>()> openScene;
    } homeBase;

    struct Console {
        // The server has enabled the developer console.
        std::function<bool()> enabled;
    } console;

    // Every slot by name, for the start-up audit.
    SeamSlots Slots() const;

    // The value of `fn`, or `fallback` when the slot is empty.
    template <class R, class... A, class... Args>
    static R Ask(const std::function<R(A...)>& fn, std::type_identity_t<R> fallback, Args&&... args) {
        return fn ? fn(std::forward<Args>(args)...) : fallback;
    }
    // Runs `fn` when the slot is filled.
    template <class... A, class... Args>
    static void Run(const std::function<void(A...)>& fn, Args&&... args) {
        if (fn) fn(std::forward<Args>(args)...);
    }
};

inline SeamSlots UIFeaturePort::Slots() const {
    // Every member of a group is a slot: a member added without its line here fails to build.
    using Slot = std::function<void()>;
    static_assert(sizeof(Guide) == 5 * sizeof(Slot) && sizeof(Battle) == 1 * sizeof(Slot) &&
                  sizeof(Hero) == 7 * sizeof(Slot) && sizeof(Campaign) == 4 * sizeof(Slot) &&
                  sizeof(Explore) == 6 * sizeof(Slot) && sizeof(Shop) == 11 * sizeof(Slot) &&
                  sizeof(Social) == 1 * sizeof(Slot) && sizeof(HomeBase) == 1 * sizeof(Slot) &&
                  sizeof(Console) == 1 * sizeof(Slot));
    SeamSlots all("UIFeaturePort");
    all.Append(all.Group("guide")
                   .Add("checkNextStep", guide.checkNextStep)
                   .Add("checkGuide", guide.checkGuide)
                   .Add("hasActivedGuide", guide.hasActivedGuide)
                   .Add("startFirstStoryIfDue", guide.startFirstStoryIfDue)
                   .Add("inGuide", guide.inGuide));
    all.Append(all.Group("battle").Add("quitGameplaySimple", battle.quitGameplaySimple));
    all.Append(all.Group("hero")
                   .Add("showHeroFigure", hero.showHeroFigure)
                   .Add("setEquipEnhance", hero.setEquipEnhance)
                   .Add("showNewHero", hero.showNewHero)
                   .Add("showItemInfo", hero.showItemInfo)
                   .Add("showInfoCost", hero.showInfoCost)
                   .Add("showInfoRewardPreview", hero.showInfoRewardPreview)
                   .Add("showEquipInfo", hero.showEquipInfo));
    all.Append(all.Group("campaign")
                   .Add("setLastChapter", campaign.setLastChapter)
                   .Add("currentChallengeStage", campaign.currentChallengeStage)
                   .Add("hasCommissionStates", campaign.hasCommissionStates)
                   .Add("energy", campaign.energy));
    all.Append(all.Group("explore")
                   .Add("isUnlock", explore.isUnlock)
                   .Add("mainQuest", explore.mainQuest)
                   .Add("questGoTo", explore.questGoTo)
                   .Add("completeQuest", explore.completeQuest)
                   .Add("checkShowQuestComplete", explore.checkShowQuestComplete)
                   .Add("setDungeon", explore.setDungeon));
    all.Append(all.Group("shop")
                   .Add("activityDrawPool", shop.activityDrawPool)
                   .Add("battlePassId", shop.battlePassId)
                   .Add("battlePassPaid", shop.battlePassPaid)
                   .Add("firstPayState", shop.firstPayState)
                   .Add("sevenDaysReceivedCount", shop.sevenDaysReceivedCount)
                   .Add("sevenDaysOpened", shop.sevenDaysOpened)
                   .Add("markSevenDaysOpened", shop.markSevenDaysOpened)
                   .Add("hasUnreceiveSevenDaysReward", shop.hasUnreceiveSevenDaysReward)
                   .Add("showBuyItem", shop.showBuyItem)
                   .Add("changeStoreMain", shop.changeStoreMain)
                   .Add("changeStore", shop.changeStore));
    all.Append(all.Group("social").Add("createChatPanel", social.createChatPanel));
    all.Append(all.Group("homeBase").Add("openScene", homeBase.openScene));
    all.Append(all.Group("console").Add("enabled", console.enabled));
    return all;
}

}  // namespace game
