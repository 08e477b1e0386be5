/*
 * Lets a test script what other subsystems answer while the game code under test keeps calling the
 * ports as usual. StandInFor maps a port to its class at compile time, and StandIn() uses that map
 * to find or install the object whose public std::function members the test fills in. Besides
 * those members an object holds just the link to the implementation it replaced. Its members last
 * as long as it does, so a test sets them before the code under test makes its call, and a later
 * StandIn() call finds them still set.
 */
#pragma once
// Stand-ins of the ports between subsystems for tests of one window or one logic class: each
// call is answered by the test's function for that method when one is set, otherwise by the
// implementation the stand-in replaced (the composition's, when it was registered first, else
// the port's null implementation, whose answers then read the test's functions: a null energy
// cost asks the stand-in's energy). StandIn<Port>() registers the stand-in over the current
// implementation on first use; a test host's process reset removes it with the others.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/GuidePort.h"
#include "game/ui/HeroWindowsPort.h"
#include "game/ui/CampaignProgressPort.h"
#include "game/ui/QuestLinePort.h"
#include "game/ui/ExploreModesPort.h"
#include "game/ui/ShopPort.h"
#include "game/ui/DevConsolePort.h"
#include "game/session/BattleEntryPort.h"
#include "game/session/HomeBasePort.h"
#include "game/session/PaymentPort.h"
#include "game/session/CostConfirmPort.h"
#include "game/social/SocialBattleFlowPort.h"
#include "game/campaign/CampaignShopPort.h"
#include "game/campaign/CampaignItemPort.h"
#include "game/campaign/GuideBattlePort.h"
#include "game/campaign/GuideExplorePort.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/ExploreHeroPort.h"
#include "game/explore/ExploreAchievementPort.h"
#include "game/explore/ExploreRankingPort.h"
#include "game/hero/HeroTeamPort.h"
#include "game/homebase/HomeBaseHeroPort.h"

namespace testsupport {

template <class Port>
struct StandInFor;

class GuidePortStandIn final : public game::GuidePort::Null {
public:
    using Null = game::GuidePort::Null;
    // Empty means not set. Assigning nullptr later brings the fallback back for this one method
    // and leaves the other functions as they were.
    std::function<void(int32_t, const std::string&)> checkNextStep;
    std::function<void(bool)> checkGuide;
    std::function<bool()> hasActivedGuide;
    std::function<bool()> startFirstStoryIfDue;
    std::function<bool()> inGuide;
    std::function<void()> skipGuide;

    void CheckNextStep(int32_t condition, const std::string& text) override {
        // text is handed on by reference, so a function that records it for a later check has to
        // copy the string.
        if (checkNextStep) return checkNextStep(condition, text);
        // The Null:: qualifier switches virtual dispatch off for this call; a plain
        // CheckNextStep() would come straight back to this override. Virtual calls made inside the
        // null body still reach the overrides here, whereas next works on its own object and sees
        // none of them.
        return next ? next->CheckNextStep(condition, text) : Null::CheckNextStep(condition, text);
    }
    void CheckGuide(bool closeWindows) override {
        if (checkGuide) return checkGuide(closeWindows);
        return next ? next->CheckGuide(closeWindows) : Null::CheckGuide(closeWindows);
    }
    // The condition asks whether a function is set, not what it returns: with hasActivedGuide
    // returning false the answer is false, and next is not asked.
    bool HasActivedGuide() override {
        if (hasActivedGuide) return hasActivedGuide();
        return next ? next->HasActivedGuide() : Null::HasActivedGuide();
    }
    // A set function supplies the answer only. Whatever next would do on this call does not
    // happen, so a test that returns true has to bring about any effect it relies on.
    bool StartFirstStoryIfDue() override {
        if (startFirstStoryIfDue) return startFirstStoryIfDue();
        return next ? next->StartFirstStoryIfDue() : Null::StartFirstStoryIfDue();
    }
    // Independent of InGuideBattle() in GuideBattlePortStandIn; a test whose code asks both ports
    // sets both.
    bool InGuide() override {
        if (inGuide) return inGuide();
        return next ? next->InGuide() : Null::InGuide();
    }
    // A skipGuide function does not change what InGuide() answers. To have the guide end, let both
    // functions use one captured flag.
    void SkipGuide() override {
        if (skipGuide) return skipGuide();
        return next ? next->SkipGuide() : Null::SkipGuide();
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::GuidePort> next;
};
// Has to be seen before StandIn<game::GuidePort>() is first instantiated; keeping it in this
// header, ahead of StandIn(), holds that order for every includer.
template <>
struct StandInFor<game::GuidePort> {
    using type = GuidePortStandIn;
};

// None of these methods yields a value, at most a task to await, so what a test can check is what
// its functions recorded: the arguments and how often each call came.
class HeroWindowsPortStandIn final : public game::HeroWindowsPort::Null {
public:
    using Null = game::HeroWindowsPort::Null;
    // The figure is the caller's own object, so the function can change it in place.
    std::function<void(engine::GameObject&, int32_t)> showHeroFigure;
    // The tab comes first and the 64-bit uid second. The integer types convert silently, so a
    // lambda with the two swapped still compiles and gets a cut-down uid.
    std::function<void(int32_t, int64_t)> setEquipEnhance;
    // When this is a lambda that is itself a coroutine, its captures live in the closure held by
    // this field. Reassigning or clearing the field while a task it returned is still suspended
    // leaves that coroutine with dangling captures. The same goes for the other fields that return
    // a task.
    std::function<engine::Task<void>(int32_t)> showNewHero;
    // This function and the two after it have the same signature but no link: setting one leaves
    // the other two calls on the fallback.
    std::function<void(int32_t, int32_t)> showItemInfo;
    std::function<void(int32_t, int32_t)> showInfoCost;
    std::function<void(int32_t, int32_t)> showInfoRewardPreview;
    std::function<void(int64_t)> showEquipInfo;

