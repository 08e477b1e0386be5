#include "tools/localserver/SampleAccount.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "CmdAccount.pb.h"
#include "CmdAchievement.pb.h"
#include "CmdActivity.pb.h"
#include "CmdBattlePass.pb.h"
#include "CmdCurrency.pb.h"
#include "CmdDebug.pb.h"
#include "CmdDraw.pb.h"
#include "CmdEquip.pb.h"
#include "CmdFriend.pb.h"
#include "CmdGuide.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "CmdMail.pb.h"
#include "CmdPay.pb.h"
#include "CmdPlayStyle.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdRanking.pb.h"
#include "CmdSetting.pb.h"
#include "CmdStage.pb.h"
#include "CmdStore.pb.h"
#include "CmdSystem.pb.h"
#include "CmdWonderland.pb.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/CommandPolicy.h"
#include "game/protocol/Proto.h"

namespace localserver {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;

const google::protobuf::Message* ReplyPrototype(int32_t cmd) {
    // The commands whose replies the account file may give; a feature adds its load here.
    switch (cmd) {
        case CmdCode::LoadPlayerData: return &Proto::CmdLoadPlayerDataRspMsg::default_instance();
        case CmdCode::LoadItemData: return &Proto::CmdLoadItemDataRspMsg::default_instance();
        case CmdCode::LoadCurrencyData: return &Proto::CmdLoadCurrencyDataRspMsg::default_instance();
        case CmdCode::LoadDebugCmdData: return &Proto::CmdLoadDebugCmdDataRspMsg::default_instance();
        case CmdCode::LoadSettingData: return &Proto::CmdLoadSettingDataRspMsg::default_instance();
        case CmdCode::LoadFriendData: return &Proto::CmdLoadFriendDataRspMsg::default_instance();
        case CmdCode::LoadRankingData: return &Proto::CmdLoadRankingDataRspMsg::default_instance();
        case CmdCode::LoadMailData: return &Proto::CmdLoadMailDataRspMsg::default_instance();
        case CmdCode::LoadPlayStyleData: return &Proto::CmdLoadPlayStyleDataRspMsg::default_instance();
        case CmdCode::LoadHeroData: return &Proto::CmdLoadHeroDataRspMsg::default_instance();
        case CmdCode::LoadEquipData: return &Proto::CmdLoadEquipDataRspMsg::default_instance();
        case CmdCode::LoadWonderlandData: return &Proto::CmdLoadWonderlandDataRspMsg::default_instance();
        case CmdCode::LoadStageData: return &Proto::CmdLoadStageDataRspMsg::default_instance();
        case CmdCode::LoadGuideData: return &Proto::CmdLoadGuideDataRspMsg::default_instance();
        // The shop's and the social windows' loads.
        case CmdCode::LoadStoreData: return &Proto::CmdLoadStoreDataRspMsg::default_instance();
        case CmdCode::LoadPayData: return &Proto::CmdLoadPayDataRspMsg::default_instance();
        case CmdCode::LoadDrawData: return &Proto::CmdLoadDrawDataRspMsg::default_instance();
        case CmdCode::LoadActivityPool: return &Proto::CmdLoadActivityPoolRspMsg::default_instance();
        case CmdCode::LoadDrawLog: return &Proto::CmdLoadDrawLogRspMsg::default_instance();
        case CmdCode::LoadBattlePassData: return &Proto::CmdLoadBattlePassDataRspMsg::default_instance();
        case CmdCode::LoadActivityData: return &Proto::CmdLoadActivityDataRspMsg::default_instance();
        case CmdCode::LoadAchievementData: return &Proto::CmdLoadAchievementDataRspMsg::default_instance();
        case CmdCode::LoadRanking: return &Proto::CmdLoadRankingRspMsg::default_instance();
        case CmdCode::LoadRankingAppend: return &Proto::CmdLoadRankingAppendRspMsg::default_instance();
        case CmdCode::LoadMessages: return &Proto::CmdLoadMessagesRspMsg::default_instance();
        case CmdCode::SearchFriend: return &Proto::CmdSearchFriendRspMsg::default_instance();
        case CmdCode::LoadPlayerInfo: return &Proto::CmdLoadPlayerInfoRspMsg::default_instance();
        default: return nullptr;
    }
}

namespace {

std::string Serialize(const google::protobuf::Message& message) {
    std::string bytes;
    message.SerializeToString(&bytes);
    return bytes;
}

void Send(GameServer& server, const Request& request, int16_t code, const std::string& body) {
    const auto* data = reinterpret_cast<const uint8_t*>(body.data());
    server.SendReply(request.connection, request.cmd, request.order, code, true, std::span<const uint8_t>(data, body.size()));
}

template <class M>
std::optional<M> BodyOf(const Request& request) {
    M message;
    if (!message.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()))) return std::nullopt;
    return message;
}

