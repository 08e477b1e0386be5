#include "tools/gallery/Showcase.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <httplib.h>

#include "engine/core/Task.h"
#include "engine/core/Tasks.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/battle/BattleField.h"
#include "game/battle/Character.h"
#include "game/battle/DamageText.h"
#include "game/battle/Gameplay.h"
#include "game/battle/SimpleBoard.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/PlotLogic.h"
#include "game/campaign/PlotManager.h"
#include "game/campaign/UIGuide.h"
#include "game/campaign/UIPlot.h"
#include "game/config/ConstPlot.h"
#include "game/core/LoadManager.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/DialogBubble.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/boot/GameRegister.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstGameplay.h"
#include "game/config/PropDungeonStage.h"
#include "game/config/PropFormLesson.h"
#include "game/config/ConstGuide.h"
#include "game/config/PropGuideStep.h"
#include "game/config/PropPlot.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/TrainDataManager.h"
#include "game/homebase/UIBuildingAppearance.h"
#include "game/homebase/UIBuildingLevelUp.h"
#include "game/homebase/UIBuyWonderlandShopItem.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/UIWonderlandShop.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/campaign/CommissionDataManager.h"
#include "game/campaign/UICommission.h"
#include "game/config/PropDungeonStage.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/MissionDataManager.h"
#include "game/explore/MissionLogic.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/boot/GameRegister.h"
#include "game/hero/AssistPlayer.h"
#include "game/shop/StoreDataManager.h"
#include "game/shop/StoreLogic.h"
#include "game/shop/UIBuyDrawItem.h"
#include "game/shop/UIBuyPack.h"
#include "game/shop/UIDrawLog.h"
#include "game/social/FriendDataManager.h"
#include "game/social/MailLogic.h"
#include "game/social/PlayerLogic.h"
#include "game/social/RankingLogic.h"
#include "game/config/ConstReward.h"
#include "game/config/PropEquip.h"
#include "game/config/PropItem.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/ItemLogic.h"
#include "game/hero/UIEquipSelect.h"
#include "game/hero/UINewHero.h"
#include "game/hero/UIUseItemSelect.h"
#include "game/player/ItemDataManager.h"
#include "game/core/TextUtils.h"
#include "game/player/CostInfo.h"
#include "game/player/ItemDataManager.h"
#include "game/player/RewardInfo.h"
#include "game/playerui/RewardWindowParams.h"
#include "game/playerui/UICostConfirm.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIInfo.h"
#include "game/core/GameConfig.h"
#include "game/ui/IUIView.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "game/campaign/PlotManager.h"
#include "game/campaign/UIGuide.h"
#include "game/core/MessageService.h"
#include "game/session/AccountLogic.h"
#include "game/session/VersionData.h"
#include "game/ui/CommonScrollView.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/TabScrollView.h"
#include "game/ui/UILongText.h"
#include "game/ui/UIMessage.h"
#include "game/ui/UIProtocol.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "game/hero/HeroCard.h"
#include "game/hero/UIHeroList.h"
#include "game/net/NetManager.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/SampleAccount.h"

namespace gallery {

SampleServers::SampleServers(const std::string& accountFile) {
    auto loaded = localserver::SampleAccount::Load(accountFile, &error);
    if (!loaded) return;
    account = std::make_unique<localserver::SampleAccount>(std::move(*loaded));
    game = std::make_unique<localserver::GameServer>();
    game->SetHandler(account->Handler());
    http = std::make_unique<httplib::Server>();
    const std::string version = R"({"numVer": 1, "servers": [{"id": 3, "name": "本地服", "ip": "127.0.0.1", "port": )" +
                                std::to_string(game->Port()) + "}]}";
    http->Get("/version2.txt", [version](const httplib::Request&, httplib::Response& response) {
        response.set_content(version, "application/json");
    });
    const int port = http->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        error = "no loopback port for the version file";
        return;
    }
    httpThread = std::thread([this] { http->listen_after_bind(); });
    savedLink = game::GameConfig::verlink;
    savedCheck = game::GameConfig::checkVersion;
    link = "http://127.0.0.1:" + std::to_string(port) + "/version2.txt";
    Select();
}

void SampleServers::Select() const {
    if (link.empty()) return;
    game::GameConfig::checkVersion = true;
    game::GameConfig::verlink = link;
}

uint16_t SampleServers::GamePort() const { return game ? game->Port() : 0; }

void SampleServers::StartOver() {
    if (game && account) game->SetHandler(account->Handler());
}

SampleServers::~SampleServers() {
    if (http) {
        http->stop();
        if (httpThread.joinable()) httpThread.join();
        game::GameConfig::verlink = savedLink;
        game::GameConfig::checkVersion = savedCheck;
    }
}

std::vector<std::string> WindowNames() {
    std::vector<std::string> names;
    for (const auto& entry : game::GameRegister::WindowList()) names.emplace_back(entry.name);
    return names;
}

