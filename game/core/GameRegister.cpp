/*
 * Fills the program's registries at start-up from constant tables that pair a name with a
 * registration function. RegisterAll works through the groups in a fixed order, and within a group
 * the rows run from top to bottom, so a row's place is also its place in the start-up. A row whose
 * function is null keeps its name in the list and registers nothing. The functions reach their
 * targets through singletons or static calls, so no state is kept here. The list getters give
 * read-only views of the same tables without running them.
 */
#include "game/core/GameRegister.h"

#include "game/campaign/CampaignRegister.h"
#include "game/campaign/UIGuide.h"
#include "game/campaign/UIName.h"
#include "game/campaign/UIRecall.h"
#include "game/campaign/GuideHandler.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageHandler.h"
#include "game/core/DataMgrManager.h"
#include "game/core/DayChangeLogic.h"
#include "game/core/Game.h"
#include "game/config/DataTableManager.h"
#include "game/config/TableSource.h"
#include "game/core/GameInitSteps.h"
#include "game/net/AccountHandler.h"
#include "game/devconsole/DebugDataManager.h"
#include "game/devconsole/DevConsoleRegister.h"
#include "game/devconsole/UIFontPreview.h"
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
#include "game/net/SessionFeatureHooks.h"
#include "game/net/SystemHandler.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/CurrencyHandler.h"
#include "game/player/ItemDataManager.h"
#include "game/player/ItemHandler.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PlayerHandler.h"
#include "game/player/PlayerViewElements.h"
#include "game/player/RewardHandler.h"
#include "game/player/RewardUiPortImpl.h"
#include "game/player/UICostConfirm.h"
#include "game/player/UILevelUp.h"
#include "game/player/UIReward.h"
#include "game/ui/KeywordServiceImpl.h"
#include "game/ui/MessageServiceImpl.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIAgePolicy.h"
#include "game/ui/UIAnimate.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIFeatureHooks.h"
#include "game/ui/UIFloatMessage.h"
#include "game/ui/UIInfo.h"
#include "game/ui/UILoading.h"
#include "game/ui/UILogin.h"
#include "game/ui/UILongText.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIMessage.h"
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
    // The type is the key and the path is its value; the string is moved because the parameter is
    // already this call's own copy.
    Game::Instance().Register<T>(std::move(prefabPath));
}
// The home base: its scene components for the template reader, the scene's address, the
// main screen's way into it and its badge branch.
void RegisterWonderland(std::string prefabPath) {
    RegisterHomebaseComponents();
    // The two lambdas below name the scene by its type alone, so the path from the table is given
    // once, here.
    Game::Instance().Register<Wonderland>(std::move(prefabPath));
    // Only the function is stored now; the scene opens when the hook is called.
    UIFeatureHooks::Instance().homeBase.openScene = [] { return Game::Instance().Open<Wonderland>(); };
    // A reference, because the two assignments below must reach the singleton's own hooks and not
    // a copy of them.
    auto& join = SessionFeatureHooks::Instance().homeBase;
    join.sceneTemplateAddress = [] { return Game::Instance().GetPrefabPath<Wonderland>(); };
    // The join's last loading step reads the map file.
    join.addMapLoader = [](LoaderList& loaders) { loaders.push_back(std::make_shared<WonderlandLoader>()); };
    // A factory is passed instead of a finished node: each call makes a new one and hands its
    // ownership to the caller.
    RedDotRoot::Instance().RegisterNode("Wonderland", [] { return std::make_unique<BuildingRootRedDotNode>(); });
}
// T supplies both Instance and Register, so what registering involves is left to each manager.
template <class T>
[[maybe_unused]] void RegisterDataManager() {
    T::Instance().Register();
}
// The handler is given as a type only; no instance of it is named here.
template <class T>
[[maybe_unused]] void RegisterHandler() {
    NetManager::Instance().RegisterHandler<T>();
}
// Impl needs a default constructor and must convert to the service's pointer type, since callers
// reach it through Service alone.
template <class Service, class Impl>
[[maybe_unused]] void RegisterService() {
    Service::Register(std::make_shared<Impl>());
}
// The service receives the address of the singleton, not a copy, so that object must stay alive
// for as long as a day change may call it.
template <class T>
[[maybe_unused]] void RegisterDayChangeHandler() {
    DayChangeLogic::Instance().RegisterDayChangeHandler(&T::Instance());
}
// Windows are keyed by class: OpenUI below also names its window by type, and the string in the
// table plays no part in that.
template <class T>
[[maybe_unused]] void RegisterWindow() {
    UIWindowRegistry::Instance().Register<T>();
}
// The reward window comes with the reward queue's port to the windows.
void RegisterRewardWindow() {
    RegisterWindow<UIReward>();
    RewardUiPortImpl::RegisterPort();
}