    void ShowHeroFigure(engine::GameObject& figure, int32_t heroId) override {
        if (showHeroFigure) return showHeroFigure(figure, heroId);
        return next ? next->ShowHeroFigure(figure, heroId) : Null::ShowHeroFigure(figure, heroId);
    }
    void SetEquipEnhance(int32_t tab, int64_t equipUid) override {
        if (setEquipEnhance) return setEquipEnhance(tab, equipUid);
        return next ? next->SetEquipEnhance(tab, equipUid) : Null::SetEquipEnhance(tab, equipUid);
    }
    // Not a coroutine itself: it hands back the task of whoever answered. Who answers is therefore
    // settled at the call, and setting showNewHero between the call and the await changes nothing
    // for that task.
    engine::Task<void> ShowNewHero(int32_t heroId) override {
        if (showNewHero) return showNewHero(heroId);
        return next ? next->ShowNewHero(heroId) : Null::ShowNewHero(heroId);
    }
    void ShowItemInfo(int32_t rewardType, int32_t rewardParam) override {
        if (showItemInfo) return showItemInfo(rewardType, rewardParam);
        return next ? next->ShowItemInfo(rewardType, rewardParam) : Null::ShowItemInfo(rewardType, rewardParam);
    }
    void ShowInfoCost(int32_t costType, int32_t costParam) override {
        if (showInfoCost) return showInfoCost(costType, costParam);
        return next ? next->ShowInfoCost(costType, costParam) : Null::ShowInfoCost(costType, costParam);
    }
    void ShowInfoRewardPreview(int32_t rewardType, int32_t rewardParam) override {
        if (showInfoRewardPreview) return showInfoRewardPreview(rewardType, rewardParam);
        return next ? next->ShowInfoRewardPreview(rewardType, rewardParam) : Null::ShowInfoRewardPreview(rewardType, rewardParam);
    }
    void ShowEquipInfo(int64_t equipUid) override {
        if (showEquipInfo) return showEquipInfo(equipUid);
        return next ? next->ShowEquipInfo(equipUid) : Null::ShowEquipInfo(equipUid);
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::HeroWindowsPort> next;
};
template <>
struct StandInFor<game::HeroWindowsPort> {
    using type = HeroWindowsPortStandIn;
};

// ExploreCampaignPortStandIn has its own CurrentChallengeStage() and its own energy. Code that
// reads both ports has two sources, and the test has to keep their answers equal.
class CampaignProgressPortStandIn final : public game::CampaignProgressPort::Null {
public:
    using Null = game::CampaignProgressPort::Null;
    std::function<void(int32_t)> setLastChapter;
    std::function<int32_t()> currentChallengeStage;
    std::function<bool()> hasCommissionStates;
    std::function<int32_t()> energy;

    // With setLastChapter set, the chapter stops at the function and next does not learn of it.
    void SetLastChapter(int32_t chapter) override {
        if (setLastChapter) return setLastChapter(chapter);
        return next ? next->SetLastChapter(chapter) : Null::SetLastChapter(chapter);
    }
    // Zero is an answer like any other: a set function that returns 0 gives 0, without a look at
    // next.
    int32_t CurrentChallengeStage() override {
        if (currentChallengeStage) return currentChallengeStage();
        return next ? next->CurrentChallengeStage() : Null::CurrentChallengeStage();
    }
    bool HasCommissionStates() override {
        if (hasCommissionStates) return hasCommissionStates();
        return next ? next->HasCommissionStates() : Null::HasCommissionStates();
    }
    // The function runs anew at each call, so one that reads a captured counter lets the energy
    // move during a test: with the counter at 10 the caller gets 10, and after the test takes off
    // 6 the next call gets 4.
    int32_t Energy() override {
        if (energy) return energy();
        return next ? next->Energy() : Null::Energy();
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::CampaignProgressPort> next;
};
template <>
struct StandInFor<game::CampaignProgressPort> {
    using type = CampaignProgressPortStandIn;
};

// The functions know nothing of each other. A completeQuest function does not change what
// MainQuest() gives afterwards unless it and mainQuest share captured state.
class QuestLinePortStandIn final : public game::QuestLinePort::Null {
public:
    using Null = game::QuestLinePort::Null;
    // Leaving this empty and returning std::nullopt are different cases: the first asks the
    // fallback for a quest, the second says that there is none and ends the question there.
    std::function<std::optional<game::MainQuestInfo>()> mainQuest;
    std::function<void()> questGoTo;
    std::function<void(int32_t)> completeQuest;
    std::function<void()> checkShowQuestComplete;