namespace {

using ParamMaker = std::function<std::shared_ptr<game::UIOpenUIParamBase>()>;

// The hero windows show the first hero of the roster.
std::shared_ptr<game::UIOpenUIParamBase> SelectFirstHero() {
    auto& logic = game::HeroLogic::Instance();
    logic.UpdateHeroList(0);
    if (!logic.heroList.empty()) logic.selectedHero = logic.heroList.front();
    return nullptr;
}

// The equip window on a hero's empty slot that a free piece fits (the first hero's first slot
// when none does).
std::shared_ptr<game::UIOpenUIParamBase> EquipAnEmptySlot() {
    SelectFirstHero();
    auto& equip = game::EquipLogic::Instance();
    const auto& heroes = game::HeroLogic::Instance().heroList;
    equip.equipingHero = heroes.empty() ? 0 : heroes.front()->hero->heroUid;
    equip.equipingSlot = 1;
    for (const auto& entry : heroes)
        for (const auto& [uid, piece] : game::EquipDataManager::Instance().Equips()) {
            const game::PropEquip* row = game::PropEquip::Get(piece->equipId);
            if (!row || row->material || piece->equippedHeroUid != 0 || entry->hero->equips.contains(row->slot)) continue;
            equip.equipingHero = entry->hero->heroUid;
            equip.equipingSlot = row->slot;
            return nullptr;
        }
    return nullptr;
}

// The lowest id of the held items whose row `fits`; 0 for none.
int32_t LowestHeldItem(const std::function<bool(const game::PropItem&)>& fits) {
    int32_t lowest = 0;
    if (const game::ItemMap* items = game::ItemDataManager::Instance().Items())
        for (const auto& [uid, item] : *items)
            if (const game::PropItem* row = game::PropItem::Get(item->itemId); row && fits(*row) && (lowest == 0 || item->itemId < lowest))
                lowest = item->itemId;
    return lowest;
}

// The information window of a piece opened from its wearer's slot.
std::shared_ptr<game::UIOpenUIParamBase> ShowAWornPiece() {
    auto& equip = game::EquipLogic::Instance();
    for (const auto& [uid, piece] : game::EquipDataManager::Instance().Equips()) {
        const game::PropEquip* row = game::PropEquip::Get(piece->equipId);
        if (!row || piece->equippedHeroUid == 0) continue;
        equip.equipingHero = piece->equippedHeroUid;
        equip.equipingSlot = row->slot;
        equip.equipUid = uid;
        return nullptr;
    }
    return nullptr;
}

// The windows that show one thing of the account get it here; the others open without a
// parameter, as the game opens them.
const std::map<std::string, ParamMaker>& Preparations() {
    using game::ConstReward;
    static const std::map<std::string, ParamMaker> preparations = {
        {"UIReward",
         [] {
             auto p = std::make_shared<game::UIRewardParam>();
             p->rewards = {game::RewardInfo::ValueOf(ConstReward::REWARD_CURRENCY, 1, 300),
                           game::RewardInfo::ValueOf(ConstReward::REWARD_CURRENCY, 4, 5000),
                           game::RewardInfo::ValueOf(ConstReward::REWARD_ITEM, 1, 2)};
             p->tip = game::TextUtils::GetText(90072);
             return p;
         }},
        // The dialogs as the message service opens them, with a text of the game.
        {"UIMessage", [] { return std::make_shared<game::UIMessageParam>(game::TextUtils::GetText(706, "20")); }},
        {"UILongText",
         [] {
             return std::make_shared<game::UILongTextParam>(game::TextUtils::GetText(90067), game::TextUtils::GetText(90062),
                                                            nullptr);
         }},
        {"UICostConfirm",
         [] {
             auto p = std::make_shared<game::UICostConfirmParam>();
             p->text = game::TextUtils::GetText(90073);
             p->costList = {game::CostInfo::ValueOf(1, 1, 100)};
             return p;
         }},
        {"UIConfirm", [] { return std::make_shared<game::UIConfirmParam>("", game::TextUtils::GetText(90073), nullptr, nullptr); }},
        {"UIInfo", [] { return std::make_shared<game::UIInfoParam>("", game::TextUtils::GetText(90072), nullptr); }},
        {"UIHeroInfo", SelectFirstHero},
        {"UIHeroBiography", SelectFirstHero},
        {"UIHeroRankUp", SelectFirstHero},
        {"UIHeroRankUpAni", SelectFirstHero},
        {"UINewHero",
         [] {
             auto p = std::make_shared<game::UINewHeroParam>();
             SelectFirstHero();
             if (game::HeroLogic::Instance().selectedHero)
                 p->heroId = game::HeroLogic::Instance().selectedHero->hero->heroId;
             return p;
         }},
        {"UIEquipEquip", EquipAnEmptySlot},
        {"UIEquipInfo", ShowAWornPiece},
        {"UIEquipEnhance",
         []() -> std::shared_ptr<game::UIOpenUIParamBase> {
             game::EquipLogic::Instance().enhanceInitTab = 0;
             game::EquipLogic::Instance().enhanceEquipUid = 0;
             return nullptr;
         }},
        {"UIEquipSelect",
         [] {
             // The level-up food of the enhancement window: pieces nobody wears and the items.
             auto p = std::make_shared<game::UIEquipSelectParam>();
             p->mulSelect = true;
             p->materialItem = true;
             p->filter = [](const game::Equip& e) { return e.equippedHeroUid == 0; };
             return p;
         }},
        {"UIItemInfo",
         []() -> std::shared_ptr<game::UIOpenUIParamBase> {
             // A held item with ways to get it, opened from the bag.
             auto& logic = game::ItemLogic::Instance();
             logic.fromBag = true;
             logic.infoType = ConstReward::REWARD_ITEM;
             logic.infoItemId = LowestHeldItem([](const game::PropItem& row) { return row.acquireWays.size() > 1; });
             return nullptr;
         }},
        {"UIUseItemSelect",
         [] {
             // A held item that lets the player choose a reward.
             auto p = std::make_shared<game::UIUseItemSelectParam>();
             p->itemId = LowestHeldItem([](const game::PropItem& row) { return row.useType == game::ConstItem::ITEM_USE_TYPE_SELECT; });
             return p;
         }},
        // The first commission held.
        {"UICommission",
         []() -> std::shared_ptr<game::UIOpenUIParamBase> {
             const auto& states = game::CommissionDataManager::Instance().commissionStates;
             return std::make_shared<game::UICommissionParam>(states.empty() ? 0 : states.begin()->first);
         }},
        // The first offered mission, prepared as its start button prepares it.
        {"UIMissionStart",
         []() -> std::shared_ptr<game::UIOpenUIParamBase> {
             if (const auto& missions = game::MissionDataManager::Instance().Missions())
                 for (const game::Mission& slot : *missions)
                     if (slot.missionId != 0 && slot.finishTime == 0) {
                         game::MissionLogic::Instance().PrepareMission(slot.index);
                         break;
                     }
             return nullptr;
         }},
        // The first dungeon kind, and its first stage for the entry popup.
        {"UIDungeonStage",
         []() -> std::shared_ptr<game::UIOpenUIParamBase> {
             game::DungeonLogic::Instance().SelectDungeon(1);
             return nullptr;
         }},
        {"UIDungeonEnter",
         []() -> std::shared_ptr<game::UIOpenUIParamBase> {
             const auto& stages = game::PropDungeonStage::GetByType(1);
             game::DungeonLogic::Instance().dungeonStageId = stages.empty() || !stages.front() ? 0 : stages.front()->id;
             return nullptr;
         }},
        // The shop's dialogs on the account's first offers: the first item of the first store,
        // the first pack, the tickets a draw is short of, the normal draw's history.
        {"UIBuyItem",
         []() -> std::shared_ptr<game::UIOpenUIParamBase> {
             auto& store = game::StoreLogic::Instance();
             const auto items = store.GetStoreItems(1);
             if (!items.empty()) store.storeItemData = items.front();
             return nullptr;
         }},
        {"UIBuyPack",
         []() -> std::shared_ptr<game::UIOpenUIParamBase> {
             const auto& packs = game::StoreDataManager::Instance().StorePacks();
             if (packs.empty()) return nullptr;
             return std::make_shared<game::UIBuyPackParam>(packs.begin()->second);
         }},
        // A draw the account is three tickets short of.
        {"UIBuyDrawItem",
         [] {
             constexpr int32_t ticket = 10;
             const int32_t have = game::ItemDataManager::Instance().GetItemNum(ticket);
             return std::make_shared<game::UIBuyDrawItemParam>(ticket, have + 3, nullptr);
         }},
        {"UIDrawLog", [] { return std::make_shared<game::UIDrawLogParam>(1); }},
        // The newest mail, as a row of the mail list opens it.
        {"UIMail",
         []() -> std::shared_ptr<game::UIOpenUIParamBase> {
             auto& mail = game::MailLogic::Instance();
             mail.UpdateMailList();
             mail.mail = mail.mails.empty() ? nullptr : mail.mails.front();
             return nullptr;
         }},
        // After a battle fought beside the first player who asked to be a friend, with that
        // player's avatar hero.
        {"UIAddFriendConfirm",
         []() -> std::shared_ptr<game::UIOpenUIParamBase> {
             const auto* requests = game::FriendDataManager::Instance().Requests();
             auto& battle = game::GameplayLogic::Instance();
             if (!requests || requests->empty()) return nullptr;
             const auto& asker = requests->front();
             auto assist = std::make_shared<game::AssistPlayer>();
             assist->playerId = asker.playerId;
             assist->playerName = asker.name;
             assist->playerLevel = asker.level;
             assist->assistHero = std::make_shared<game::AssistHero>();
             assist->assistHero->heroId = asker.avatar;
             assist->assistHero->level = asker.level;
             battle.lastAssistPlayer = assist;
             battle.lastFriendPoint = 1;
             return nullptr;
         }},
    };
    return preparations;
}

// ---- windows reached by a player's steps -------------------------------------------------------

// Takes the steps to a window and completes once it is open, or once the way there failed.
using Staging = std::function<engine::Task<void>()>;

using game::ConstGameplay;

game::GameplayLogic& Battle() { return game::GameplayLogic::Instance(); }
game::UIManager& Windows() { return game::UIManager::Instance(); }

std::vector<game::RewardInfo> SampleRewards() {
    using game::ConstReward;
    return {game::RewardInfo::ValueOf(ConstReward::REWARD_CURRENCY, 4, 1200), game::RewardInfo::ValueOf(ConstReward::REWARD_ITEM, 10, 2),
            game::RewardInfo::ValueOf(ConstReward::REWARD_PLAYER_EXP, 0, 80)};
}

int32_t FirstRow(const auto& rows) { return rows.Size() == 0 ? 1 : rows.begin()->first; }

// The team setup of a battle of `type` over the battlefield, as the mode's start button opens it.
engine::Task<void> Prepare(int32_t type, int32_t param) {
    if (type == ConstGameplay::BATTLE_TYPE_CHALLENGE)
        co_await Battle().StartChallengeStage();
    else
        co_await Battle().PrepareGameplay(type, param);
}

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
             const std::string text = account.userProtocol.empty() ? game::TextUtils::GetText(90062) : account.userProtocol;
             account.ShowProtocol(game::TextUtils::GetText(game::UIProtocol::TEXT_USER_PROTOCOL), text, nullptr, false);
             co_await engine::WaitUntil([] { return Windows().IsLoaded("UIProtocol"); });
         }},
        // A notice risen into place.
        {"UIFloatMessage",
         []() -> engine::Task<void> {
             if (auto* messages = game::MessageService::Instance()) messages->ShowMessage(game::TextUtils::GetText(92089));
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

// Steps `pump` until `done` holds; false when it did not within the bound.
bool PumpUntil(const FramePump& pump, const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        pump();
    }
    return done();
}

// Back to the main screen's home state with no scene of a battle or the home base open.
void LeaveScenes(const FramePump& pump) {
    if (game::GameplayLogic::Scene()) {
        Battle().QuitGameplaySimple();
        // The combo challenge draws the world over the interface while it runs.
        if (game::GameCamera::mainCamera) game::GameCamera::mainCamera->depth = -1;
    }
    if (auto* main = Windows().GetUI<game::UIMain>(); main && game::MainLogic::Instance().mainState != game::MainLogic::STATE_HOME)
        main->SetMainState(game::MainLogic::STATE_HOME);
    if (pump && !Windows().GetUI<game::UIMain>()) Windows().OpenUI<game::UIMain>();
    if (pump) PumpUntil(pump, [] { return Windows().IsLoaded<game::UIMain>(); });
    // The state left by its state alone above keeps its tab lit: the tab bar is brought to the
    // home tab, which is lit under every window a player opens from there (and a tab of
    // another state can be tapped again).
    if (auto* main = Windows().GetUI<game::UIMain>(); main && main->Ctrl() &&
                                                      main->Ctrl()->tabGroup->SelectedIndex() != game::MainLogic::Instance().mainState)
        main->SetTabState(game::MainLogic::Instance().mainState);
}

// The windows of the main screen's tabs, each opened by its tab (the tab bar lights it).
const std::map<std::string, int32_t>& TabWindows() {
    using game::MainLogic;
    static const std::map<std::string, int32_t> windows = {
        {"UIHeroList", MainLogic::STATE_HERO}, {"UIBag", MainLogic::STATE_BAG}, {"UIExplore", MainLogic::STATE_EXPLORE}};
    return windows;
}

// The popups a player opens from a tab's window (the bag's item and what its use offers):
// they open over that window, its tab lit.
const std::map<std::string, std::string>& OpenedOverTabWindows() {
    static const std::map<std::string, std::string> windows = {{"UIItemInfo", "UIBag"}, {"UIUseItemSelect", "UIBag"}};
    return windows;
}

// ---- scenes ------------------------------------------------------------------------------------

game::Gameplay* Scene() { return game::GameplayLogic::Scene(); }

// Where cell (x, y) of the open board is drawn, in screen pixels.
engine::Vec2 ScreenOfCell(int32_t x, int32_t y) {
    game::Gameplay* scene = Scene();
    engine::Camera* camera = game::GameCamera::mainCamera.Get();
    if (!scene || !scene->board || !camera) return {};
    const engine::Vec3 local = game::Gameplay::BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), 0);
    const engine::Vec3 screen = camera->WorldToScreenPoint(scene->board->GetTransform().TransformPoint(local));
    return {screen.x, screen.y};
}