// The cost confirmation dialog, also for the session's common logic below the window layer.
void RegisterCostConfirmWindow() {
    RegisterWindow<UICostConfirm>();
    // The hook has its own argument struct, so the session's code can ask for the dialog without
    // knowing a window type. The lambda captures nothing and does not depend on anything local to
    // this function.
    SessionFeatureHooks::Instance().showCostConfirm = [](SessionFeatureHooks::CostConfirm args) {
        // Each request gets its own parameter object, so two dialogs never share callbacks or
        // costs.
        auto param = std::make_shared<UICostConfirmParam>();
        // args was passed by value, so its strings, callbacks and cost list can be moved out.
        param->title = std::move(args.title);
        param->text = std::move(args.text);
        param->okFunc = std::move(args.okFunc);
        param->cancelFunc = std::move(args.cancelFunc);
        param->costList = std::move(args.costList);
        UIManager::Instance().OpenUI<UICostConfirm>(std::move(param));
    };
}

// The path is used only when the row has a function: it is then passed in, as for Wonderland. The
// other three rows are visible through GameComponentList, but their paths are not registered here.
constexpr GameRegister::ComponentEntry kGameComponents[] = {
    {"ExploreMap", "Assets/Prefabs/Map/ExploreMap.prefab", nullptr},
    {"CommonMap", "Assets/Prefabs/Map/CommonMap.prefab", nullptr},
    {"Gameplay", "Assets/Prefabs/Gameplay/Board/Gameplay.prefab", nullptr},
    {"Wonderland", "Assets/Prefabs/Wonderland/Wonderland.prefab", &RegisterWonderland},
};

// Each registers a new implementation as the service's instance.
constexpr GameRegister::Entry kServices[] = {
    {"MessageService", &RegisterService<MessageService, MessageServiceImpl>},
    {"NetService", &RegisterService<NetService, NetServiceImpl>},
    {"KeywordService", &RegisterService<KeywordService, KeywordServiceImpl>},
};

// Seven of the 25 rows have a function, so a run makes seven calls and passes over eighteen rows.
// To bring in another manager, put its function in place of the null; its position then decides
// when it registers. The guide data goes through CampaignRegister instead of the common template.
constexpr GameRegister::Entry kDataManagers[] = {
    {"PlayerDataManager", &RegisterDataManager<PlayerDataManager>},
    {"HeroDataManager", nullptr},
    {"DebugDataManager", &RegisterDataManager<DebugDataManager>},
    {"ItemDataManager", &RegisterDataManager<ItemDataManager>},
    {"StageDataManager", &RegisterDataManager<StageDataManager>},
    {"CurrencyDataManager", &RegisterDataManager<CurrencyDataManager>},
    {"QuestDataManager", nullptr},
    {"TrainDataManager", nullptr},
    {"SettingDataManager", nullptr},
    {"AchievementDataManager", nullptr},
    {"GuideDataManager", &CampaignRegister::RegisterGuideData},
    {"DungeonDataManager", nullptr},
    {"WonderlandDataManager", &RegisterDataManager<WonderlandDataManager>},
    {"FriendDataManager", nullptr},
    {"MissionDataManager", nullptr},
    {"EquipDataManager", nullptr},
    {"StoreDataManager", nullptr},
    {"RankingDataManager", nullptr},
    {"MailDataManager", nullptr},
    {"PayDataManager", nullptr},
    {"DrawDataManager", nullptr},
    {"CommissionDataManager", nullptr},
    {"BattlePassDataManager", nullptr},
    {"ActivityDataManager", nullptr},
    {"PlayStyleDataManager", nullptr},
};

// Each hands its class to the network manager's push dispatch.
constexpr GameRegister::Entry kHandlers[] = {
    {"AccountHandler", &RegisterHandler<AccountHandler>},
    {"HeroHandler", nullptr},
    {"PlayerHandler", &RegisterHandler<PlayerHandler>},
    {"ItemHandler", &RegisterHandler<ItemHandler>},
    {"CurrencyHandler", &RegisterHandler<CurrencyHandler>},
    {"QuestHandler", nullptr},
    {"RewardHandler", &RegisterHandler<RewardHandler>},
    {"ChatHandler", nullptr},
    {"AchievementHandler", nullptr},
    {"GuideHandler", &RegisterHandler<GuideHandler>},
    {"FriendHandler", nullptr},
    {"MissionHandler", nullptr},
    {"EquipHandler", nullptr},
    {"GameplayHandler", nullptr},
    {"StageHandler", &RegisterHandler<StageHandler>},
    {"MailHandler", nullptr},
    {"PayHandler", nullptr},
    {"SystemHandler", &RegisterHandler<SystemHandler>},
    {"CommissionHandler", nullptr},
    {"BattlePassHandler", nullptr},
    {"StoreHandler", nullptr},
    {"WonderlandHandler", &RegisterHandler<WonderlandHandler>},
};