    std::optional<game::MainQuestInfo> MainQuest() override {
        if (mainQuest) return mainQuest();
        return next ? next->MainQuest() : Null::MainQuest();
    }
    void QuestGoTo() override {
        if (questGoTo) return questGoTo();
        return next ? next->QuestGoTo() : Null::QuestGoTo();
    }
    void CompleteQuest(int32_t questId) override {
        if (completeQuest) return completeQuest(questId);
        return next ? next->CompleteQuest(questId) : Null::CompleteQuest(questId);
    }
    void CheckShowQuestComplete() override {
        if (checkShowQuestComplete) return checkShowQuestComplete();
        return next ? next->CheckShowQuestComplete() : Null::CheckShowQuestComplete();
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::QuestLinePort> next;
};
template <>
struct StandInFor<game::QuestLinePort> {
    using type = QuestLinePortStandIn;
};

class ExploreModesPortStandIn final : public game::ExploreModesPort::Null {
public:
    using Null = game::ExploreModesPort::Null;
    // One function answers for every id and can tell them apart: one that returns id == 7 gives
    // true for 7 and false for 8, and next is asked about neither.
    std::function<bool(int32_t)> isUnlock;
    // Both arguments are int32_t, so a lambda that takes the subtype first compiles without
    // complaint; the dungeon type comes first.
    std::function<void(int32_t, int32_t)> setDungeon;

    bool IsUnlock(int32_t functionalityId) override {
        if (isUnlock) return isUnlock(functionalityId);
        return next ? next->IsUnlock(functionalityId) : Null::IsUnlock(functionalityId);
    }
    void SetDungeon(int32_t dungeonType, int32_t dungeonSubType) override {
        if (setDungeon) return setDungeon(dungeonType, dungeonSubType);
        return next ? next->SetDungeon(dungeonType, dungeonSubType) : Null::SetDungeon(dungeonType, dungeonSubType);
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::ExploreModesPort> next;
};
template <>
struct StandInFor<game::ExploreModesPort> {
    using type = ExploreModesPortStandIn;
};

// Each answer is set by itself, so a test can fix battlePassPaid and leave BattlePassId() to the
// replaced implementation. Related answers can then disagree, and the test should set them
// together when the caller combines them.
class ShopPortStandIn final : public game::ShopPort::Null {
public:
    using Null = game::ShopPort::Null;
    std::function<int32_t()> activityDrawPool;
    std::function<int32_t()> battlePassId;
    std::function<bool()> battlePassPaid;
    std::function<int32_t()> firstPayState;
    std::function<int32_t()> sevenDaysReceivedCount;
    std::function<bool()> sevenDaysOpened;
    // Setting only this one cuts the mark off from next, so SevenDaysOpened() goes on giving the
    // answer it gave before. A test that expects the mark to be read back also sets
    // sevenDaysOpened and lets both functions use one captured flag.
    std::function<void()> markSevenDaysOpened;
    // Not worked out from sevenDaysReceivedCount: a function there that returns 2 has no influence
    // on this answer.
    std::function<bool()> hasUnreceiveSevenDaysReward;
    std::function<void(int32_t)> showBuyItem;
    // The view comes by non-const reference, so the function acts on the caller's own store, and a
    // recording one can compare addresses to see which view was passed.
    std::function<void(game::IUIView&, int32_t)> changeStoreMain;
    // Same signature as changeStoreMain, but the number is a store id here and a main tab there; a
    // function assigned to the wrong field still compiles.
    std::function<void(game::IUIView&, int32_t)> changeStore;