int32_t CommandId(const std::string& name) {
    for (const auto& command : game::AllCommands())
        if (command.name == name) return command.id;
    return -1;
}

}  // namespace

std::optional<SampleAccount> SampleAccount::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

std::optional<SampleAccount> SampleAccount::Parse(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SampleAccount> {
        if (error) *error = why;
        return std::nullopt;
    };
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return fail("the account file is not a JSON object");
    SampleAccount account;
    account.accountName = root.value("accountName", std::string("traveller"));
    account.token = root.value("token", std::string());
    account.newGuide = root.value("newGuide", false);
    if (account.token.empty()) return fail("the account file gives no session token");
    if (auto replies = root.find("replies"); replies != root.end() && replies->is_object()) {
        for (const auto& [name, body] : replies->items()) {
            const int32_t cmd = CommandId(name);
            const google::protobuf::Message* prototype = ReplyPrototype(cmd);
            if (!prototype) return fail("no reply of command " + name + " can be given");
            std::unique_ptr<google::protobuf::Message> message(prototype->New());
            const auto status = google::protobuf::util::JsonStringToMessage(body.dump(), message.get());
            if (!status.ok()) return fail("reply of " + name + ": " + status.ToString());
            account.replies[cmd] = Serialize(*message);
        }
    }
    return account;
}

bool SampleAccount::Handle(GameServer& server, const Request& request) const {
    switch (request.cmd) {
        case CmdCode::HeartBeat: {
            Proto::CmdHeartBeatRspMsg reply;
            reply.set_servertime(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
            Send(server, request, 0, Serialize(reply));
            return true;
        }
        case CmdCode::Login: {
            Proto::CmdLoginRspMsg reply;
            reply.set_token(token);
            reply.set_newguide(newGuide);
            Send(server, request, 0, Serialize(reply));
            return true;
        }
        case CmdCode::LoginWithToken: {
            auto body = BodyOf<Proto::CmdLoginWithTokenReqMsg>(request);
            Proto::CmdLoginWithTokenRspMsg reply;
            reply.set_success(body && body->token() == token);
            if (reply.success()) {
                reply.set_token(token);
                reply.set_newguide(newGuide);
                reply.set_accountname(accountName);
            }
            Send(server, request, 0, Serialize(reply));
            return true;
        }
        case CmdCode::Relogin: {
            auto body = BodyOf<Proto::CmdReloginReqMsg>(request);
            if (!body || body->token() != token) {
                Send(server, request, 1, {});
                return true;
            }
            Proto::CmdReloginRspMsg reply;
            reply.set_token(token);
            Send(server, request, 0, Serialize(reply));
            return true;
        }
        case CmdCode::LoginSdkBelvatt: {
            Send(server, request, 0, Serialize(Proto::CmdLoginSdkBelvattRspMsg()));
            Proto::CmdPushLoginSdkBelvattResultRspMsg push;
            push.set_success(true);
            push.set_token(token);
            push.set_newguide(newGuide);
            const std::string bytes = Serialize(push);
            server.SendReply(request.connection, CmdCode::PushLoginSdkBelvattResult, 0, 0, true,
                             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
            return true;
        }
        default: break;
    }
    if (auto it = replies.find(request.cmd); it != replies.end()) {
        Send(server, request, 0, it->second);
        return true;
    }
    return false;
}

GameServer::Handler SampleAccount::Handler() const {
    auto account = std::make_shared<SampleAccount>(*this);
    return [account](GameServer& server, const Request& request) {
        if (account->Handle(server, request)) return;
        // A command the account file has no answer for gets an empty success body: it reads
        // as the default message of whatever reply the client expects, so a feature whose
        // load is not in the file yet starts with no data instead of stopping the join.
        std::fprintf(stderr, "localserver: empty answer for command %d\n", request.cmd);
        Send(server, request, 0, {});
    };
}

}  // namespace localserver
