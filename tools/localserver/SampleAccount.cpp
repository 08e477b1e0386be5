#include "tools/localserver/SampleAccount.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "CmdAccount.pb.h"
#include "CmdSystem.pb.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/CommandPolicy.h"
#include "game/protocol/Proto.h"
#include "game/protocol/SchemaFiles.h"

namespace localserver {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;

const google::protobuf::Message* ReplyPrototype(int32_t cmd) {
    const game::CommandPolicy* command = game::FindCommand(cmd);
    if (!command || command->IsPush()) return nullptr;
    const auto& files = game::SchemaFiles();  // links every generated message in
    if (files.empty()) return nullptr;
    const std::string type = files.front()->package() + ".Cmd" + std::string(command->name) + "RspMsg";
    const auto* descriptor = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(type);
    if (!descriptor) return nullptr;
    return google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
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

const game::CommandPolicy* CommandNamed(const std::string& name) {
    for (const auto& command : game::AllCommands())
        if (command.name == name) return &command;
    return nullptr;
}

// The commands of the session, which the server answers itself from the token.
bool IsSessionCommand(int32_t cmd) {
    return cmd == CmdCode::HeartBeat || cmd == CmdCode::Login || cmd == CmdCode::Relogin ||
           cmd == CmdCode::LoginWithToken || cmd == CmdCode::LoginSdkBelvatt;
}

std::string CommandLabel(int32_t cmd) {
    const game::CommandPolicy* command = game::FindCommand(cmd);
    return command ? std::string(command->name) + " (" + std::to_string(cmd) + ")" : "command " + std::to_string(cmd);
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
    auto account = Parse(text.str(), error);
    if (!account && error) *error = file.string() + ": " + *error;
    return account;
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
    const auto replies = root.find("replies");
    if (replies == root.end()) return account;
    if (!replies->is_object()) return fail("\"replies\" is not an object of replies by command name");
    for (const auto& [name, given] : replies->items()) {
        const game::CommandPolicy* command = CommandNamed(name);
        if (!command) return fail("no command is named " + name);
        if (command->IsPush()) return fail(name + " is a push, not a request");
        if (IsSessionCommand(command->id)) return fail(name + " is answered by the server itself");
        const google::protobuf::Message* prototype = ReplyPrototype(command->id);
        if (!prototype) return fail(name + " has no reply message");
        const nlohmann::json list = given.is_array() ? given : nlohmann::json::array({given});
        if (list.empty()) return fail("the reply list of " + name + " is empty");
        Script script;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "reply of " + name + (given.is_array() ? " #" + std::to_string(i + 1) : "");
            if (!list[i].is_object()) return fail(where + " is not an object");
            std::unique_ptr<google::protobuf::Message> message(prototype->New());
            const auto status = google::protobuf::util::JsonStringToMessage(list[i].dump(), message.get());
            if (!status.ok()) return fail(where + ": " + status.ToString());
            script.bodies.push_back(Serialize(*message));
        }
        account.replies[command->id] = std::move(script);
    }
    return account;
}

std::vector<int32_t> SampleAccount::ScriptedCommands() const {
    std::vector<int32_t> ids;
    for (const auto& [cmd, script] : replies) ids.push_back(cmd);
    return ids;
}

void SampleAccount::Note(const std::string& line) const {
    if (log) {
        log(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool SampleAccount::AnswerSession(GameServer& server, const Request& request) const {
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
        default: return false;
    }
}

bool SampleAccount::Handle(GameServer& server, const Request& request) {
    if (AnswerSession(server, request)) return true;
    auto it = replies.find(request.cmd);
    if (it == replies.end()) return false;
    Script& script = it->second;
    Send(server, request, 0, script.bodies[script.next]);
    if (script.next + 1 < script.bodies.size()) ++script.next;
    return true;
}

void SampleAccount::Answer(GameServer& server, const Request& request) {
    if (Handle(server, request)) return;
    // An empty success body reads as the default message of whatever reply the client
    // expects, so a command the file does not script yet leaves its feature without data
    // instead of stopping the client.
    if (emptyAnswered.insert(request.cmd).second) Note("localserver: empty answer for " + CommandLabel(request.cmd));
    Send(server, request, 0, {});
}

GameServer::Handler SampleAccount::Handler(LogSink sink) const {
    auto account = std::make_shared<SampleAccount>(*this);
    account->log = std::move(sink);
    return [account](GameServer& server, const Request& request) { account->Answer(server, request); };
}

}  // namespace localserver