    int32_t ActivityDrawPool() override {
        if (activityDrawPool) return activityDrawPool();
        return next ? next->ActivityDrawPool() : Null::ActivityDrawPool();
    }
    int32_t BattlePassId() override {
        if (battlePassId) return battlePassId();
        return next ? next->BattlePassId() : Null::BattlePassId();
    }
    bool BattlePassPaid() override {
        if (battlePassPaid) return battlePassPaid();
        return next ? next->BattlePassPaid() : Null::BattlePassPaid();
    }
    // The number goes back without a range check, so the function has to keep to the states its
    // caller understands.
    int32_t FirstPayState() override {
        if (firstPayState) return firstPayState();
        return next ? next->FirstPayState() : Null::FirstPayState();
    }
    int32_t SevenDaysReceivedCount() override {
        if (sevenDaysReceivedCount) return sevenDaysReceivedCount();
        return next ? next->SevenDaysReceivedCount() : Null::SevenDaysReceivedCount();
    }
    bool SevenDaysOpened() override {
        if (sevenDaysOpened) return sevenDaysOpened();
        return next ? next->SevenDaysOpened() : Null::SevenDaysOpened();
    }
    void MarkSevenDaysOpened() override {
        if (markSevenDaysOpened) return markSevenDaysOpened();
        return next ? next->MarkSevenDaysOpened() : Null::MarkSevenDaysOpened();
    }
    bool HasUnreceiveSevenDaysReward() override {
        if (hasUnreceiveSevenDaysReward) return hasUnreceiveSevenDaysReward();
        return next ? next->HasUnreceiveSevenDaysReward() : Null::HasUnreceiveSevenDaysReward();
    }
    void ShowBuyItem(int32_t storeItemId) override {
        if (showBuyItem) return showBuyItem(storeItemId);
        return next ? next->ShowBuyItem(storeItemId) : Null::ShowBuyItem(storeItemId);
    }
    void ChangeStoreMain(game::IUIView& store, int32_t mainTab) override {
        if (changeStoreMain) return changeStoreMain(store, mainTab);
        return next ? next->ChangeStoreMain(store, mainTab) : Null::ChangeStoreMain(store, mainTab);
    }
    void ChangeStore(game::IUIView& store, int32_t storeId) override {
        if (changeStore) return changeStore(store, storeId);
        return next ? next->ChangeStore(store, storeId) : Null::ChangeStore(store, storeId);
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::ShopPort> next;
};
template <>
struct StandInFor<game::ShopPort> {
    using type = ShopPortStandIn;
};

// With a single override this is the shortest view of the pattern. If enabled returns true, the
// answer is true; if it is empty and next is set, next answers; if both are empty, the null
// implementation does.
class DevConsolePortStandIn final : public game::DevConsolePort::Null {
public:
    using Null = game::DevConsolePort::Null;
    std::function<bool()> enabled;

    bool Enabled() override {
        if (enabled) return enabled();
        return next ? next->Enabled() : Null::Enabled();
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::DevConsolePort> next;
};
template <>
struct StandInFor<game::DevConsolePort> {
    using type = DevConsolePortStandIn;
};

class BattleEntryPortStandIn final : public game::BattleEntryPort::Null {
public:
    using Null = game::BattleEntryPort::Null;
    std::function<void(int32_t)> setBattleType;
    // The list belongs to the caller, so loaders added by the function are seen there. A function
    // that adds nothing leaves the list without those the fallback would have added.
    std::function<void(game::LoaderList&, int32_t)> addGameplayLoaders;
    std::function<void()> clearAtLogout;
    std::function<bool()> quitGameplaySimple;

    void SetBattleType(int32_t battleType) override {
        if (setBattleType) return setBattleType(battleType);
        return next ? next->SetBattleType(battleType) : Null::SetBattleType(battleType);
    }
    void AddGameplayLoaders(game::LoaderList& loaders, int32_t battleType) override {
        if (addGameplayLoaders) return addGameplayLoaders(loaders, battleType);
        return next ? next->AddGameplayLoaders(loaders, battleType) : Null::AddGameplayLoaders(loaders, battleType);
    }
    void ClearAtLogout() override {
        if (clearAtLogout) return clearAtLogout();
        return next ? next->ClearAtLogout() : Null::ClearAtLogout();
    }
    // With quitGameplaySimple set, next is not told to quit, so a returned true is only the report
    // of it.
    bool QuitGameplaySimple() override {
        if (quitGameplaySimple) return quitGameplaySimple();
        return next ? next->QuitGameplaySimple() : Null::QuitGameplaySimple();
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::BattleEntryPort> next;
};
template <>
struct StandInFor<game::BattleEntryPort> {
    using type = BattleEntryPortStandIn;
};

class HomeBasePortStandIn final : public game::HomeBasePort::Null {
public:
    using Null = game::HomeBasePort::Null;
    // Returned by value, so the function may build the string on the spot, and nothing has to
    // outlive the call.
    std::function<std::string()> sceneTemplateAddress;
    std::function<void(game::LoaderList&)> addMapLoader;
    // Has to give a fresh task at each call. A function that moves out one prepared task has none
    // left when OpenScene() is called a second time.
    std::function<engine::Task<void>()> openScene;