// Steps until `done` holds on the device clock's `ms` milliseconds, whatever the frames cost.
bool PumpFor(const FramePump& pump, int64_t ms, const std::function<bool()>& done = [] { return false; }) {
    const int64_t until = game::Gameplay::GetTimeStamp() + ms;
    return PumpUntil(pump, [&] { return done() || game::Gameplay::GetTimeStamp() >= until; }, 20000) && done();
}

// Every fighter of the open battle stands on its stand, its figure loaded.
bool FightersAtRest() {
    game::BattleField* field = game::GameplayLogic::Field();
    if (!field) return false;
    for (int32_t side = 0; side < 2; ++side)
        if (const game::BattleSide* list = field->sides[static_cast<size_t>(side)].get())
            for (const game::Character* c : list->List()) {
                const engine::Vec3 p = c->GetTransform().LocalPosition();
                const engine::Vec3 stand = game::BattleField::GetCharacterPosition(c->side, c->standX, c->standY);
                if (!c->loadComplete || !c->Figure() || std::abs(p.x - stand.x) > 1e-3f || std::abs(p.y - stand.y) > 1e-3f)
                    return false;
            }
    return true;
}

bool BoardReady() {
    game::Gameplay* scene = Scene();
    return scene && scene->phase == game::GamePhase::Prepare && scene->inStage;
}

