#include "tools/gallery/Showcase.h"

#include <map>

#include <httplib.h>

#include "engine/core/Task.h"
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
#include "game/core/TextUtils.h"
#include "game/player/CostInfo.h"
#include "game/player/ItemDataManager.h"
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

const std::map<std::string, Staging>& Stagings() {
    static const std::map<std::string, Staging> stagings = {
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

}  // namespace

game::IUIView* OpenForShow(const std::string& name, const FramePump& pump) {
    auto& ui = game::UIManager::Instance();
    ui.CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
    if (auto it = Stagings().find(name); it != Stagings().end()) {
        if (!pump) return nullptr;
        auto steps = it->second();
        PumpUntil(pump, [&] { return steps.IsCompleted(); });
        return ui.GetUI(name);
    }
    std::shared_ptr<game::UIOpenUIParamBase> param;
    if (auto it = Preparations().find(name); it != Preparations().end()) param = it->second();
    return ui.OpenUI(name, std::move(param));
}

}  // namespace gallery