    std::string SceneTemplateAddress() override {
        if (sceneTemplateAddress) return sceneTemplateAddress();
        return next ? next->SceneTemplateAddress() : Null::SceneTemplateAddress();
    }
    void AddMapLoader(game::LoaderList& loaders) override {
        if (addMapLoader) return addMapLoader(loaders);
        return next ? next->AddMapLoader(loaders) : Null::AddMapLoader(loaders);
    }
    // The task is passed on, not awaited here. One that stays suspended keeps an awaiting caller
    // waiting, which lets a test look at the state while the scene is still opening.
    engine::Task<void> OpenScene() override {
        if (openScene) return openScene();
        return next ? next->OpenScene() : Null::OpenScene();
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::HomeBasePort> next;
};
template <>
struct StandInFor<game::HomeBasePort> {
    using type = HomeBasePortStandIn;
};

class PaymentPortStandIn final : public game::PaymentPort::Null {
public:
    using Null = game::PaymentPort::Null;
    // Answering false does not block the other methods: OrderPay() and VirtualPay() do not look at
    // this field, so a caller that leaves out the check still reaches them.
    std::function<bool()> payOpen;
    // Two layers: the task says when the order call is over, and the optional inside it says
    // whether there is a string. A function that finishes with std::nullopt has answered; only an
    // empty field passes the call on.
    std::function<engine::Task<std::optional<std::string>>(int32_t)> orderPay;
    std::function<void(const std::string&)> checkOrder;
    std::function<void(int32_t)> virtualPay;

    bool PayOpen() override {
        if (payOpen) return payOpen();
        return next ? next->PayOpen() : Null::PayOpen();
    }
    engine::Task<std::optional<std::string>> OrderPay(int32_t goodsId) override {
        if (orderPay) return orderPay(goodsId);
        return next ? next->OrderPay(goodsId) : Null::OrderPay(goodsId);
    }
    // The string is the one the caller passes, not one remembered from OrderPay(). A test that
    // sets both functions can compare the two to see that the number was carried through.
    void CheckOrder(const std::string& orderNo) override {
        if (checkOrder) return checkOrder(orderNo);
        return next ? next->CheckOrder(orderNo) : Null::CheckOrder(orderNo);
    }
    void VirtualPay(int32_t goodsId) override {
        if (virtualPay) return virtualPay(goodsId);
        return next ? next->VirtualPay(goodsId) : Null::VirtualPay(goodsId);
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::PaymentPort> next;
};
template <>
struct StandInFor<game::PaymentPort> {
    using type = PaymentPortStandIn;
};

class CostConfirmPortStandIn final : public game::CostConfirmPort::Null {
public:
    using Null = game::CostConfirmPort::Null;
    // Takes the dialog by value, so the function owns it and can move it into a variable of the
    // test for use after the call has returned.
    std::function<void(game::CostConfirm)> showCostConfirm;

    void ShowCostConfirm(game::CostConfirm dialog) override {
        // std::move appears once per route, and only one route runs: this return leaves before the
        // line below, and the conditional there evaluates a single arm. Code added after a move
        // must not rely on what dialog still holds.
        if (showCostConfirm) return showCostConfirm(std::move(dialog));
        return next ? next->ShowCostConfirm(std::move(dialog)) : Null::ShowCostConfirm(std::move(dialog));
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::CostConfirmPort> next;
};
template <>
struct StandInFor<game::CostConfirmPort> {
    using type = CostConfirmPortStandIn;
};

class SocialBattleFlowPortStandIn final : public game::SocialBattleFlowPort::Null {
public:
    using Null = game::SocialBattleFlowPort::Null;
    // As with mainQuest, std::nullopt from a set function is the answer itself and does not lead
    // on to next.
    std::function<std::optional<game::AssistPlayerInfo>()> lastAssistPlayer;
    // Asked apart from LastAssistPlayer(): a player given there brings no friend points with it.
    std::function<int32_t()> lastFriendPoint;
    // Worth recording the value and not just the call, since a call with false would otherwise
    // pass for one with true.
    std::function<void(bool)> setAddFriendAskEnd;

    std::optional<game::AssistPlayerInfo> LastAssistPlayer() override {
        if (lastAssistPlayer) return lastAssistPlayer();
        return next ? next->LastAssistPlayer() : Null::LastAssistPlayer();
    }
    int32_t LastFriendPoint() override {
        if (lastFriendPoint) return lastFriendPoint();
        return next ? next->LastFriendPoint() : Null::LastFriendPoint();
    }
    void SetAddFriendAskEnd(bool end) override {
        if (setAddFriendAskEnd) return setAddFriendAskEnd(end);
        return next ? next->SetAddFriendAskEnd(end) : Null::SetAddFriendAskEnd(end);
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::SocialBattleFlowPort> next;
};
template <>
struct StandInFor<game::SocialBattleFlowPort> {
    using type = SocialBattleFlowPortStandIn;
};

class CampaignShopPortStandIn final : public game::CampaignShopPort::Null {
public:
    using Null = game::CampaignShopPort::Null;
    std::function<bool()> isMonthCardOpen;
    // The function receives the callback and decides its fate: run it at once, keep it for later,
    // or drop it. With this set, okFunc does not run unless the function runs it.
    std::function<void(std::function<void()>)> showAddEnergy;