// The first challenge stage started from its team setup, its fighters walked in, the start
// effect over and the board waiting for a drag (the idle hint has shown by then).
bool BattleScene(const FramePump& pump, engine::InputInjector&) {
    auto prepare = Prepare(ConstGameplay::BATTLE_TYPE_CHALLENGE, 0);
    if (!PumpUntil(pump, [&] { return prepare.IsCompleted(); }) || !Windows().IsLoaded<game::UIBattleSetting>()) return false;
    auto start = Battle().StartGameplay();
    if (!PumpUntil(pump, [&] { return start.IsCompleted(); })) return false;
    auto* battle = Windows().GetUI<game::UIBattle>();
    if (!PumpUntil(pump, [&] {
            battle = Windows().GetUI<game::UIBattle>();
            return BoardReady() && FightersAtRest() && battle && battle->Ctrl() && !battle->Ctrl()->startEffectCover->ActiveSelf();
        }))
        return false;
    // The opening lines said and gone, so that no bubble covers a fighter or its bar.
    PumpFor(pump, 10000, [] {
        auto* shown = Windows().GetUI<game::UIBattle>();
        if (!shown || !shown->Ctrl() || !shown->Ctrl()->bubbleRoot) return true;
        for (const game::DialogBubble* bubble : shown->Ctrl()->bubbleRoot->GetComponentsInChildren<game::DialogBubble>())
            if (bubble->GetGameObject().ActiveInHierarchy()) return false;
        return true;
    });
    PumpFor(pump, 1500, [] { return Scene() && Scene()->showingHint; });
    return true;
}

