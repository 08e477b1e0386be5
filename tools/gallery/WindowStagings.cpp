#include "tools/gallery/ShowcaseSteps.h"

#include "engine/core/Tasks.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/campaign/PlotManager.h"
#include "game/campaign/UIGuide.h"
#include "game/campaign/UIPlot.h"
#include "game/battle/Gameplay.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstGuide.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/config/PropDungeonStage.h"
#include "game/config/PropFormLesson.h"
#include "game/config/PropGuideStep.h"
#include "game/config/PropPlot.h"
#include "game/core/Game.h"
#include "game/core/MessageService.h"
#include "game/core/TextUtils.h"
#include "game/explore/DungeonLogic.h"
#include "game/homebase/UIBuildingAppearance.h"
#include "game/homebase/UIBuildingLevelUp.h"
#include "game/homebase/UIBuyWonderlandShopItem.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/UIWonderlandShop.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/player/RewardInfo.h"
#include "game/playerui/RewardWindowParams.h"
#include "game/session/AccountLogic.h"
#include "game/social/FriendDataManager.h"
#include "game/social/PlayerLogic.h"
#include "game/social/RankingLogic.h"
#include "game/ui/UIMain.h"

namespace gallery {

namespace {

using game::ConstGameplay;
using game::ConstText;

std::vector<game::RewardInfo> SampleRewards() {
    using game::ConstReward;
    return {game::RewardInfo::ValueOf(ConstReward::REWARD_CURRENCY, 4, 1200), game::RewardInfo::ValueOf(ConstReward::REWARD_ITEM, 10, 2),
            game::RewardInfo::ValueOf(ConstReward::REWARD_PLAYER_EXP, 0, 80)};
}

int32_t FirstRow(const auto& rows) { return rows.Size() == 0 ? 1 : rows.begin()->first; }

// The first form lesson, which the tables alone lay out (the server only agrees to it).
engine::Task<void> Lesson() {
    co_await Battle().StartFormLesson(FirstRow(game::PropFormLesson::GetData()));
    co_await engine::WaitUntil([] { return Windows().IsLoaded<game::UIBattle>(); });
}

// A battle of `type` won (`result` 1) or lost (0) whose result window `show` opens over the
// battlefield.
Staging Result(int32_t type, int32_t param, void (game::GameplayLogic::*show)(int32_t), int32_t result = 1) {
    return [type, param, show, result]() -> engine::Task<void> {
        if (type == ConstGameplay::BATTLE_TYPE_FORM_LESSON)
            co_await Lesson();
        else
            co_await Prepare(type, param);
        Windows().CloseUI<game::UIBattleSetting>();
        Battle().rewards = SampleRewards();
        Battle().conditions = {true, false, true};
        if (type == ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT) {
            // A run's damage and what it pays: gold of half the damage and one scroll.
            using game::ConstReward;
            Battle().totalDamage = 3436;
            Battle().rewards = {game::RewardInfo::ValueOf(ConstReward::REWARD_CURRENCY, 4, 1718),
                                game::RewardInfo::ValueOf(ConstReward::REWARD_ITEM, 10, 1)};
        }
        (Battle().*show)(result);
    };
}

// The home base as the main screen's tab opens it: the scene with its screen over it.
engine::Task<void> HomeBase() {
    if (auto* main = Windows().GetUI<game::UIMain>()) main->SetTabState(game::MainLogic::STATE_WONDERLAND);
    co_await engine::WaitUntil([] {
        auto* scene = game::Game::Instance().Get<game::Wonderland>();
        return Windows().IsLoaded<game::UIWonderland>() && scene && scene->Loaded();
    });
}

// A window the home base's operation panel opens on the first built building.
Staging OnHomeBase(std::function<void()> open) {
    return [open]() -> engine::Task<void> {
        co_await HomeBase();
        if (const auto* buildings = game::WonderlandDataManager::Instance().Buildings())
            for (const auto& [pos, building] : *buildings)
                if (building && building->level > 0) {
                    game::WonderlandLogic::Instance().buildingPos = pos;
                    break;
                }
        open();
    };
}

// The home base's first shop building and its offers.
int32_t ShopPos() {
    const auto* buildings = game::WonderlandDataManager::Instance().Buildings();
    if (buildings)
        for (const auto& [pos, building] : *buildings)
            if (game::WonderlandDataManager::Instance().GetShop(pos)) return pos;
    return 0;
}
std::shared_ptr<game::UIWonderlandShopParam> ShopParam() {
    auto p = std::make_shared<game::UIWonderlandShopParam>();
    p->pos = ShopPos();
    return p;
}

// The explanation of the sample guide's step before its mask on the explore tab.
std::string GuideExplainText() {
    std::string text;
    for (int32_t i = 0; i < game::PropGuideStep::GetSize(); ++i) {
        const game::PropGuideStep* step = game::PropGuideStep::Get(i);
        if (!step) continue;
        if (step->type == game::ConstGuide::GUIDE_STEP_EXPLAIN) text = step->opData;
        if (step->type == game::ConstGuide::GUIDE_STEP_MASK_UI && step->opData == "UIMain,Explore" && !text.empty()) return text;
    }
    return text;
}

}  // namespace

const std::map<std::string, Staging>& Stagings() {
    using Logic = game::GameplayLogic;
    static const std::map<std::string, Staging> stagings = {
        {"UIBattleSetting", [] { return Prepare(ConstGameplay::BATTLE_TYPE_CHALLENGE, 0); }},
        {"UIAssist",
         []() -> engine::Task<void> {
             co_await Prepare(ConstGameplay::BATTLE_TYPE_CHALLENGE, 0);
             Windows().OpenUI<game::UIAssist>();
         }},
        {"UINoAssistConfirm",
         []() -> engine::Task<void> {
             co_await Prepare(ConstGameplay::BATTLE_TYPE_CHALLENGE, 0);
             Windows().OpenUI<game::UINoAssistConfirm>(std::make_shared<game::UINoAssistConfirmParam>());
         }},
        // The challenge as the sample server scripts it; the form lesson where it scripts none.
        {"UIBattle",
         []() -> engine::Task<void> {
             co_await Prepare(ConstGameplay::BATTLE_TYPE_CHALLENGE, 0);
             co_await Battle().StartGameplay();
             co_await engine::NextFrame();
             if (Windows().GetUI<game::UIBattle>()) co_return;
             Battle().QuitGameplaySimple();
             co_await Lesson();
         }},
        {"UIBattleComboChallenge", [] { return Battle().StartComboChallenge(); }},
        {"UIBattleLesson", [] { return Lesson(); }},
        {"UIBattleTrainCombat",
         []() -> engine::Task<void> {
             co_await Prepare(ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT, 0);
             co_await Battle().StartGameplay();
             // The score panel shows once the start effect has played; the picture is taken
             // when the fighters stand and the board takes a drag.
             co_await engine::WaitUntil([] {
                 auto* w = Windows().GetUI<game::UIBattleTrainCombat>();
                 const game::Gameplay* scene = game::GameplayLogic::Scene();
                 return w && w->PanelRoot() && w->PanelRoot()->ActiveInHierarchy() && scene && scene->CanOperate();
             });
         }},
        {"UIGameplaySetting",
         []() -> engine::Task<void> {
             co_await Lesson();
             Windows().OpenUI<game::UIGameplaySetting>();
         }},
        {"UIBattleEnd", Result(ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT, 0, &Logic::ShowBattleEnd)},
        {"UIBattleEndChallenge", Result(ConstGameplay::BATTLE_TYPE_CHALLENGE, 0, &Logic::ShowBattleEndChallenge)},
        {"UIBattleEndTrial", Result(ConstGameplay::BATTLE_TYPE_TRIAL, 1, &Logic::ShowBattleEndTrial)},
        {"UIBattleEndLesson", Result(ConstGameplay::BATTLE_TYPE_FORM_LESSON, 0, &Logic::ShowBattleEndLesson)},
        {"UIBattleEndDungeon",
         []() -> engine::Task<void> {
             const int32_t stage = FirstRow(game::PropDungeonStage::GetData());
             game::DungeonLogic::Instance().dungeonStageId = stage;
             co_await Result(ConstGameplay::BATTLE_TYPE_DUNGEON, stage, &Logic::ShowBattleEndDungeon)();
         }},
        {"UIWonderland", [] { return HomeBase(); }},
        {"UIBuildingLevelUp", OnHomeBase([] { Windows().OpenUI<game::UIBuildingLevelUp>(); })},
        {"UIBuildingAppearance", OnHomeBase([] { Windows().OpenUI<game::UIBuildingAppearance>(); })},
        {"UIWonderlandShop", OnHomeBase([] { Windows().OpenUI<game::UIWonderlandShop>(ShopParam()); })},
        {"UIBuyWonderlandShopItem",
         OnHomeBase([] {
             auto shop = ShopParam();
             Windows().OpenUI<game::UIWonderlandShop>(shop);
             auto p = std::make_shared<game::UIBuyWonderlandShopItemParam>();
             p->pos = shop->pos;
             if (const game::WonderlandShop* data = game::WonderlandDataManager::Instance().GetShop(shop->pos);
                 data && !data->shopItems.empty())
                 p->shopItem = data->shopItems.begin()->second;
             Windows().OpenUI<game::UIBuyWonderlandShopItem>(p);
         })},
        // The user agreement as the consent window's link opens it.
        {"UIProtocol",
         []() -> engine::Task<void> {
             auto& account = game::AccountLogic::Instance();
             const std::string text = account.userProtocol.empty() ? game::TextUtils::GetText(ConstText::TEXT_CONSENT_WELCOME) : account.userProtocol;
             account.ShowProtocol(game::TextUtils::GetText(ConstText::TEXT_SYSTEM_USER_PROTOCOL_TITLE), text, nullptr, false);
             co_await engine::WaitUntil([] { return Windows().IsLoaded("UIProtocol"); });
         }},
        // A notice risen into place.
        {"UIFloatMessage",
         []() -> engine::Task<void> {
             if (auto* messages = game::MessageService::Instance()) messages->ShowMessage(game::TextUtils::GetText(ConstText::TEXT_REFRESH_TICKET_SHORT));
             co_await engine::WaitUntil([] { return Windows().IsLoaded("UIFloatMessage"); });
             co_await engine::Delay(800);
         }},
        // The first story, its first line typed out.
        {"UIPlot",
         []() -> engine::Task<void> {
             game::PlotManager::Instance().StartPlot(FirstRow(game::PropPlot::GetData()));
             co_await engine::WaitUntil([] { return Windows().IsLoaded("UIPlot"); });
             co_await engine::Delay(3000);
         }},
        // The tutorial's step that sends the player to the explore tab: its bubble, the mask with
        // the hole and the finger's circle over the main screen.
        {"UIGuide",
         []() -> engine::Task<void> {
             Windows().OpenUI("UIGuide");
             co_await engine::WaitUntil([] { return Windows().IsLoaded("UIGuide"); });
             auto* guide = Windows().GetUI<game::UIGuide>();
             auto* main = Windows().GetUI<game::UIMain>();
             if (!guide || !main) co_return;
             guide->ShowExplain(GuideExplainText(), 800);
             guide->MaskRect(main->GetMaskRect("Explore"));
             guide->CircleRect(main->GetCircleRect("Explore"));
             co_await engine::Delay(500);
         }},
        // After the reveal of the levels (one second).
        {"UILevelUp",
         []() -> engine::Task<void> {
             auto p = std::make_shared<game::UILevelUpParam>();
             p->fromLevel = 12;
             p->toLevel = 13;
             Windows().OpenUI("UILevelUp", p);
             co_await engine::WaitUntil([] { return Windows().IsLoaded("UILevelUp"); });
             co_await engine::Delay(1500);
         }},
        // The trial tower's board, as the tower's ranking button opens it.
        {"UIRanking", [] { return game::RankingLogic::Instance().OpenRankUI(1); }},
        // The card of the first friend, as the friend's head opens it.
        {"UIPlayerInfo",
         []() -> engine::Task<void> {
             const auto friends = game::FriendDataManager::Instance().GetFriendList();
             if (friends.empty()) co_return;
             co_await game::PlayerLogic::Instance().OpenPlayerInfo(friends.front().playerId, false);
         }},
    };
    return stagings;
}

}  // namespace gallery