    bool IsMonthCardOpen() override {
        if (isMonthCardOpen) return isMonthCardOpen();
        return next ? next->IsMonthCardOpen() : Null::IsMonthCardOpen();
    }
    void ShowAddEnergy(std::function<void()> okFunc) override {
        // After the move okFunc is left in an unspecified state, so it must not be called or
        // tested further on. Moving also hands over its captures without copying them.
        if (showAddEnergy) return showAddEnergy(std::move(okFunc));
        return next ? next->ShowAddEnergy(std::move(okFunc)) : Null::ShowAddEnergy(std::move(okFunc));
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::CampaignShopPort> next;
};
template <>
struct StandInFor<game::CampaignShopPort> {
    using type = CampaignShopPortStandIn;
};

class CampaignItemPortStandIn final : public game::CampaignItemPort::Null {
public:
    using Null = game::CampaignItemPort::Null;
    // Controls both when the use is over, through the task, and what it changes: with this set,
    // the call itself takes no item from anywhere unless the function does.
    std::function<engine::Task<void>(int32_t, int32_t)> useItem;

    engine::Task<void> UseItem(int32_t itemId, int32_t num) override {
        if (useItem) return useItem(itemId, num);
        return next ? next->UseItem(itemId, num) : Null::UseItem(itemId, num);
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::CampaignItemPort> next;
};
template <>
struct StandInFor<game::CampaignItemPort> {
    using type = CampaignItemPortStandIn;
};

class GuideBattlePortStandIn final : public game::GuideBattlePort::Null {
public:
    using Null = game::GuideBattlePort::Null;
    // The string and the vector are references to the caller's data. A test that compares steps
    // after the run stores copies of both.
    std::function<void(int32_t, const std::string&, const std::vector<int32_t>&)> guideStep;
    std::function<bool()> inGuideBattle;
    // Belongs to another port than QuitGameplaySimple() of BattleEntryPortStandIn; a function on
    // one does not see calls to the other.
    std::function<void()> quitGameplay;
    // Nothing here ties the result to the input: for three cells the function may return three
    // rectangles, fewer or none, and the caller gets exactly that list. An empty vector counts as
    // an answer.
    std::function<std::vector<game::UIRect>(const std::vector<std::pair<int32_t, int32_t>>&, const engine::Transform&)> beadHoles;
    std::function<void()> resetPlaySpeed;

    void GuideStep(int32_t type, const std::string& opData, const std::vector<int32_t>& param) override {
        if (guideStep) return guideStep(type, opData, param);
        return next ? next->GuideStep(type, opData, param) : Null::GuideStep(type, opData, param);
    }
    bool InGuideBattle() override {
        if (inGuideBattle) return inGuideBattle();
        return next ? next->InGuideBattle() : Null::InGuideBattle();
    }
    void QuitGameplay() override {
        if (quitGameplay) return quitGameplay();
        return next ? next->QuitGameplay() : Null::QuitGameplay();
    }
    std::vector<game::UIRect> BeadHoles(const std::vector<std::pair<int32_t, int32_t>>& cells, const engine::Transform& maskRoot) override {
        if (beadHoles) return beadHoles(cells, maskRoot);
        return next ? next->BeadHoles(cells, maskRoot) : Null::BeadHoles(cells, maskRoot);
    }
    void ResetPlaySpeed() override {
        if (resetPlaySpeed) return resetPlaySpeed();
        return next ? next->ResetPlaySpeed() : Null::ResetPlaySpeed();
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::GuideBattlePort> next;
};
template <>
struct StandInFor<game::GuideBattlePort> {
    using type = GuideBattlePortStandIn;
};

class GuideExplorePortStandIn final : public game::GuideExplorePort::Null {
public:
    using Null = game::GuideExplorePort::Null;
    // Has to cope with ids the test did not plan for. A lookup that throws on an unknown id sends
    // the exception through QuestState() into the calling code, so a default value is the calmer
    // choice.
    std::function<int32_t(int32_t)> questState;
    std::function<int32_t()> formLessonId;
    std::function<int32_t()> trialStageId;
    // Does not follow from formLessonId or trialStageId; a test that gives a stage and wants its
    // mission running sets this as well.
    std::function<bool()> missionStarted;

