/*
 * Leads the player from the main quest to the screen where its target can be met, and announces
 * targets that are reached. The go-to reads the quest's table row and opens a window, switches the
 * main screen's state or prepares a battle. The toast either opens at once or is remembered in a
 * flag until the main screen reports that it has loaded. Completing a quest only sends the
 * request.
 */
#include "game/explore/QuestLogic.h"

#include "CmdQuest.pb.h"
#include "engine/core/Scheduler.h"
#include "game/config/ConstQuest.h"
#include "game/config/PropQuest.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/ExploreHeroPort.h"
#include "game/explore/QuestDataManager.h"
#include "game/explore/RequestGuard.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The guided battle of the quest line.
constexpr int32_t kGuideBattleType = 4;
// Frames the hero list gets to load before the selection is given up.
constexpr int kHeroListLoadFrames = 600;

void Open(std::string_view window) { UIManager::Instance().OpenUI(window); }

}  // namespace

engine::Task<void> QuestLogic::CompleteQuest(int32_t questId) {
    RequestGuard guard(completeInFlight);
    if (!guard.acquired) co_return;
    Proto::CmdCompleteQuestReqMsg req;
    req.set_questid(questId);
    (void)co_await NetManager::Instance().SendNetMessage<Proto::CmdCompleteQuestRspMsg>(CmdCode::CompleteQuest, req);
}

void QuestLogic::QuestGoTo() {
    const Quest* quest = QuestDataManager::Instance().GetMainQuest();
    // No active quest and a quest without a row both end here quietly.
    const PropQuest* row = quest ? PropQuest::Get(quest->questId) : nullptr;
    if (!row) return;
    // Used as the hero id or as the battle argument, depending on the condition; 0 when the row
    // lists no parameters.
    const int32_t param0 = row->completeCondParam.empty() ? 0 : row->completeCondParam[0];
    switch (row->completeCond) {
        case ConstQuest::COMPLETE_COND_PASS_STAGE: Open("UIChallenge"); break;
        case ConstQuest::COMPLETE_COND_HERO_LEVEL: ShowHeroInfo(param0).Forget(); break;
        case ConstQuest::COMPLETE_COND_NUM_HERO_LEVEL:
        case ConstQuest::COMPLETE_COND_HERO_LEVEL_UP:
        case ConstQuest::COMPLETE_COND_HERO_RANK_UP: ShowHero(); break;
        case ConstQuest::COMPLETE_COND_DRAW:
        case ConstQuest::COMPLETE_COND_DRAW_10: Open("UIDraw"); break;
        case ConstQuest::COMPLETE_COND_PLAYER_LEVEL:
        case ConstQuest::COMPLETE_COND_PLOT_STAGE: Open("UIMap"); break;
        case ConstQuest::COMPLETE_COND_GUIDE_BATTLE:
            ExploreBattlePort::Get().PrepareGameplay(kGuideBattleType, param0);
            break;
        case ConstQuest::COMPLETE_COND_BUILDING_LEVEL: ShowWonderland(); break;
        default: break;
    }
}

// Closes the map, then brings the main screen to the given state, opening it if needed.
void QuestLogic::ShowMainState(int32_t state) {
    auto& windows = UIManager::Instance();
    windows.CloseUI("UIMap");
    // The window object can exist before its view has loaded, so both are tested; only a loaded
    // one can be switched directly.
    if (auto* main = windows.GetUI<UIMain>(); main && windows.IsLoaded<UIMain>()) {
        main->SetMainState(state);
        main->SetTabState(state);
        return;
    }
    // Stored before the opening, so the state is already in place for anything that reads it while
    // the window comes up.
    MainLogic::Instance().mainState = state;
    windows.OpenUI<UIMain>();
}

void QuestLogic::ShowHero() { ShowMainState(MainLogic::STATE_HERO); }

void QuestLogic::ShowWonderland() { ShowMainState(MainLogic::STATE_WONDERLAND); }

// Callers may drop the task: the rest runs on later frames, once the list has appeared or the wait
// has run out.
engine::Task<void> QuestLogic::ShowHeroInfo(int32_t heroId) {
    ShowHero();
    int frames = 0;
    // The counter rises only on checks that find the list missing, so the wait ends at the 601st
    // such check if it never loads.
    co_await engine::WaitUntil([&] { return UIManager::Instance().IsLoaded("UIHeroList") || ++frames > kHeroListLoadFrames; });
    // The wait ends for either reason, so this second test tells a loaded list from a timeout. On
    // a timeout no hero is selected and no information window opens.
    if (!UIManager::Instance().IsLoaded("UIHeroList")) co_return;
    // The selection is made before the information window opens, so the window starts with the
    // right hero.
    ExploreHeroPort::Get().SelectHero(heroId);
    Open("UIHeroInfo");
}

std::string QuestLogic::GetQuestTargetString(const PropQuest& quest) { return quest.TargetText(); }

void QuestLogic::ShowQuestComplete() {
    if (UIManager::Instance().IsLoaded<UIMain>()) {
        Open("UIQuestComplete");
        return;
    }
    // A flag and not a counter: several targets reached while the main screen is away lead to a
    // single toast.
    questCompletePending = true;
}

void QuestLogic::CheckShowQuestComplete() {
    if (!questCompletePending) return;
    // Cleared before opening, so a repeated call finds nothing pending.
    questCompletePending = false;
    Open("UIQuestComplete");
}

}  // namespace game
