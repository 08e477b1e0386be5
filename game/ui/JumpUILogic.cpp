/*
 * Carries out a jump in two stages: OpenMain brings back the main screen and clears the other
 * windows, then JumpUIAsync picks the target by id. The equipment, dungeon and chapter selections
 * are written through the ports before their windows open, while the store is adjusted after it
 * has loaded. JumpUI is the entry for callers that do not wait.
 */
#include "game/ui/JumpUILogic.h"

#include "game/config/ConstJumpUI.h"
#include "game/player/RewardLogic.h"
#include "game/session/BattleEntryPort.h"
#include "game/ui/CampaignProgressPort.h"
#include "game/ui/ExploreModesPort.h"
#include "game/ui/HeroWindowsPort.h"
#include "game/ui/ShopPort.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr int32_t kKeepState = -1;
// The store's main tab that holds the exchange stores.
constexpr int32_t kExchangeTab = 1;

void Open(std::string_view window) { UIManager::Instance().OpenUI(window); }
}  // namespace

const std::vector<std::string>& JumpUILogic::KeptWindows() {
    static const std::vector<std::string> kept{"UIMain", "UIHeroList", "UIBag", "UIWonderland", "UIExplore"};
    return kept;
}

void JumpUILogic::JumpUI(int32_t jumpId, int32_t param1, int32_t param2, int64_t param3) {
    JumpUIAsync(jumpId, param1, param2, param3).Forget();
}

engine::Task<void> JumpUILogic::JumpUIAsync(int32_t jumpId, int32_t param1, int32_t param2, int64_t param3) {
    // Ids outside the range leave before OpenMain, so an unknown jump closes no windows.
    if (jumpId < ConstJumpUI::UI_EQUIP_ENHANCE || jumpId > ConstJumpUI::UI_DRAW) co_return;
    // This has to finish before the target opens, because OpenMain closes every window outside
    // KeptWindows, and a target such as UIStore would go with them.
    co_await OpenMain(jumpId == ConstJumpUI::UI_WONDERLAND ? MainLogic::STATE_WONDERLAND : kKeepState);
    switch (jumpId) {
        case ConstJumpUI::UI_EQUIP_ENHANCE:
            HeroWindowsPort::Get().SetEquipEnhance(param1, param3);
            Open("UIEquipEnhance");
            break;
        case ConstJumpUI::UI_DUNGEON:
            if (param1 != 0) {
                ExploreModesPort::Get().SetDungeon(param1, param2);
                Open("UIDungeonStage");
            } else {
                Open("UIDungeonMap");
            }
            break;
        case ConstJumpUI::UI_STORE: {
            if (!UIManager::Instance().OpenUI("UIStore")) break;
            if (!co_await UIManager::Instance().WaitUntilLoaded("UIStore")) break;
            // Looked up only after the wait, since the tab changes below need the view, and
            // checked because the store may be gone by then.
            IUIView* store = UIManager::Instance().GetUI("UIStore");
            if (!store) break;
            ShopPort::Get().ChangeStoreMain(*store, param1);
            if (param1 == kExchangeTab) ShopPort::Get().ChangeStore(*store, param2);
            break;
        }
        case ConstJumpUI::UI_WONDERLAND:
            break;  // entering state 0 opened the home base
        case ConstJumpUI::UI_PLOT:
            CampaignProgressPort::Get().SetLastChapter(0);
            Open("UIMap");
            break;
        case ConstJumpUI::UI_MISSION:
            Open("UIMission");
            break;
        case ConstJumpUI::UI_CHALLENGE:
            Open("UIChallenge");
            break;
        case ConstJumpUI::UI_DRAW:
            Open("UIDraw");
            break;
        default:
            break;
    }
}

engine::Task<void> JumpUILogic::OpenMain(int32_t tab) {
    if (!UIManager::Instance().IsLoaded<UIMain>()) {
        // UIMain is opened here only when QuitGameplaySimple returns false; either way the wait
        // below covers its loading.
        if (!BattleEntryPort::Get().QuitGameplaySimple()) UIManager::Instance().OpenUI<UIMain>();
        if (!co_await UIManager::Instance().WaitUntilLoaded<UIMain>()) co_return;
    }
    // Reached only with UIMain loaded: if the wait fails, the reward queue and the open windows
    // stay as they were.
    RewardLogic::Instance().ClearQueue();
    UIManager::Instance().CloseAllUI(KeptWindows());
    if (tab == kKeepState) co_return;
    if (auto* main = UIManager::Instance().GetUI<UIMain>()) {
        main->SetMainState(tab);
        main->SetTabState(tab);
    }
}

}  // namespace game