// A drag of one step on the shown board that clears exactly one group (no fighter falls to it),
// its dragged bead's, of an element a hero of the team has, so that the replay has a blow to
// show; else any one-group drag, or none.
std::vector<game::RoutePos> OneGroupDrag() {
    game::Gameplay* scene = Scene();
    if (!scene) return {};
    const game::BattleField* field = game::GameplayLogic::Field();
    const game::SimpleBoard board = scene->ToSimpleBoard();
    std::vector<game::RoutePos> any;
    for (int32_t y = 0; y < game::SimpleBoard::HEIGHT; ++y)
        for (int32_t x = 0; x < game::SimpleBoard::WIDTH; ++x)
            for (const auto& [next, moved] : board.NextStep({x, y}, {{x, y}})) {
                const auto evaluation = moved.Evaluate(next);
                if (evaluation.combo != 1) continue;
                if (evaluation.endMatched && field && !field->GetCharacterByElement(moved.At(next)).empty())
                    return {{x, y}, next};
                if (any.empty()) any = {{x, y}, next};
            }
    return any;
}

// A drag that clears one group, held at its end a few seconds into the move time.
bool BattleDragScene(const FramePump& pump, engine::InputInjector& input) {
    if (!BattleScene(pump, input)) return false;
    const std::vector<game::RoutePos> route = OneGroupDrag();
    if (route.size() < 2) return false;
    input.TouchDown(1, ScreenOfCell(route[0].x, route[0].y));
    PumpFor(pump, 120);
    for (size_t i = 1; i < route.size(); ++i) {
        input.TouchMove(1, ScreenOfCell(route[i].x, route[i].y));
        PumpFor(pump, 150);
    }
    if (!Scene() || Scene()->phase != game::GamePhase::Move) return false;
    PumpFor(pump, 3000);
    return true;
}

// The drag let go: the cleared beads flown to their heroes and the first blow's number up.
bool BattleReplayScene(const FramePump& pump, engine::InputInjector& input) {
    if (!BattleDragScene(pump, input)) return false;
    input.TouchUp(1);
    const auto numberUp = [] {
        game::BattleField* field = game::GameplayLogic::Field();
        if (!field) return false;
        for (const game::DamageText* number : field->GetGameObject().GetScene()->FindObjectsOfType<game::DamageText>())
            if (number->textNum && number->textNum->color.a > 0.9f && !number->textNum->text.empty()) return true;
        return false;
    };
    if (!PumpFor(pump, 15000, numberUp)) return false;
    PumpFor(pump, 250);
    return true;
}

// A challenge played and left in the middle of its turn's replay, then the combo challenge:
// its board at rest, then a drag released and the combo counter up while the cascade runs.
bool ComboAfterChallengeScene(const FramePump& pump, engine::InputInjector& input) {
    if (!BattleReplayScene(pump, input)) return false;
    input.TouchUp(1);
    LeaveScenes(pump);
    auto start = Battle().StartComboChallenge();
    if (!PumpUntil(pump, [&] { return start.IsCompleted() && BoardReady(); })) return false;
    const std::vector<game::RoutePos> route = OneGroupDrag();
    if (route.size() < 2) return false;
    input.TouchDown(2, ScreenOfCell(route[0].x, route[0].y));
    PumpFor(pump, 120);
    input.TouchMove(2, ScreenOfCell(route[1].x, route[1].y));
    PumpFor(pump, 150);
    input.TouchUp(2);
    return PumpFor(pump, 5000, [] { return Scene() && Scene()->comboInfo && Scene()->comboInfo->ActiveSelf(); });
}

// The trial tower climbed to floor `floor` (each floor below it won as it plays itself, then
// the next one started from its result), held with the floor's fighters at their stands
// before its first turn.
bool TrialFloorScene(const FramePump& pump, int32_t floor) {
    for (;;) {
        const int32_t next = game::TrainDataManager::Instance().trialStageId + 1;
        if (next > floor) return false;
        auto prepare = Prepare(ConstGameplay::BATTLE_TYPE_TRIAL, next);
        if (!PumpUntil(pump, [&] { return prepare.IsCompleted(); }) || !Windows().IsLoaded<game::UIBattleSetting>()) return false;
        auto start = Battle().StartGameplay();
        if (!PumpUntil(pump, [&] { return start.IsCompleted(); })) return false;
        if (next == floor) {
            auto* battle = Windows().GetUI<game::UIBattle>();
            return PumpUntil(pump, [&] {
                battle = Windows().GetUI<game::UIBattle>();
                return FightersAtRest() && battle && battle->Ctrl() && !battle->Ctrl()->startEffectCover->ActiveSelf();
            });
        }
        if (!PumpFor(pump, 120000, [] { return Windows().IsLoaded<game::UIBattleEndTrial>(); }) ||
            Battle().gameplayResult != 1)
            return false;
        LeaveScenes(pump);
    }
}

