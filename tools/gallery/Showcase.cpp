#include "tools/gallery/Showcase.h"

#include <functional>
#include <map>

#include "game/battleflow/GameplayLogic.h"
#include "game/boot/GameRegister.h"
#include "game/campaign/CommissionDataManager.h"
#include "game/campaign/UICommission.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/config/PropDungeonStage.h"
#include "game/config/PropEquip.h"
#include "game/config/PropItem.h"
#include "game/core/TextUtils.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/MissionDataManager.h"
#include "game/explore/MissionLogic.h"
#include "game/hero/AssistPlayer.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/ItemLogic.h"
#include "game/hero/UIEquipSelect.h"
#include "game/hero/UIHeroList.h"
#include "game/hero/UINewHero.h"
#include "game/hero/UIUseItemSelect.h"
#include "game/player/CostInfo.h"
#include "game/player/ItemDataManager.h"
#include "game/player/RewardInfo.h"
#include "game/playerui/RewardWindowParams.h"
#include "game/playerui/UICostConfirm.h"
#include "game/shop/StoreDataManager.h"
#include "game/shop/StoreLogic.h"
#include "game/shop/UIBuyDrawItem.h"
#include "game/shop/UIBuyPack.h"
#include "game/shop/UIDrawLog.h"
#include "game/social/FriendDataManager.h"
#include "game/social/MailLogic.h"
#include "game/ui/IUIView.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIInfo.h"
#include "game/ui/UILongText.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMessage.h"
#include "tools/gallery/ShowcaseSteps.h"

namespace gallery {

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
    using game::ConstText;
    static const std::map<std::string, ParamMaker> preparations = {
        {"UIReward",
         [] {
             auto p = std::make_shared<game::UIRewardParam>();
             p->rewards = {game::RewardInfo::ValueOf(ConstReward::REWARD_CURRENCY, 1, 300),
                           game::RewardInfo::ValueOf(ConstReward::REWARD_CURRENCY, 4, 5000),
                           game::RewardInfo::ValueOf(ConstReward::REWARD_ITEM, 1, 2)};
             p->tip = game::TextUtils::GetText(ConstText::TEXT_PRESS_OK_TO_CONTINUE);
             return p;
         }},
        // The dialogs as the message service opens them, with a text of the game.
        {"UIMessage", [] { return std::make_shared<game::UIMessageParam>(game::TextUtils::GetText(ConstText::TEXT_STAGE_CHALLENGE_NEED_ENERGY, "20")); }},
        {"UILongText",
         [] {
             return std::make_shared<game::UILongTextParam>(game::TextUtils::GetText(ConstText::TEXT_CONSENT_TITLE),
                                                            game::TextUtils::GetText(ConstText::TEXT_CONSENT_WELCOME),
                                                            nullptr);
         }},
        {"UICostConfirm",
         [] {
             auto p = std::make_shared<game::UICostConfirmParam>();
             p->text = game::TextUtils::GetText(ConstText::TEXT_CONFIRM_OPERATION);
             p->costList = {game::CostInfo::ValueOf(1, 1, 100)};
             return p;
         }},
        {"UIConfirm", [] { return std::make_shared<game::UIConfirmParam>("", game::TextUtils::GetText(ConstText::TEXT_CONFIRM_OPERATION), nullptr, nullptr); }},
        {"UIInfo", [] { return std::make_shared<game::UIInfoParam>("", game::TextUtils::GetText(ConstText::TEXT_PRESS_OK_TO_CONTINUE), nullptr); }},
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

}  // namespace

void BackToMainScreen(const FramePump& pump) {
    LeaveScenes(pump);
    game::UIManager::Instance().CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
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