    int32_t QuestState(int32_t questId) override {
        if (questState) return questState(questId);
        return next ? next->QuestState(questId) : Null::QuestState(questId);
    }
    int32_t FormLessonId() override {
        if (formLessonId) return formLessonId();
        return next ? next->FormLessonId() : Null::FormLessonId();
    }
    int32_t TrialStageId() override {
        if (trialStageId) return trialStageId();
        return next ? next->TrialStageId() : Null::TrialStageId();
    }
    bool MissionStarted() override {
        if (missionStarted) return missionStarted();
        return next ? next->MissionStarted() : Null::MissionStarted();
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::GuideExplorePort> next;
};
template <>
struct StandInFor<game::GuideExplorePort> {
    using type = GuideExplorePortStandIn;
};

class ExploreCampaignPortStandIn final : public game::ExploreCampaignPort::Null {
public:
    using Null = game::ExploreCampaignPort::Null;
    std::function<int32_t()> currentEnergy;
    // With this set, the function alone decides whether the work starts. It also has to compare
    // need with the energy itself, because currentEnergy is not consulted on this route.
    std::function<void(int32_t, std::function<void()>)> energyDo;
    // A different question from currentChallengeStage, though the signatures are the same; setting
    // one leaves the other on the fallback.
    std::function<int32_t()> challengeStageId;
    std::function<int32_t()> currentChallengeStage;
    std::function<int32_t()> challengeProgressLastReward;
    // Receiving does not advance ChallengeProgressLastReward(). To show the reward as taken, this
    // function changes a captured value that challengeProgressLastReward returns.
    std::function<void()> receiveChallengeReward;
    std::function<engine::Task<void>()> loadChallengeStageRank;
    std::function<std::vector<game::Proto::ChallengeStageRankingItemData>()> challengeTopRanking;

    int32_t CurrentEnergy() override {
        if (currentEnergy) return currentEnergy();
        return next ? next->CurrentEnergy() : Null::CurrentEnergy();
    }
    void EnergyDo(int32_t need, std::function<void()> start) override {
        if (energyDo) return energyDo(need, std::move(start));
        // The two arms see different energy. Say need is 5, energyDo and next are empty, and
        // currentEnergy returns 3: a CurrentEnergy() call inside the null body is virtual and gets
        // 3. With next set, that implementation asks its own energy and the 3 plays no part.
        return next ? next->EnergyDo(need, std::move(start)) : Null::EnergyDo(need, std::move(start));
    }
    int32_t ChallengeStageId() override {
        if (challengeStageId) return challengeStageId();
        return next ? next->ChallengeStageId() : Null::ChallengeStageId();
    }
    int32_t CurrentChallengeStage() override {
        if (currentChallengeStage) return currentChallengeStage();
        return next ? next->CurrentChallengeStage() : Null::CurrentChallengeStage();
    }
    int32_t ChallengeProgressLastReward() override {
        if (challengeProgressLastReward) return challengeProgressLastReward();
        return next ? next->ChallengeProgressLastReward() : Null::ChallengeProgressLastReward();
    }
    void ReceiveChallengeReward() override {
        if (receiveChallengeReward) return receiveChallengeReward();
        return next ? next->ReceiveChallengeReward() : Null::ReceiveChallengeReward();
    }
    engine::Task<void> LoadChallengeStageRank() override {
        if (loadChallengeStageRank) return loadChallengeStageRank();
        return next ? next->LoadChallengeStageRank() : Null::LoadChallengeStageRank();
    }
    // The caller gets a list of its own, so entries the test adds to its data later show up at the
    // next call, not in the list already returned.
    std::vector<game::Proto::ChallengeStageRankingItemData> ChallengeTopRanking() override {
        if (challengeTopRanking) return challengeTopRanking();
        return next ? next->ChallengeTopRanking() : Null::ChallengeTopRanking();
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::ExploreCampaignPort> next;
};
template <>
struct StandInFor<game::ExploreCampaignPort> {
    using type = ExploreCampaignPortStandIn;
};

class ExploreBattlePortStandIn final : public game::ExploreBattlePort::Null {
public:
    using Null = game::ExploreBattlePort::Null;
    // No order between preparing and starting is enforced here. A test that cares appends a mark
    // to one shared list from this function and from the start function, then compares the list.
    std::function<void(int32_t, int32_t)> prepareGameplay;
    std::function<void()> startDungeonStage;
    std::function<void()> quickPassTrial;
    // The lesson is named by the argument, while the starts without parameters tell the function
    // only that they were called.
    std::function<void(int32_t)> startFormLesson;
    std::function<void()> startComboChallenge;
    std::function<void()> startChallengeStage;
    // A text made from both numbers, such as "3:10" for cond 3 and param 10, shows which pair the
    // caller asked for and whether they were swapped.
    std::function<std::string(int32_t, int32_t)> battleCondText;