// The new player's guided battle as the tutorial runs it, at its forced drag: the explanation,
// the route and the finger over the board.
bool GuidedBattleScene(const FramePump& pump, engine::InputInjector&) {
    Windows().CloseAllUI();
    Battle().battleType = ConstGameplay::BATTLE_TYPE_GUIDE;
    game::LoaderList loaders;
    Battle().AddGameplayLoaders(loaders);
    auto load = game::LoadManager::Instance().Load(std::move(loaders));
    if (!PumpUntil(pump, [&] { return load.IsCompleted(); }) || !load.Result()) return false;
    game::GuideLogic::Instance().StartGuide(1);
    // The route shows before the heroes have walked in; the picture waits for them and for the
    // finger on its way along the route.
    return PumpUntil(pump, [] {
        game::Gameplay* scene = Scene();
        return scene && scene->guideRoute && scene->phase == game::GamePhase::Prepare && Windows().IsLoaded<game::UIGuide>() &&
               FightersAtRest();
    }) && PumpFor(pump, 3000, [] { return Scene()->finger && Scene()->finger->ActiveSelf(); });
}

// The team setup of the first challenge stage: the team on its stands.
bool TeamSetupScene(const FramePump& pump, engine::InputInjector&) {
    auto prepare = Prepare(ConstGameplay::BATTLE_TYPE_CHALLENGE, 0);
    if (!PumpUntil(pump, [&] { return prepare.IsCompleted(); }) || !Windows().IsLoaded<game::UIBattleSetting>()) return false;
    if (!PumpUntil(pump, FightersAtRest)) return false;
    PumpFor(pump, 300);  // the figures have taken their pictures
    return true;
}

// The first story's first line: the speaker's figure in its slot and the line typed out.
bool StoryScene(const FramePump& pump, engine::InputInjector&) {
    constexpr int32_t FIRST_LINE_SCENE = 10001;
    game::PlotLogic::Instance().StartPlot(game::ConstPlot::PLOT_MODE_TEST, 0, FIRST_LINE_SCENE);
    auto& player = game::PlotManager::Instance();
    if (!PumpUntil(pump, [&] { return Windows().IsLoaded<game::UIPlot>() && player.waitClick && !player.printing; })) return false;
    PumpFor(pump, 600);
    return true;
}

using SceneStaging = std::function<bool(const FramePump&, engine::InputInjector&)>;

const std::vector<std::pair<std::string, SceneStaging>>& Scenes() {
    static const std::vector<std::pair<std::string, SceneStaging>> scenes = {
        {"Scene-Battle", BattleScene},       {"Scene-BattleDrag", BattleDragScene}, {"Scene-BattleReplay", BattleReplayScene},
        {"Scene-GuidedBattle", GuidedBattleScene}, {"Scene-TeamSetup", TeamSetupScene}, {"Scene-Story", StoryScene},
        {"Scene-ComboAfterChallenge", ComboAfterChallengeScene},
        // Last: it climbs the tower, which the scenes before it do not expect.
        {"Scene-TrialFloor5", [](const FramePump& pump, engine::InputInjector&) { return TrialFloorScene(pump, 5); }},
    };
    return scenes;
}

// ---- further states of a shown window ------------------------------------------------------

// The finger the gallery taps windows with (the scenes drag with finger 1).
constexpr int32_t kTapFinger = 0;

// "window/…/element": where an element sits, for a report.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* up = object.Parent(); up && up->Parent(); up = up->Parent()) path = up->Name() + "/" + path;
    return path;
}

// What a tap starts has run its course: no request waits for its reply, nothing blocks the
// screen, and `ms` of the game's time have passed for what it animates.
engine::Task<void> Settle(int64_t ms) {
    const auto quiet = [] { return game::NetManager::Instance().PendingCalls() == 0 && !Windows().IsBlocked(); };
    co_await engine::WaitUntil(quiet);
    co_await engine::Delay(ms);
    co_await engine::WaitUntil(quiet);
}

// A tap through `input` where `object` is drawn and shows (its middle, or the part of it that
// nothing covers), then what it starts (Settle). The text of what stopped it; empty once the
// tap is made.
engine::Task<std::string> TapOn(engine::InputInjector& input, engine::Ref<engine::GameObject> object, int64_t settleMs) {
    co_await Settle(0);
    engine::GameObject* live = object.Get();
    if (!live) co_return "the element to tap has gone";
    if (!live->ActiveInHierarchy()) co_return PathOf(*live) + " is hidden";
    const engine::EventSystem* events = engine::EventSystem::Current();
    const std::optional<engine::Vec2> at = events ? events->PressPoint(*live) : std::nullopt;
    if (!at) co_return PathOf(*live) + " is covered";
    input.TouchDown(kTapFinger, *at);
    co_await engine::NextFrame();
    input.TouchUp(kTapFinger);
    co_await engine::NextFrame();
    co_await Settle(settleMs);
    co_return std::string();
}

// Taps the element `element` of the shown window `window`.
engine::Task<std::string> TapElement(engine::InputInjector& input, std::string window, std::string element, int64_t settleMs) {
    game::IUIView* shown = Windows().GetUI(window);
    engine::GameObject* root = shown ? shown->PanelRoot() : nullptr;
    engine::GameObject* found = root ? root->FindDescendant(element) : nullptr;
    if (!found) co_return window + " shows no " + element;
    co_return co_await TapOn(input, engine::Ref<engine::GameObject>(found), settleMs);
}