// These names also stand in the data manager list: the two registrations are separate, and a
// manager that needs the day refresh must have a function in both. Here that is
// WonderlandDataManager; the other eight rows are passed over.
constexpr GameRegister::Entry kDayChangeHandlers[] = {
    {"MissionDataManager", nullptr},
    {"BattlePassDataManager", nullptr},
    {"ActivityDataManager", nullptr},
    {"StoreDataManager", nullptr},
    {"CommissionDataManager", nullptr},
    {"DrawDataManager", nullptr},
    {"DungeonDataManager", nullptr},
    {"FriendDataManager", nullptr},
    {"WonderlandDataManager", &RegisterDayChangeHandler<WonderlandDataManager>},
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
    {"UIReward", &RegisterRewardWindow},
    {"UILevelUp", &RegisterWindow<UILevelUp>},
    {"UICostConfirm", &RegisterCostConfirmWindow},
    {"UIDebug", &DevConsoleRegister::RegisterDebugWindow},
    {"UIFontPreview", &RegisterWindow<UIFontPreview>},
    {"UIPlot", &CampaignRegister::RegisterPlotWindow},
    {"UIName", &RegisterWindow<UIName>},
    {"UIRecall", &RegisterWindow<UIRecall>},
    {"UIGuide", &RegisterWindow<UIGuide>},
};

// Calls the functions in table order. The null test is what allows a row to hold a name alone.
// Nothing is caught, so an exception from one row leaves the later rows, and the later steps of
// RegisterAll, undone.
void RunList(std::span<const GameRegister::Entry> entries) {
    for (const auto& entry : entries)
        if (entry.registration) entry.registration();
}

}  // namespace

void GameRegister::RegisterAll() {
    RegisterAllGameComponents();
    // Services come before the data managers, handlers and windows, so code that runs during those
    // registrations already finds the real implementations.
    RegisterAllServices();
    RegisterAllDataManagers();
    RegisterAllHandlers();
    RegisterAllDataTables();
    // Follows the data managers, so WonderlandDataManager has registered its data before the same
    // instance is handed to the day-change service.
    RegisterAllDayChangeHandlers();
    RegisterAllWindows();
}

// Cannot use RunList, because a component's function takes the prefab path as an argument.
void GameRegister::RegisterAllGameComponents() {
    // The shared widgets first: the scene components' templates name them.
    RegisterUIWidgetComponents();
    RegisterPlayerWidgetComponents();
    // Called for its effect: the game object exists from here on, whether or not a row below
    // registers something.
    Game::Instance();
    // The table stays constant, so each call gets its own string built from the row's path, which
    // the function may move away.
    for (const auto& entry : kGameComponents)
        if (entry.registration) entry.registration(std::string(entry.prefabPath));
}

// No row is null here, so one call makes three new implementations; a second call would make and
// register another three.
void GameRegister::RegisterAllServices() { RunList(kServices); }

void GameRegister::RegisterAllDataManagers() {
    // The result is dropped; the call makes sure the manager of managers exists before the first
    // row runs.
    DataMgrManager::Instance();
    RunList(kDataManagers);
}

// Nine of the 22 rows have a function, so nine handler classes reach the network manager.
void GameRegister::RegisterAllHandlers() { RunList(kHandlers); }

void GameRegister::RegisterAllDataTables() {
    // The running program reads its tables through the asset catalogue.
    SetTableTextSource(CatalogueTableSource());
    // The qualifier selects the free function of the namespace. Without it the name would resolve
    // to this member, which would call itself without end.
    game::RegisterAllDataTables();
}

void GameRegister::RegisterAllDayChangeHandlers() {
    // Brings the service into being before the rows hand it their managers.
    DayChangeLogic::Instance();
    RunList(kDayChangeHandlers);
}

// No row is null here. Four of them, for the reward, cost, debug and plot windows, use a function
// of their own instead of the plain template.
void GameRegister::RegisterAllWindows() { RunList(kWindows); }

// The views point at arrays that last as long as the program, so a caller may keep them. Rows with
// a null function are included: a listed name does not prove a registration, and a caller must
// test the function before calling it.
std::span<const GameRegister::ComponentEntry> GameRegister::GameComponentList() { return kGameComponents; }
std::span<const GameRegister::Entry> GameRegister::ServiceList() { return kServices; }
std::span<const GameRegister::Entry> GameRegister::DataManagerList() { return kDataManagers; }
std::span<const GameRegister::Entry> GameRegister::HandlerList() { return kHandlers; }
std::span<const GameRegister::Entry> GameRegister::DayChangeHandlerList() { return kDayChangeHandlers; }
std::span<const GameRegister::Entry> GameRegister::WindowList() { return kWindows; }

}  // namespace game