    void PrepareGameplay(int32_t gameplayType, int32_t param) override {
        if (prepareGameplay) return prepareGameplay(gameplayType, param);
        return next ? next->PrepareGameplay(gameplayType, param) : Null::PrepareGameplay(gameplayType, param);
    }
    void StartDungeonStage() override {
        if (startDungeonStage) return startDungeonStage();
        return next ? next->StartDungeonStage() : Null::StartDungeonStage();
    }
    void QuickPassTrial() override {
        if (quickPassTrial) return quickPassTrial();
        return next ? next->QuickPassTrial() : Null::QuickPassTrial();
    }
    void StartFormLesson(int32_t lessonId) override {
        if (startFormLesson) return startFormLesson(lessonId);
        return next ? next->StartFormLesson(lessonId) : Null::StartFormLesson(lessonId);
    }
    void StartComboChallenge() override {
        if (startComboChallenge) return startComboChallenge();
        return next ? next->StartComboChallenge() : Null::StartComboChallenge();
    }
    void StartChallengeStage() override {
        if (startChallengeStage) return startChallengeStage();
        return next ? next->StartChallengeStage() : Null::StartChallengeStage();
    }
    std::string BattleCondText(int32_t cond, int32_t param) override {
        if (battleCondText) return battleCondText(cond, param);
        return next ? next->BattleCondText(cond, param) : Null::BattleCondText(cond, param);
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::ExploreBattlePort> next;
};
template <>
struct StandInFor<game::ExploreBattlePort> {
    using type = ExploreBattlePortStandIn;
};

class ExploreHeroPortStandIn final : public game::ExploreHeroPort::Null {
public:
    using Null = game::ExploreHeroPort::Null;
    // Only the number is replaced; no equipment comes into being, so code that also lists the
    // items finds as many as before.
    std::function<int32_t()> equipCount;
    std::function<void(int32_t)> selectHero;

    int32_t EquipCount() override {
        if (equipCount) return equipCount();
        return next ? next->EquipCount() : Null::EquipCount();
    }
    void SelectHero(int32_t heroId) override {
        if (selectHero) return selectHero(heroId);
        return next ? next->SelectHero(heroId) : Null::SelectHero(heroId);
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::ExploreHeroPort> next;
};
template <>
struct StandInFor<game::ExploreHeroPort> {
    using type = ExploreHeroPortStandIn;
};

class ExploreAchievementPortStandIn final : public game::ExploreAchievementPort::Null {
public:
    using Null = game::ExploreAchievementPort::Null;
    // Making the value depend on the id exposes a mix-up: with achievementId * 10 the caller gets
    // 50 for id 5 and 60 for id 6, where a constant would hide the wrong id.
    std::function<int32_t(int32_t)> achievementValue;

    int32_t AchievementValue(int32_t achievementId) override {
        if (achievementValue) return achievementValue(achievementId);
        return next ? next->AchievementValue(achievementId) : Null::AchievementValue(achievementId);
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::ExploreAchievementPort> next;
};
template <>
struct StandInFor<game::ExploreAchievementPort> {
    using type = ExploreAchievementPortStandIn;
};

class ExploreRankingPortStandIn final : public game::ExploreRankingPort::Null {
public:
    using Null = game::ExploreRankingPort::Null;
    // With this set no ranking is opened by the call, so the recorded type is the whole evidence
    // of it.
    std::function<void(int32_t)> openRankUI;

    void OpenRankUI(int32_t type) override {
        if (openRankUI) return openRankUI(type);
        return next ? next->OpenRankUI(type) : Null::OpenRankUI(type);
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::ExploreRankingPort> next;
};
template <>
struct StandInFor<game::ExploreRankingPort> {
    using type = ExploreRankingPortStandIn;
};

class HeroTeamPortStandIn final : public game::HeroTeamPort::Null {
public:
    using Null = game::HeroTeamPort::Null;
    // There is no argument to record, so a counter is the natural check: 1 shows that the call
    // came and that it did not come twice.
    std::function<void()> openTeamSetting;

    void OpenTeamSetting() override {
        if (openTeamSetting) return openTeamSetting();
        return next ? next->OpenTeamSetting() : Null::OpenTeamSetting();
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::HeroTeamPort> next;
};
template <>
struct StandInFor<game::HeroTeamPort> {
    using type = HeroTeamPortStandIn;
};

class HomeBaseHeroPortStandIn final : public game::HomeBaseHeroPort::Null {
public:
    using Null = game::HomeBaseHeroPort::Null;
    // Order and repeats reach the caller as returned. With {3, 1, 1} a test can see whether the
    // caller sorts the ids or drops the second 1.
    std::function<std::vector<int32_t>()> ownedHeroIds;

    std::vector<int32_t> OwnedHeroIds() override {
        if (ownedHeroIds) return ownedHeroIds();
        return next ? next->OwnedHeroIds() : Null::OwnedHeroIds();
    }

    // The implementation this one replaced; null: the null implementation.
    std::shared_ptr<game::HomeBaseHeroPort> next;
};
template <>
struct StandInFor<game::HomeBaseHeroPort> {
    using type = HomeBaseHeroPortStandIn;
};

// The stand-in of `Port`, registered over the current implementation on first use.
template <class Port>
typename StandInFor<Port>::type& StandIn() {
    using S = typename StandInFor<Port>::type;
    if (auto* current = dynamic_cast<S*>(Port::Instance())) return *current;
    // Starts with its functions empty, so until the test sets one, the overrides pass their calls
    // on.
    auto standIn = std::make_shared<S>();
    standIn->next = Port::Shared();
    // The local pointer ends with this function, so the registration is what keeps the object
    // alive.
    Port::Register(standIn);
    return *standIn;
}

}  // namespace testsupport