// Turns carousel `view` (a tab strip, a filter wheel) to item `index` as a player does: a tap
// on the item's cell when it shows, else on the shown cell nearest to it, which turns to the
// middle and brings the next ones into view.
template <class View>
engine::Task<std::string> TapCarouselItem(engine::InputInjector& input, engine::Ref<View> view, int32_t index) {
    const int32_t turns = view ? view->ItemCount() + 1 : 0;
    for (int32_t turn = 0; turn < turns; ++turn) {
        View* live = view.Get();
        if (!live) co_return "the carousel has gone";
        if (live->Context->SelectedIndex == index) co_return std::string();
        engine::GameObject* nearest = nullptr;
        int32_t distance = 0;
        for (auto* cell : live->VisibleCells()) {
            if (!cell->GetGameObject().ActiveInHierarchy()) continue;
            const int32_t away = std::abs(live->Circular(cell->Index) - index);
            if (!nearest || away < distance) {
                nearest = &cell->GetGameObject();
                distance = away;
            }
        }
        if (!nearest) co_return PathOf(live->GetGameObject()) + " shows no item";
        std::string failed = co_await TapOn(input, engine::Ref<engine::GameObject>(nearest), 800);
        if (!failed.empty()) co_return failed;
    }
    co_return "the carousel did not turn to item " + std::to_string(index);
}

// A tab of a tab group tapped. A tab that another group's choice hides (a page's own tabs,
// hidden while another page shows) is brought back first by tapping the tabs the groups
// opened on, in order, until it shows.
engine::Task<std::string> TapTab(engine::InputInjector& input, engine::Ref<engine::GameObject> tab,
                                 std::vector<engine::Ref<engine::GameObject>> openingTabs) {
    for (const engine::Ref<engine::GameObject>& opening : openingTabs) {
        const engine::GameObject* live = tab.Get();
        if (!live || live->ActiveInHierarchy()) break;
        const engine::GameObject* back = opening.Get();
        const auto* button = back ? back->GetComponent<game::StateButton>() : nullptr;
        if (!button || !back->ActiveInHierarchy() || button->Selected()) continue;
        if (std::string failed = co_await TapOn(input, opening, 800); !failed.empty()) co_return failed;
    }
    co_return co_await TapOn(input, tab, 800);
}

// Inside a list's content (a cell's own tabs belong to the cell, not the window).
bool InListCell(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::GameObject* at = &object; at && at != &root; at = at->Parent())
        if (const engine::GameObject* parent = at->Parent())
            if (auto* scroll = parent->GetComponent<engine::ScrollRect>(); scroll && scroll->content &&
                                                                           &scroll->content->GetGameObject() == at)
                return true;
    return false;
}

// The steps of a state, tapping through the gallery's injector.
using TapStaging = std::function<engine::Task<std::string>(engine::InputInjector&)>;

// A tap on `element` of the shown window `window`.
TapStaging TapStep(std::string window, std::string element, int64_t settleMs = 800) {
    return [window, element, settleMs](engine::InputInjector& input) { return TapElement(input, window, element, settleMs); };
}

// A staging that taps nothing, its steps taken by the game's code.
engine::Task<std::string> RunUntapped(std::function<engine::Task<void>()> steps) {
    co_await steps();
    co_return std::string();
}
TapStaging Untapped(std::function<engine::Task<void>()> steps) {
    return [steps](engine::InputInjector&) { return RunUntapped(steps); };
}

// The result window `window` of the battle under it shown again for a lost battle.
engine::Task<void> ShowLost(std::string window, void (game::GameplayLogic::*show)(int32_t)) {
    Windows().CloseUI(window);
    co_await engine::NextFrame();
    (Battle().*show)(0);
    co_await engine::WaitUntil([window] { return Windows().IsLoaded(window); });
}
TapStaging Lost(std::string window, void (game::GameplayLogic::*show)(int32_t)) {
    return Untapped([window, show] { return ShowLost(window, show); });
}

// A version file that gives its own tip and an update link.
engine::Task<void> ShowUpdateLink() {
    Windows().CloseUI("UIVersionUpdate");
    co_await engine::NextFrame();
    game::VersionFile file = game::VersionData::Instance().data.value_or(game::VersionFile{});
    file.downloadTip = "新版本已经发布，请前往下载。";
    file.downloadLink = "https://127.0.0.1/client";
    game::VersionData::Instance().data = file;
    Windows().OpenUI("UIVersionUpdate");
    co_await engine::WaitUntil([] { return Windows().IsLoaded("UIVersionUpdate"); });
}

// The hero list's element wheel turned to its second element: the roster of that element.
engine::Task<std::string> FilterHeroList(engine::InputInjector& input) {
    auto* list = Windows().GetUI<game::UIHeroList>();
    if (!list || !list->Ctrl() || !list->Ctrl()->elementFilterList) co_return "the hero list has no element wheel";
    co_return co_await TapCarouselItem(input, engine::Ref<game::ElementFilterScrollView>(list->Ctrl()->elementFilterList), 1);
}

