/*
 * Assembles the program from named tables that pair each scene component, service, data manager,
 * push handler, day-change handler and window with the function that registers it. RegisterAll
 * walks the tables in a fixed order, then wires the features to each other and reports on the
 * seams. Plain entries use small templates; an entry that also brings a port or badge nodes has
 * its own function, so that these come and go together. RegisterAllExcept skips entries by name
 * through the shared list leftOutEntries, which holds names only while that call runs.
 */
#include "game/boot/GameRegister.h"

#include <algorithm>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/StandInArtMaker.h"

#include "game/battleflow/BattleFlowRegister.h"
#include "game/campaign/CampaignRegister.h"
#include "game/campaign/CommonMap.h"
#include "game/campaign/CommissionDataManager.h"
#include "game/campaign/CommissionHandler.h"
#include "game/campaign/UICommission.h"
#include "game/campaign/UIGuide.h"
#include "game/campaign/UIName.h"
#include "game/campaign/UIRecall.h"
#include "game/campaign/GuideHandler.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageHandler.h"
#include "game/core/DataMgrManager.h"
#include "game/core/DayChangeLogic.h"
#include "game/boot/FeaturePorts.h"
#include "game/core/Game.h"
#include "game/explore/ExploreMap.h"
#include "game/battle/BattleAssets.h"
#include "game/battle/Gameplay.h"
#include "game/battle/GameplayHandler.h"
#include "game/config/DataTableManager.h"
#include "game/config/TableSource.h"
#include "game/boot/GameInitSteps.h"
#include "game/boot/SeamAudit.h"
#include "game/session/AccountLogic.h"
#include "game/session/AccountHandler.h"
#include "game/devconsole/DebugDataManager.h"
#include "game/devconsole/DevConsoleRegister.h"
#include "game/devconsole/UIFontPreview.h"
#include "game/explore/ChallengeLogic.h"
#include "game/explore/DungeonDataManager.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/DungeonRedDotNode.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/explore/MissionDataManager.h"
#include "game/explore/MissionLogic.h"
#include "game/explore/QuestDataManager.h"
#include "game/explore/QuestLogic.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrainRedDotNode.h"
#include "game/explore/TrialLogic.h"
#include "game/explore/UIChallenge.h"
#include "game/explore/UIChallengeMap.h"
#include "game/explore/UIDungeon.h"
#include "game/explore/UIDungeonEnter.h"
#include "game/explore/UIDungeonMap.h"
#include "game/explore/UIDungeonStage.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UIComboChallenge.h"
#include "game/explore/UIFormLesson.h"
#include "game/explore/UIMainQuest.h"
#include "game/explore/UIMission.h"
#include "game/explore/UIMissionStart.h"
#include "game/explore/UIQuestList.h"
#include "game/explore/UITrain.h"
#include "game/explore/UITrainCombat.h"
#include "game/explore/UITrainMap.h"
#include "game/explore/UITrial.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipHandler.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroFeature.h"
#include "game/hero/HeroHandler.h"
#include "game/hero/UIBag.h"
#include "game/hero/UIEquipEnhance.h"
#include "game/hero/UIEquipEquip.h"
#include "game/hero/UIEquipInfo.h"
#include "game/hero/UIEquipSelect.h"
#include "game/hero/UIHeroBiography.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UIHeroList.h"
#include "game/hero/UIHeroRankUp.h"
#include "game/hero/UIItemInfo.h"
#include "game/hero/UINewHero.h"
#include "game/hero/UITemple.h"
#include "game/hero/UIUseItemSelect.h"
#include "game/homebase/BuildingRootRedDotNode.h"
#include "game/homebase/UIBuildingAppearance.h"
#include "game/homebase/UIBuildingLevelUp.h"
#include "game/homebase/UIBuyWonderlandShopItem.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/UIWonderlandShop.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/WonderlandHandler.h"
#include "game/homebase/WonderlandLoader.h"
#include "game/net/NetManager.h"
#include "game/net/NetServiceImpl.h"
#include "game/session/CostConfirmPort.h"
#include "game/session/HomeBasePort.h"
#include "game/net/SystemHandler.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/CurrencyHandler.h"
#include "game/player/ItemDataManager.h"
#include "game/player/ItemHandler.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PlayerHandler.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/player/RewardHandler.h"
#include "game/playerui/RewardUiPortImpl.h"
#include "game/playerui/UICostConfirm.h"
#include "game/playerui/UILevelUp.h"
#include "game/playerui/UIReward.h"
#include "game/social/ChatLogic.h"
#include "game/social/FriendDataManager.h"
#include "game/social/FriendHandler.h"
#include "game/social/MailDataManager.h"
#include "game/social/PlayStyleDataManager.h"
#include "game/social/RankingLogic.h"
#include "game/social/SettingDataManager.h"
#include "game/social/SocialRegister.h"
#include "game/social/UIFriend.h"
#include "game/social/UIMail.h"
#include "game/social/UIPersonalSetting.h"
#include "game/social/UIPlayerInfo.h"
#include "game/social/UIPlayerSetting.h"
#include "game/social/UIRanking.h"
#include "game/shop/AchievementDataManager.h"
#include "game/shop/AchievementHandler.h"
#include "game/shop/ActivityDataManager.h"
#include "game/shop/BattlePassDataManager.h"
#include "game/shop/BattlePassHandler.h"
#include "game/shop/DrawDataManager.h"
#include "game/shop/PayDataManager.h"
#include "game/shop/PayHandler.h"
#include "game/shop/ShopFeatures.h"
#include "game/shop/StoreDataManager.h"
#include "game/shop/StoreHandler.h"
#include "game/shop/UIAddEnergy.h"
#include "game/shop/UIBattlePass.h"
#include "game/shop/UIBuyDrawItem.h"
#include "game/shop/UIBuyItem.h"
#include "game/shop/UIBuyPack.h"
#include "game/shop/UIDraw.h"
#include "game/shop/UIDrawLog.h"
#include "game/shop/UIFirstPay.h"
#include "game/shop/UIStore.h"
#include "game/shop/UISevenDays.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/GameplayFlow.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/ui/KeywordServiceImpl.h"
#include "game/ui/MessageServiceImpl.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIAgePolicy.h"
#include "game/ui/UIAnimate.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/ExploreModesPort.h"
#include "game/ui/QuestLinePort.h"
#include "game/ui/UIFloatMessage.h"
#include "game/ui/UIInfo.h"
#include "game/ui/UILoading.h"
#include "game/ui/UILogin.h"
#include "game/ui/UILongText.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIMessage.h"
#include "game/ui/UIPorts.h"
#include "game/ui/UIProtocol.h"
#include "game/ui/UIProtocolConfirm.h"
#include "game/ui/UIReconnect.h"
#include "game/ui/UIVersionUpdate.h"
#include "game/ui/UIWidgets.h"
#include "game/ui/UIWindowRegistry.h"

