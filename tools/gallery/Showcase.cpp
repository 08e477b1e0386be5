#include "tools/gallery/Showcase.h"

#include <functional>
#include <map>

#include <httplib.h>

#include "game/boot/GameRegister.h"
#include "game/config/ConstItem.h"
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
#include "game/player/RewardInfo.h"
#include "game/player/RewardUIInfo.h"
#include "game/playerui/UICostConfirm.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIInfo.h"
#include "game/core/GameConfig.h"
#include "game/ui/IUIView.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/SampleAccount.h"

namespace gallery {

SampleServers::SampleServers(const std::string& accountFile) {
    auto account = localserver::SampleAccount::Load(accountFile, &error);
    if (!account) return;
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
    game::GameConfig::checkVersion = true;
    game::GameConfig::verlink = "http://127.0.0.1:" + std::to_string(port) + "/version2.txt";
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
        {"UILevelUp",
         [] {
             auto p = std::make_shared<game::UILevelUpParam>();
             p->fromLevel = 12;
             p->toLevel = 13;
             return p;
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
    };
    return preparations;
}

}  // namespace

game::IUIView* OpenForShow(const std::string& name) {
    auto& ui = game::UIManager::Instance();
    ui.CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
    std::shared_ptr<game::UIOpenUIParamBase> param;
    if (auto it = Preparations().find(name); it != Preparations().end()) param = it->second();
    return ui.OpenUI(name, std::move(param));
}

}  // namespace gallery