// The states the gallery stages beyond the window's tabs, per window, in their order.
const std::map<std::string, std::vector<std::pair<std::string, TapStaging>>>& StagedStates() {
    using Logic = game::GameplayLogic;
    static const std::map<std::string, std::vector<std::pair<std::string, TapStaging>>> states = {
        {"UIBattleEnd", {{"lost", Lost("UIBattleEnd", &Logic::ShowBattleEnd)}}},
        {"UIBattleEndChallenge", {{"lost", Lost("UIBattleEndChallenge", &Logic::ShowBattleEndChallenge)}}},
        {"UIBattleEndTrial", {{"lost", Lost("UIBattleEndTrial", &Logic::ShowBattleEndTrial)}}},
        {"UIBattleEndLesson", {{"lost", Lost("UIBattleEndLesson", &Logic::ShowBattleEndLesson)}}},
        {"UIBattleEndDungeon", {{"lost", Lost("UIBattleEndDungeon", &Logic::ShowBattleEndDungeon)}}},
        // The hero list and the bag open with their side panels folded: the filter button
        // opens them, and a tap on an element of the hero list's wheel filters the roster.
        {"UIHeroList", {{"expanded", TapStep("UIHeroList", "buttonExpand")}, {"filtered", FilterHeroList}}},
        {"UIBag", {{"expanded", TapStep("UIBag", "buttonExpand")}}},
        {"UIVersionUpdate", {{"link", Untapped(ShowUpdateLink)}}},
    };
    return states;
}

}  // namespace

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, staging] : Scenes()) names.push_back(name);
    return names;
}

bool StageScene(const std::string& name, const FramePump& pump, engine::InputInjector& input) {
    LeaveScene(pump, input);
    Windows().CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
    for (const auto& [sceneName, staging] : Scenes())
        if (sceneName == name) return staging(pump, input);
    return false;
}

void LeaveScene(const FramePump& pump, engine::InputInjector& input) {
    auto& guide = game::GuideLogic::Instance();
    if (guide.inGuide) {
        guide.Reset();
        Windows().CloseUI<game::UIGuide>();
    }
    if (Windows().GetUI<game::UIPlot>()) game::PlotManager::Instance().QuitPlot();
    LeaveScenes(pump);
    // A held drag is let go once its battle has gone: it sends no turn.
    input.TouchUp(1);
    if (pump) pump();
}

void BackToMainScreen(const FramePump& pump) {
    LeaveScenes(pump);
    game::UIManager::Instance().CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
}

std::vector<WindowState> StatesOf(const std::string& name, engine::InputInjector& input) {
    std::vector<WindowState> states;
    game::IUIView* window = Windows().GetUI(name);
    engine::GameObject* root = window ? window->PanelRoot() : nullptr;
    if (!root) return states;
    std::set<std::string> taken;
    auto add = [&](std::string state, TapStaging steps) {
        while (!taken.insert(state).second) state += "+";
        states.push_back({std::move(state), [steps = std::move(steps), in = &input] { return steps(*in); }});
    };
    // Each further tab of the window's tab groups, tapped.
    std::vector<game::StateButtonGroup*> groups;
    std::vector<engine::Ref<engine::GameObject>> openingTabs;
    for (game::StateButtonGroup* group : root->GetComponentsInChildren<game::StateButtonGroup>()) {
        if (InListCell(group->GetGameObject(), *root)) continue;
        groups.push_back(group);
        const int32_t selected = group->SelectedIndex();
        if (selected >= 0 && static_cast<size_t>(selected) < group->stateButtons.size())
            if (game::StateButton* tab = group->stateButtons[static_cast<size_t>(selected)].Get())
                openingTabs.emplace_back(tab->GetGameObject());
    }
    for (game::StateButtonGroup* group : groups) {
        for (size_t i = 0; i < group->stateButtons.size(); ++i) {
            game::StateButton* tab = group->stateButtons[i].Get();
            if (!tab || static_cast<int32_t>(i) == group->SelectedIndex() || !tab->GetGameObject().ActiveInHierarchy()) continue;
            add(tab->GetGameObject().Name(),
                [ref = engine::Ref<engine::GameObject>(tab->GetGameObject()), openingTabs](engine::InputInjector& in) {
                    return TapTab(in, ref, openingTabs);
                });
        }
    }
    // Each further tab of its tab strips, tapped (the strip turns it to the middle).
    for (game::TabScrollView* strip : root->GetComponentsInChildren<game::TabScrollView>()) {
        if (InListCell(strip->GetGameObject(), *root)) continue;
        for (int32_t i = 0; i < strip->ItemCount(); ++i) {
            if (i == strip->Context->SelectedIndex) continue;
            add("tab" + std::to_string(i), [ref = engine::Ref<game::TabScrollView>(strip), i](engine::InputInjector& in) {
                return TapCarouselItem(in, ref, i);
            });
        }
    }
    if (auto it = StagedStates().find(name); it != StagedStates().end())
        for (const auto& [state, steps] : it->second) add(state, steps);
    return states;
}

game::IUIView* OpenForShow(const std::string& name, const FramePump& pump) {
    auto& ui = game::UIManager::Instance();
    LeaveScenes(pump);
    ui.CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
    if (auto it = Stagings().find(name); it != Stagings().end()) {
        if (!pump) return nullptr;
        auto steps = it->second();
        PumpUntil(pump, [&] { return steps.IsCompleted(); });
        return ui.GetUI(name);
    }
    if (auto it = TabWindows().find(name); it != TabWindows().end()) {
        auto* main = ui.GetUI<game::UIMain>();
        if (!main || !main->Ctrl()) return nullptr;
        main->SetTabState(it->second);
        return ui.GetUI(name);
    }
    if (auto it = OpenedOverTabWindows().find(name); it != OpenedOverTabWindows().end() && pump)
        if (auto* main = ui.GetUI<game::UIMain>(); main && main->Ctrl()) {
            main->SetTabState(TabWindows().at(it->second));
            PumpUntil(pump, [&] { return ui.IsLoaded(it->second); });
        }
    std::shared_ptr<game::UIOpenUIParamBase> param;
    if (auto it = Preparations().find(name); it != Preparations().end()) param = it->second();
    return ui.OpenUI(name, std::move(param));
}

}  // namespace gallery