namespace game {

namespace {

// How the entries of each list are registered, once their classes are built.
template <class T>
[[maybe_unused]] void RegisterGameComponent(std::string prefabPath) {
    // Records only the type and its address; unlike RegisterMapComponent, it adds nothing to the
    // template reader's registry.
    Game::Instance().Register<T>(std::move(prefabPath));
}
// The battle scene also brings its components for its template files, and the templates
// the battle-character table names.
// A scene component without behaviour: its type for the template reader and its address.
template <class T>
void RegisterMapComponent(std::string name, std::string prefabPath) {
    // Two registries are needed: this one gives the template reader the type behind a name, the
    // next line gives Game the address of the prefab. Without the first, the reader would have no
    // type for that name in the file.
    engine::ComponentRegistry::Global().Register<T>(name);
    Game::Instance().Register<T>(std::move(prefabPath));
}
// The literal is the name handed to the template reader. It equals the entry's name in
// kGameComponents, but that one serves for leaving the entry out, so changing one does not change
// the other.
void RegisterExploreMap(std::string prefabPath) { RegisterMapComponent<ExploreMap>("ExploreMap", std::move(prefabPath)); }
void RegisterCommonMap(std::string prefabPath) { RegisterMapComponent<CommonMap>("CommonMap", std::move(prefabPath)); }
// The templates hang on this entry, so a composition that leaves Gameplay out goes without them
// too.
void RegisterGameplay(std::string prefabPath) {
    Game::Instance().Register<Gameplay>(std::move(prefabPath));
    BattleAssets::RegisterTemplates();
}
// The home-base scene as the join and the main screen reach it.
class HomeBase : public HomeBasePort {
public:
    // The address is read back from Game and not repeated here, so the path in kGameComponents is
    // the only place to change it. That also means the Wonderland registration has to come before
    // this call.
    std::string SceneTemplateAddress() override { return Game::Instance().GetPrefabPath<Wonderland>(); }
    // The join's last loading step reads the map file.
    void AddMapLoader(LoaderList& loaders) override { loaders.push_back(std::make_shared<WonderlandLoader>()); }
    // The task goes back to the caller, who can wait until the scene is open.
    engine::Task<void> OpenScene() override { return Game::Instance().Open<Wonderland>(); }
};
// The home base: its scene components for the template reader, the scene's address, the
// main screen's way into it and its badge branch.
void RegisterWonderland(std::string prefabPath) {
    // Components come first, so that the template reader knows the types before anything can open
    // the scene. The port follows the address because HomeBase answers from it.
    RegisterHomebaseComponents();
    Game::Instance().Register<Wonderland>(std::move(prefabPath));
    HomeBasePort::Register(std::make_shared<HomeBase>());
    RedDotRoot::Instance().RegisterNode("Wonderland", [] { return std::make_unique<BuildingRootRedDotNode>(); });
}
template <class T>
[[maybe_unused]] void RegisterDataManager() {
    // T needs a static Instance() and a Register() member. The tables hold plain function pointers
    // that take no arguments, so each manager needs a function of its own, and this template
    // supplies it.
    T::Instance().Register();
}
template <class T>
[[maybe_unused]] void RegisterHandler() {
    // Only the type is handed over; no handler object is made here.
    NetManager::Instance().RegisterHandler<T>();
}
template <class Service, class Impl>
[[maybe_unused]] void RegisterService() {
    // Callers know the Service type alone, and Impl is named only in the kServices entry, so
    // another implementation is a change of that one line. The shared pointer passes ownership on.
    Service::Register(std::make_shared<Impl>());
}
template <class T>
[[maybe_unused]] void RegisterDayChangeHandler() {
    // Passes a bare pointer to the singleton, so ownership stays with T and the object has to
    // outlive its use by the day-change logic. T also has to convert to the handler type that
    // logic accepts.
    DayChangeLogic::Instance().RegisterDayChangeHandler(&T::Instance());
}
template <class T>
[[maybe_unused]] void RegisterWindow() {
    // The registry receives the type alone. The name in the kWindows entry is not passed on and
    // serves only for leaving the window out, so nothing here checks that it matches the class.
    UIWindowRegistry::Instance().Register<T>();
}
// The in-battle window comes with the battle flow's port to the battle scene.
void RegisterBattleWindow() {
    // Window and port share one entry, so leaving UIBattle out drops the battle flow's
    // registrations as well and no port is left behind without its window.
    RegisterWindow<UIBattle>();
    GameplayFlow::RegisterAll();
}
// The reward window comes with the reward queue's port to the windows.
void RegisterRewardWindow() {
    // Leaving UIReward out likewise drops the reward queue's port together with the window.
    RegisterWindow<UIReward>();
    RewardUiPortImpl::RegisterPort();
}

// The cost confirmation dialog, for the session's common logic below the window layer.
class CostConfirmWindow : public CostConfirmPort {
public:
    // Translates the session layer's plain dialog value into the window's parameter type, so that
    // layer needs no window header. The dialog comes by value, which lets its texts, callbacks and
    // costs be moved and not copied. A field added to CostConfirm has to be carried over here too,
    // or the window never receives it.
    void ShowCostConfirm(CostConfirm dialog) override {
        auto param = std::make_shared<UICostConfirmParam>();
        param->title = std::move(dialog.title);
        param->text = std::move(dialog.text);
        param->okFunc = std::move(dialog.okFunc);
        param->cancelFunc = std::move(dialog.cancelFunc);
        param->costList = std::move(dialog.costList);
        // The result of opening is not looked at; the player's choice can come back only through
        // okFunc and cancelFunc.
        UIManager::Instance().OpenUI<UICostConfirm>(std::move(param));
    }
};
// The window goes first, so that once the port can be found, the dialog it opens is already known
// to the registry.
void RegisterCostConfirmWindow() {
    RegisterWindow<UICostConfirm>();
    CostConfirmPort::Register(std::make_shared<CostConfirmWindow>());
}

// The feature gates, which answer every screen below the explore modes, and the dungeon
// selection the jumps write.
class ExploreModes : public ExploreModesPort {
public:
    bool IsUnlock(int32_t funcId) override { return FunctionalityLogic::Instance().IsUnlock(funcId); }
    // The subtype is written after SelectDungeon, so the value given by the caller stands whatever
    // the selection does to that field. Swapping the two lines would lose that guarantee.
    void SetDungeon(int32_t type, int32_t subType) override {
        auto& logic = DungeonLogic::Instance();
        logic.SelectDungeon(type);
        logic.dungeonSubType = subType;
    }
};

// The dungeon record with its badges and the selection the jumps write; the feature gates and
// the challenge badge come with it (the challenge has no data manager of its own).
void RegisterDungeonDataManager() {
    // Leaving DungeonDataManager out takes more than the dungeon record away: the feature gates
    // behind ExploreModesPort and the challenge badge go with it.
    RegisterDataManager<DungeonDataManager>();
    ExploreModesPort::Register(std::make_shared<ExploreModes>());
    RedDotRoot::Instance().RegisterNode("Challenge", [] { return std::make_unique<ChallengeRedDotNode>(); });
    RedDotRoot::Instance().RegisterNode("Explore/Dungeon", [] { return std::make_unique<DungeonRootRedDotNode>(); });
}

// What the main screen and the campaign map ask of the quest line.
class QuestLine : public QuestLinePort {
public:
    // Reduces the quest to its id and state, so the screens below the explore modes need no Quest
    // type. Without a main quest the answer is nullopt. The values are copies, so a caller has to
    // ask again after the quest has moved on.
    std::optional<MainQuestInfo> MainQuest() override {
        const Quest* quest = QuestDataManager::Instance().GetMainQuest();
        if (!quest) return std::nullopt;
        return MainQuestInfo{quest->questId, quest->state};
    }
    void QuestGoTo() override { QuestLogic::Instance().QuestGoTo(); }
    // The port's method returns nothing, so the completion runs detached and its outcome does not
    // reach the caller.
    void CompleteQuest(int32_t questId) override { QuestLogic::Instance().CompleteQuest(questId).Forget(); }
    void CheckShowQuestComplete() override { QuestLogic::Instance().CheckShowQuestComplete(); }
};

// The quest line, with what the main screen asks of it.
void RegisterQuestDataManager() {
    // The port answers from this same manager, so the two form one entry and can only be left out
    // together.
    RegisterDataManager<QuestDataManager>();
    QuestLinePort::Register(std::make_shared<QuestLine>());
}

// The training data with the trial counters, and the training and trial badges over them.
void RegisterTrainDataManager() {
    // The manager goes in before the badges that read it. Each badge is passed as a factory, which
    // leaves the moment of its creation to RedDotRoot; with this order the data is registered even
    // if that moment is at once.
    RegisterDataManager<TrainDataManager>();
    auto& badges = RedDotRoot::Instance();
    // The path string is the only link between a node and whoever looks it up, so a renamed path
    // has to be changed on both sides.
    badges.RegisterNode("Explore/Trial/ProgressReward", [] { return std::make_unique<TrialProgressRewardRedDotNode>(); });
    badges.RegisterNode("Explore/Trial/QuickPass", [] { return std::make_unique<TrialQuickPassRedDotNode>(); });
    badges.RegisterNode("Explore/Train/FormLesson", [] { return std::make_unique<FormLessonRedDotNode>(); });
    badges.RegisterNode("Explore/Train/ComboChallenge", [] { return std::make_unique<ComboChallengeRootRedDotNode>(); });
    badges.RegisterNode("Explore/Train/TrainCombat", [] { return std::make_unique<TrainCombatRedDotNode>(); });
}

// The mission slots with their completion badge.
void RegisterMissionDataManager() {
    // This name also stands in kDayChangeHandlers, so leaving it out removes the mission slots,
    // their badge and their day change together.
    RegisterDataManager<MissionDataManager>();
    RedDotRoot::Instance().RegisterNode("Explore/Mission/MissionComplete",
                                        [] { return std::make_unique<MissionCompleteRedDotNode>(); });
}

// These entries carry a prefab path that their functions take as an argument. They therefore have
// an entry type of their own and are walked by their own loop in RegisterAllGameComponents, not by
// RunList.
constexpr GameRegister::ComponentEntry kGameComponents[] = {
    {"ExploreMap", "Assets/Prefabs/Map/ExploreMap.prefab", &RegisterExploreMap},
    {"CommonMap", "Assets/Prefabs/Map/CommonMap.prefab", &RegisterCommonMap},
    {"Gameplay", "Assets/Prefabs/Gameplay/Board/Gameplay.prefab", &RegisterGameplay},
    {"Wonderland", "Assets/Prefabs/Wonderland/Wonderland.prefab", &RegisterWonderland},
};

// Each registers a new implementation as the service's instance.
constexpr GameRegister::Entry kServices[] = {
    {"MessageService", &RegisterService<MessageService, MessageServiceImpl>},
    {"NetService", &RegisterService<NetService, NetServiceImpl>},
    {"KeywordService", &RegisterService<KeywordService, KeywordServiceImpl>},
};

// RunList goes from top to bottom, so the order here is the order of registration. Quest,
// training, dungeon and mission data point to their own functions because ports or badges come
// with them; a manager that gains such an extra should get a function too, so that leaving it out
// stays complete. The names are typed by hand and are what RegisterAllExcept compares.
constexpr GameRegister::Entry kDataManagers[] = {
    {"PlayerDataManager", &RegisterDataManager<PlayerDataManager>},
    {"HeroDataManager", &RegisterDataManager<HeroDataManager>},
    {"DebugDataManager", &RegisterDataManager<DebugDataManager>},
    {"ItemDataManager", &RegisterDataManager<ItemDataManager>},
    {"StageDataManager", &RegisterDataManager<StageDataManager>},
    {"CurrencyDataManager", &RegisterDataManager<CurrencyDataManager>},
    {"QuestDataManager", &RegisterQuestDataManager},
    {"TrainDataManager", &RegisterTrainDataManager},
    {"SettingDataManager", &RegisterDataManager<SettingDataManager>},
    {"AchievementDataManager", &RegisterDataManager<AchievementDataManager>},
    {"GuideDataManager", &CampaignRegister::RegisterGuideData},
    {"DungeonDataManager", &RegisterDungeonDataManager},
    {"WonderlandDataManager", &RegisterDataManager<WonderlandDataManager>},
    {"FriendDataManager", &RegisterDataManager<FriendDataManager>},
    {"MissionDataManager", &RegisterMissionDataManager},
    {"EquipDataManager", &RegisterDataManager<EquipDataManager>},
    {"StoreDataManager", &RegisterDataManager<StoreDataManager>},
    {"RankingDataManager", &RegisterDataManager<RankingDataManager>},
    {"MailDataManager", &RegisterDataManager<MailDataManager>},
    {"PayDataManager", &RegisterDataManager<PayDataManager>},
    {"DrawDataManager", &RegisterDataManager<DrawDataManager>},
    {"CommissionDataManager", &CampaignRegister::RegisterCommissionData},
    {"BattlePassDataManager", &RegisterDataManager<BattlePassDataManager>},
    {"ActivityDataManager", &RegisterDataManager<ActivityDataManager>},
    {"PlayStyleDataManager", &RegisterDataManager<PlayStyleDataManager>},
};

// Each hands its class to the network manager's push dispatch.
constexpr GameRegister::Entry kHandlers[] = {
    {"AccountHandler", &RegisterHandler<AccountHandler>},
    {"HeroHandler", &RegisterHandler<HeroHandler>},
    {"PlayerHandler", &RegisterHandler<PlayerHandler>},
    {"ItemHandler", &RegisterHandler<ItemHandler>},
    {"CurrencyHandler", &RegisterHandler<CurrencyHandler>},
    {"QuestHandler", &RegisterHandler<QuestHandler>},
    {"RewardHandler", &RegisterHandler<RewardHandler>},
    {"ChatHandler", &RegisterHandler<ChatHandler>},
    {"AchievementHandler", &RegisterHandler<AchievementHandler>},
    {"GuideHandler", &RegisterHandler<GuideHandler>},
    {"FriendHandler", &RegisterHandler<FriendHandler>},
    {"MissionHandler", &RegisterHandler<MissionHandler>},
    {"EquipHandler", &RegisterHandler<EquipHandler>},
    {"GameplayHandler", &RegisterHandler<GameplayHandler>},
    {"StageHandler", &RegisterHandler<StageHandler>},
    {"MailHandler", &RegisterHandler<MailHandler>},
    {"PayHandler", &RegisterHandler<PayHandler>},
    {"SystemHandler", &RegisterHandler<SystemHandler>},
    {"CommissionHandler", &RegisterHandler<CommissionHandler>},
    {"BattlePassHandler", &RegisterHandler<BattlePassHandler>},
    {"StoreHandler", &RegisterHandler<StoreHandler>},
    {"WonderlandHandler", &RegisterHandler<WonderlandHandler>},
};

// Every name here also appears in kDataManagers and refers to the same singleton. Since LeftOut
// compares names alone, leaving out StoreDataManager, for example, removes it from both lists, and
// no day change reaches a manager that was never registered.
constexpr GameRegister::Entry kDayChangeHandlers[] = {
    {"MissionDataManager", &RegisterDayChangeHandler<MissionDataManager>},
    {"BattlePassDataManager", &RegisterDayChangeHandler<BattlePassDataManager>},
    {"ActivityDataManager", &RegisterDayChangeHandler<ActivityDataManager>},
    {"StoreDataManager", &RegisterDayChangeHandler<StoreDataManager>},
    {"CommissionDataManager", &RegisterDayChangeHandler<CommissionDataManager>},
    {"DrawDataManager", &RegisterDayChangeHandler<DrawDataManager>},
    {"DungeonDataManager", &RegisterDayChangeHandler<DungeonDataManager>},
    {"FriendDataManager", &RegisterDayChangeHandler<FriendDataManager>},
    {"WonderlandDataManager", &RegisterDayChangeHandler<WonderlandDataManager>},
    // The day's energy purchases and trial quick passes.
    {"StageDataManager", &RegisterDayChangeHandler<StageDataManager>},
    {"TrainDataManager", &RegisterDayChangeHandler<TrainDataManager>},
};

// Every window class of the build; each subsystem adds its own.
constexpr GameRegister::Entry kWindows[] = {
    {"UIMain", &RegisterWindow<UIMain>},
    {"UIConfirm", &RegisterWindow<UIConfirm>},
    {"UIInfo", &RegisterWindow<UIInfo>},
    {"UIMessage", &RegisterWindow<UIMessage>},
    {"UILongText", &RegisterWindow<UILongText>},
    {"UIFloatMessage", &RegisterWindow<UIFloatMessage>},
    {"UIAnimate", &RegisterWindow<UIAnimate>},
    {"UIReconnect", &RegisterWindow<UIReconnect>},
    {"UIWonderland", &RegisterWindow<UIWonderland>},
    {"UIWonderlandShop", &RegisterWindow<UIWonderlandShop>},
    {"UIBuyWonderlandShopItem", &RegisterWindow<UIBuyWonderlandShopItem>},
    {"UIBuildingLevelUp", &RegisterWindow<UIBuildingLevelUp>},
    {"UIBuildingAppearance", &RegisterWindow<UIBuildingAppearance>},
    {"UILogin", &RegisterWindow<UILogin>},
    {"UILoading", &RegisterWindow<UILoading>},
    {"UIProtocol", &RegisterWindow<UIProtocol>},
    {"UIProtocolConfirm", &RegisterWindow<UIProtocolConfirm>},
    {"UIAgePolicy", &RegisterWindow<UIAgePolicy>},
    {"UIVersionUpdate", &RegisterWindow<UIVersionUpdate>},
    {"UIBag", &RegisterWindow<UIBag>},
    {"UIHeroList", &RegisterWindow<UIHeroList>},
    {"UIHeroInfo", &RegisterWindow<UIHeroInfo>},
    {"UIHeroRankUp", &RegisterWindow<UIHeroRankUp>},
    {"UIHeroRankUpAni", &RegisterWindow<UIHeroRankUpAni>},
    {"UIHeroBiography", &RegisterWindow<UIHeroBiography>},
    {"UINewHero", &RegisterWindow<UINewHero>},
    {"UIEquipEquip", &RegisterWindow<UIEquipEquip>},
    {"UIEquipInfo", &RegisterWindow<UIEquipInfo>},
    {"UIEquipSelect", &RegisterWindow<UIEquipSelect>},
    {"UIEquipEnhance", &RegisterWindow<UIEquipEnhance>},
    {"UITemple", &RegisterWindow<UITemple>},
    {"UIItemInfo", &RegisterWindow<UIItemInfo>},
    {"UIUseItemSelect", &RegisterWindow<UIUseItemSelect>},
    {"UIReward", &RegisterRewardWindow},
    {"UILevelUp", &RegisterWindow<UILevelUp>},
    {"UICostConfirm", &RegisterCostConfirmWindow},
    {"UIDebug", &DevConsoleRegister::RegisterDebugWindow},
    {"UIFontPreview", &RegisterWindow<UIFontPreview>},
    {"UIExplore", &RegisterWindow<UIExplore>},
    {"UITrainMap", &RegisterWindow<UITrainMap>},
    {"UIMainQuest", &RegisterWindow<UIMainQuest>},
    {"UIQuestComplete", &RegisterWindow<UIQuestComplete>},
    {"UIFormLesson", &RegisterWindow<UIFormLesson>},
    {"UIComboChallenge", &RegisterWindow<UIComboChallenge>},
    {"UIMission", &RegisterWindow<UIMission>},
    {"UITrainCombat", &RegisterWindow<UITrainCombat>},
    {"UIDungeonMap", &RegisterWindow<UIDungeonMap>},
    {"UIDungeonStage", &RegisterWindow<UIDungeonStage>},
    {"UIChallenge", &RegisterWindow<UIChallenge>},
    {"UITrial", &RegisterWindow<UITrial>},
    {"UITrialRanking", &RegisterWindow<UITrialRanking>},
    {"UIDungeonEnter", &RegisterWindow<UIDungeonEnter>},
    {"UIPlot", &CampaignRegister::RegisterPlotWindow},
    {"UIName", &RegisterWindow<UIName>},
    {"UICommission", &RegisterWindow<UICommission>},
    {"UIRecall", &RegisterWindow<UIRecall>},
    {"UIGuide", &RegisterWindow<UIGuide>},
    {"UIMap", &CampaignRegister::RegisterMapWindow},
    {"UIQuestList", &RegisterWindow<UIQuestList>},
    {"UIMissionStart", &RegisterWindow<UIMissionStart>},
    {"UIChallengeMap", &RegisterWindow<UIChallengeMap>},
    {"UIDungeon", &RegisterWindow<UIDungeon>},
    {"UITrain", &RegisterWindow<UITrain>},
    {"UIFriend", &RegisterWindow<UIFriend>},
    {"UISearchFriend", &RegisterWindow<UISearchFriend>},
    {"UIAddFriendConfirm", &RegisterWindow<UIAddFriendConfirm>},
    {"UIMailList", &RegisterWindow<UIMailList>},
    {"UIMail", &RegisterWindow<UIMail>},
    {"UIRanking", &RegisterWindow<UIRanking>},
    {"UIPersonalSetting", &RegisterWindow<UIPersonalSetting>},
    {"UIPlayerSetting", &RegisterWindow<UIPlayerSetting>},
    {"UIPlayerInfo", &RegisterWindow<UIPlayerInfo>},
    {"UISevenDays", &RegisterWindow<UISevenDays>},
    {"UIFirstPay", &RegisterWindow<UIFirstPay>},
    {"UIBuyItem", &RegisterWindow<UIBuyItem>},
    {"UIBuyPack", &RegisterWindow<UIBuyPack>},
    {"UIBuyDrawItem", &RegisterWindow<UIBuyDrawItem>},
    {"UIDraw", &RegisterWindow<UIDraw>},
    {"UIDrawLog", &RegisterWindow<UIDrawLog>},
    {"UIStore", &RegisterWindow<UIStore>},
    {"UIBattlePass", &RegisterWindow<UIBattlePass>},
    {"UIBattlePassBuy", &RegisterWindow<UIBattlePassBuy>},
    {"UIBuyBattlePassLevel", &RegisterWindow<UIBuyBattlePassLevel>},
    {"UIAddEnergy", &RegisterWindow<UIAddEnergy>},
    {"UIBattleSetting", &RegisterWindow<UIBattleSetting>},
    {"UIBattle", &RegisterBattleWindow},
    {"UIBattleComboChallenge", &RegisterWindow<UIBattleComboChallenge>},
    {"UIBattleLesson", &RegisterWindow<UIBattleLesson>},
    {"UIBattleTrainCombat", &RegisterWindow<UIBattleTrainCombat>},
    {"UIGameplaySetting", &RegisterWindow<UIGameplaySetting>},
    {"UIBattleEnd", &RegisterWindow<UIBattleEnd>},
    {"UIBattleEndChallenge", &RegisterWindow<UIBattleEndChallenge>},
    {"UIBattleEndDungeon", &RegisterWindow<UIBattleEndDungeon>},
    {"UIBattleEndTrial", &RegisterWindow<UIBattleEndTrial>},
    {"UIBattleEndLesson", &RegisterWindow<UIBattleEndLesson>},
    {"UIAssist", &RegisterWindow<UIAssist>},
    {"UIAssistSetting", &RegisterWindow<UIAssistSetting>},
    {"UINoAssistConfirm", &RegisterWindow<UINoAssistConfirm>},
};

// Each subsystem hands its badge nodes and its parts of the main screen to the window layer.
constexpr GameRegister::Entry kFeaturePorts[] = {
    {"Social", &SocialRegister::RegisterFeaturePorts},
};

// The entries that the composition being built leaves out (none in the program).
std::vector<std::string_view> leftOutEntries;

// The comparison is exact and respects case, and a name that matches no entry goes unnoticed:
// leaving out "uidraw" still registers UIDraw. With the list empty, as in the program, the answer
// is false for every name.
bool LeftOut(std::string_view name) {
    return std::find(leftOutEntries.begin(), leftOutEntries.end(), name) != leftOutEntries.end();
}

// Runs the entries in table order. An entry with a null function is passed over like one left out,
// so a table may name a part that has nothing to register.
void RunList(std::span<const GameRegister::Entry> entries) {
    for (const auto& entry : entries)
        if (entry.registration && !LeftOut(entry.name)) entry.registration();
}

}  // namespace

// Goes through the same path with an empty list, so the full program and a reduced composition
// cannot drift apart in their order of steps.
void GameRegister::RegisterAll() { RegisterAllExcept({}); }

// Names from any of the tables can be mixed in one call, because each step tests its own entries
// against the same list. Calling a single step directly finds that list empty and registers
// everything in it. Work that stands outside the tables, such as the widget components, the data
// tables and the feature wiring, cannot be left out by name.
void GameRegister::RegisterAllExcept(std::initializer_list<std::string_view> leftOut) {
    // Stores views, not copies, so the characters have to stay alive until this function returns;
    // string literals at the call do. Assign replaces whatever the list held before.
    leftOutEntries.assign(leftOut.begin(), leftOut.end());
    // Clears the list on every way out, an exception included. Otherwise
    // RegisterAllExcept({"UIDraw"}) followed by RegisterAll would leave UIDraw out the second time
    // as well.
    engine::ScopeExit restore{[] { leftOutEntries.clear(); }};
    RegisterAllGameComponents();
    RegisterAllServices();
    RegisterAllDataManagers();
    RegisterAllHandlers();
    RegisterAllDataTables();
    RegisterAllDayChangeHandlers();
    // Comes last because it ends with WireFeatures, which binds the subsystems that the earlier
    // steps registered. The audit can only follow it, since slots filled there would still count
    // as empty before.
    RegisterAllWindows();
    // Every seam is filled now; one that is not is named (development builds).
    SeamAudit::Report();
}

void GameRegister::RegisterAllGameComponents() {
    // The shared widgets first: the scene components' templates name them.
    RegisterUIWidgetComponents();
    // This call and the two after it stand outside the table, so the components are registered
    // even when the scenes that use them are left out.
    RegisterPlayerWidgetComponents();
    RegisterExploreComponents();
    RegisterBattleFlowComponents();
    // Called only so that the instance exists, even if every component entry is left out; the
    // reference is not needed.
    Game::Instance();
    // Makes the same two tests as RunList, written out because these functions take an argument.
    // Each gets a string of its own, which it can move onward without touching the table.
    for (const auto& entry : kGameComponents)
        if (entry.registration && !LeftOut(entry.name)) entry.registration(std::string(entry.prefabPath));
}

void GameRegister::RegisterAllServices() {
    // Names left out act on this list alone; the art maker, the window layer's ports and the
    // account session below it are set up in every composition.
    RunList(kServices);
    // Every missing picture is drawn as what it stands for.
    StandInArtMaker::Install(engine::AssetCatalogue::Current());
    // The window layer's answers to the network layer and the account session, and the
    // account session's answer to the core.
    RegisterUIPorts();
    AccountLogic::Instance();
}

void GameRegister::RegisterAllDataManagers() {
    // Makes sure the instance is there before the first entry runs, and also when every entry is
    // left out.
    DataMgrManager::Instance();
    RunList(kDataManagers);
}

void GameRegister::RegisterAllHandlers() { RunList(kHandlers); }

// The source is set before the tables are registered, so that a table read from then on has
// somewhere to read from. Each run of this step sets it again, so a host that wants its own source
// has to set it afterwards.
void GameRegister::RegisterAllDataTables() {
    // The running program reads its tables through the asset catalogue.
    SetTableTextSource(CatalogueTableSource());
    // The qualifier is needed: without it the name would resolve to this member function, which
    // would call itself without end.
    game::RegisterAllDataTables();
}

void GameRegister::RegisterAllDayChangeHandlers() {
    // RegisterDayChangeHandler reaches the same instance by itself; this call matters when the
    // list registers nothing, because the day-change logic then still exists.
    DayChangeLogic::Instance();
    RunList(kDayChangeHandlers);
}

void GameRegister::RegisterAllWindows() {
    // Windows go in before the ports, so that a port which opens one finds it registered. The
    // hero, shop and wiring calls after the two lists run whatever is left out, so they have to
    // cope with a window or manager that is absent.
    RunList(kWindows);
    // Entries of this list can be left out by their name too, here "Social", although it has no
    // accessor among those below.
    RunList(kFeaturePorts);
    // The hero subsystem's badges and the port of the screens that call into it.
    RegisterHeroFeature();
    // The shop's ports of the window layer and the SDK bridge, and its badge nodes.
    RegisterShopFeatures();
    // The subsystems' ports for each other, once all of them are registered.
    WireFeatures();
}

// The accessors lend views of constant tables with static storage, so the spans stay valid for the
// whole run. They show the full tables, including entries that a call of RegisterAllExcept
// skipped, and therefore tell what can be registered, not what was.
std::span<const GameRegister::ComponentEntry> GameRegister::GameComponentList() { return kGameComponents; }
std::span<const GameRegister::Entry> GameRegister::ServiceList() { return kServices; }
std::span<const GameRegister::Entry> GameRegister::DataManagerList() { return kDataManagers; }
std::span<const GameRegister::Entry> GameRegister::HandlerList() { return kHandlers; }
std::span<const GameRegister::Entry> GameRegister::DayChangeHandlerList() { return kDayChangeHandlers; }
std::span<const GameRegister::Entry> GameRegister::WindowList() { return kWindows; }

}  // namespace game
