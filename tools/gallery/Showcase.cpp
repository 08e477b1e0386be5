#include "tools/gallery/Showcase.h"

#include <map>

#include <httplib.h>

#include "game/boot/GameRegister.h"
#include "game/campaign/CommissionDataManager.h"
#include "game/campaign/UICommission.h"
#include "game/config/PropDungeonStage.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/MissionDataManager.h"
#include "game/explore/MissionLogic.h"
#include "game/config/ConstReward.h"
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
