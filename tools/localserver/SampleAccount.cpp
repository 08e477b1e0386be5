/*
 * Turns a JSON account file into serialised protobuf replies and answers requests with them. Load
 * reads the file and Parse encodes each scripted reply and push at once, so a wrong name or field
 * shows at load and not during play. Handle lets AnswerSession deal with the session commands,
 * then plays the script of the command, with the position in each script kept between requests.
 * Handler takes another path: it wraps the account in a Sandbox that answers instead.
 */
#include "tools/localserver/SampleAccount.h"

#include "tools/localserver/Sandbox.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <span>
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

namespace {

// The message type is found by name: the command Login gives CmdLoginRspMsg in the package of the
// first schema file. Pushes follow the same pattern, RspMsg included. The result is null for an
// unknown command or type; otherwise it belongs to the factory, and callers make their own message
// from it with New.
const google::protobuf::Message* PrototypeOf(const game::CommandPolicy* command) {
    if (!command) return nullptr;
    const auto& files = game::SchemaFiles();  // links every generated message in
    if (files.empty()) return nullptr;
    const std::string type = files.front()->package() + ".Cmd" + std::string(command->name) + "RspMsg";
    const auto* descriptor = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(type);
    if (!descriptor) return nullptr;
    return google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
}

}  // namespace

// A push id gives null here and a request id gives null in PushPrototype, so a caller cannot mix
// up the two kinds.
const google::protobuf::Message* ReplyPrototype(int32_t cmd) {
    const game::CommandPolicy* command = game::FindCommand(cmd);
    return command && !command->IsPush() ? PrototypeOf(command) : nullptr;
}

const google::protobuf::Message* PushPrototype(int32_t cmd) {
    const game::CommandPolicy* command = game::FindCommand(cmd);
    return command && command->IsPush() ? PrototypeOf(command) : nullptr;
}

namespace {

std::string Serialize(const google::protobuf::Message& message) {
    std::string bytes;
    message.SerializeToString(&bytes);
    return bytes;
}

// Only a view: the string must outlive its use. A temporary is enough for SendReply, which copies
// the bytes before it returns.
std::span<const uint8_t> BytesOf(const std::string& body) {
    return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
}


template <class M>
std::optional<M> BodyOf(const Request& request) {
    // A body that does not parse gives none, which the session commands treat like a wrong token.
    M message;
    if (!message.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()))) return std::nullopt;
    return message;
}


// The commands of the session, which the server answers itself from the token.
bool IsSessionCommand(int32_t cmd) {
    // Must name the same commands as the switch in AnswerSession. Handle asks that first, so a
    // script for one of these would never be played, and Parse refuses it.
    return cmd == CmdCode::HeartBeat || cmd == CmdCode::Login || cmd == CmdCode::Relogin ||
           cmd == CmdCode::LoginWithToken || cmd == CmdCode::LoginSdkBelvatt;
}


// `json` in the protobuf JSON form of `prototype`, serialised; none with the parser's reason.
std::optional<std::string> MessageFromJson(const google::protobuf::Message& prototype, const nlohmann::json& json,
                                           std::string& why) {
    std::unique_ptr<google::protobuf::Message> message(prototype.New());
    // With the parser's default options a field unknown to the message is an error, so a misspelt
    // field name in the account file is reported and not ignored.
    const auto status = google::protobuf::util::JsonStringToMessage(json.dump(), message.get());
    if (!status.ok()) {
        why = status.ToString();
        return std::nullopt;
    }
    return Serialize(*message);
}

}  // namespace

// Repeats the command and order of the request, which tie the reply to it. The frame is marked as
// having a body even when `body` is empty.
void SendBody(GameServer& server, const Request& request, int16_t code, const std::string& body) {
    server.SendReply(request.connection, request.cmd, request.order, code, true, BytesOf(body));
}

// Names must match exactly, case included; null when none does.
const game::CommandPolicy* CommandNamed(const std::string& name) {
    for (const auto& command : game::AllCommands())
        if (command.name == name) return &command;
    return nullptr;
}

// An id without a command, say 77, becomes "command 77"; a known one reads as its name with the id
// in brackets.
std::string CommandLabel(int32_t cmd) {
    const game::CommandPolicy* command = game::FindCommand(cmd);
    return command ? std::string(command->name) + " (" + std::to_string(cmd) + ")" : "command " + std::to_string(cmd);
}

std::optional<SampleAccount> SampleAccount::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto account = Parse(text.str(), error);
    // Parse knows only the text, so the file's name is put before its reason here.
    if (!account && error) *error = file.string() + ": " + *error;
    // A relative overlay is meant from the account file's folder, not the working directory:
    // "../x" in data/large/account.json becomes data/x. An absolute path stays as given.
    if (account && !account->assetsOverlay.empty() && account->assetsOverlay.is_relative())
        account->assetsOverlay = (file.parent_path() / account->assetsOverlay).lexically_normal();
    return account;
}

std::optional<SampleAccount> SampleAccount::Parse(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SampleAccount> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Exceptions are turned off, so malformed text gives a discarded value, which is no object and
    // fails on the next line.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return fail("the account file is not a JSON object");
    SampleAccount account;
    account.accountName = root.value("accountName", std::string("traveller"));
    account.token = root.value("token", std::string());
    account.newGuide = root.value("newGuide", false);
    // Required because the session replies hand the token out, and LoginWithToken and Relogin
    // compare the client's token with it.
    if (account.token.empty()) return fail("the account file gives no session token");
    if (const auto overlay = root.find("assetsOverlay"); overlay != root.end()) {
        if (!overlay->is_string() || overlay->get<std::string>().empty())
            return fail("\"assetsOverlay\" is not the name of a folder");
        account.assetsOverlay = overlay->get<std::string>();
    }
    if (const auto sandbox = root.find("sandbox"); sandbox != root.end()) {
        if (!sandbox->is_object()) return fail("\"sandbox\" is not an object");
        account.extra = *sandbox;
    }
    // The whole document is kept as parsed, beside the fields taken out of it.
    account.root = root;
    const auto replies = root.find("replies");
    // An account without scripted replies is valid; the session commands still work.
    if (replies == root.end()) return account;
    if (!replies->is_object()) return fail("\"replies\" is not an object of replies by command name");
    for (const auto& [name, given] : replies->items()) {
        const game::CommandPolicy* command = CommandNamed(name);
        if (!command) return fail("no command is named " + name);
        if (command->IsPush()) return fail(name + " is a push, not a request");
        if (IsSessionCommand(command->id)) return fail(name + " is answered by the server itself");
        const google::protobuf::Message* prototype = ReplyPrototype(command->id);
        if (!prototype) return fail(name + " has no reply message");
        // A single reply becomes a list of one, so both forms go through the same loop.
        const nlohmann::json list = given.is_array() ? given : nlohmann::json::array({given});
        // Handle reads an entry of the script without checking its size, so each stored script
        // must hold at least one.
        if (list.empty()) return fail("the reply list of " + name + " is empty");
        std::vector<Answer> script;
        for (size_t i = 0; i < list.size(); ++i) {
            // Entries are counted from 1 in messages, and only when the file gave a list.
            const std::string where = "reply of " + name + (given.is_array() ? " #" + std::to_string(i + 1) : "");
            const nlohmann::json& entry = list[i];
            if (!entry.is_object()) return fail(where + " is not an object");
            // A reply with pushes is wrapped; no reply message has a field named "pushes".
            const bool wrapped = entry.contains("pushes");
            // Without this check, a reply field written beside "pushes" instead of inside "reply"
            // would be lost silently.
            if (wrapped)
                for (const auto& [key, value] : entry.items())
                    if (key != "reply" && key != "pushes")
                        return fail(where + " holds \"" + key + "\" beside its \"reply\" and \"pushes\"");
            // A wrapped entry may leave out "reply"; the command then gets a message with no field
            // set, followed by its pushes.
            const nlohmann::json body = wrapped ? entry.value("reply", nlohmann::json::object()) : entry;
            if (!body.is_object()) return fail(where + " is not an object");
            Answer reply;
            std::string why;
            auto bytes = MessageFromJson(*prototype, body, why);
            if (!bytes) return fail(where + ": " + why);
            reply.body = std::move(*bytes);
            if (wrapped) {
                const nlohmann::json& pushes = entry["pushes"];
                if (!pushes.is_array()) return fail("the pushes after the " + where + " are not a list");
                for (size_t p = 0; p < pushes.size(); ++p) {
                    const std::string at = "push #" + std::to_string(p + 1) + " after the " + where;
                    // One name per list element keeps the pushes in the order written; the keys of
                    // a single JSON object would come back sorted by name.
                    if (!pushes[p].is_object() || pushes[p].size() != 1)
                        return fail(at + " is not one push name with its body");
                    const auto only = pushes[p].begin();
                    const std::string pushName = only.key();
                    const nlohmann::json& pushBody = only.value();
                    const game::CommandPolicy* push = CommandNamed(pushName);
                    if (!push) return fail(at + ": no command is named " + pushName);
                    if (!push->IsPush()) return fail(at + ": " + pushName + " is a request, not a push");
                    const google::protobuf::Message* pushPrototype = PushPrototype(push->id);
                    if (!pushPrototype) return fail(at + ": " + pushName + " has no message");
                    if (!pushBody.is_object()) return fail(at + ": the body of " + pushName + " is not an object");
                    auto pushBytes = MessageFromJson(*pushPrototype, pushBody, why);
                    if (!pushBytes) return fail(at + ": " + pushName + ": " + why);
                    reply.pushes.emplace_back(push->id, std::move(*pushBytes));
                }
            }
            script.push_back(std::move(reply));
        }
        // Stored by id, since a request carries the id and not the name.
        account.answers[command->id] = std::move(script);
    }
    return account;
}

// Session commands are not among these, as Parse accepts no script for them.
std::vector<int32_t> SampleAccount::ScriptedCommands() const {
    std::vector<int32_t> ids;
    for (const auto& [cmd, script] : answers) ids.push_back(cmd);
    return ids;
}

// Returns a short text saying what was sent, or none when the command is not a session command and
// nothing was sent. A refusal also returns text, because the request has been answered.
std::optional<std::string> SampleAccount::AnswerSession(GameServer& server, const Request& request,
                                                        std::optional<int64_t> nowMs) const {
    switch (request.cmd) {
        case CmdCode::HeartBeat: {
            Proto::CmdHeartBeatRspMsg reply;
            // A time given by the caller takes the place of the system clock; both are
            // milliseconds, the clock's counted from the Unix epoch.
            reply.set_servertime(nowMs ? *nowMs
                                       : std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
            SendBody(server, request, 0, Serialize(reply));
            return "the server's clock";
        }
        // The request's body is not read, so the reply is the same whatever the client sends.
        case CmdCode::Login: {
            Proto::CmdLoginRspMsg reply;
            reply.set_token(token);
            reply.set_newguide(newGuide);
            SendBody(server, request, 0, Serialize(reply));
            return "the session";
        }
        case CmdCode::LoginWithToken: {
            auto body = BodyOf<Proto::CmdLoginWithTokenReqMsg>(request);
            Proto::CmdLoginWithTokenRspMsg reply;
            // A refusal here is a normal reply with result code 0, success false and no token.
            // Relogin instead refuses with result code 1 and an empty body.
            reply.set_success(body && body->token() == token);
            if (reply.success()) {
                reply.set_token(token);
                reply.set_newguide(newGuide);
                reply.set_accountname(accountName);
            }
            SendBody(server, request, 0, Serialize(reply));
            return reply.success() ? "the session" : "a refusal (another token)";
        }
        case CmdCode::Relogin: {
            auto body = BodyOf<Proto::CmdReloginReqMsg>(request);
            if (!body || body->token() != token) {
                SendBody(server, request, 1, {});
                return "result 1 (another token)";
            }
            Proto::CmdReloginRspMsg reply;
            reply.set_token(token);
            SendBody(server, request, 0, Serialize(reply));
            return "the session";
        }
        // The reply itself is empty; the token follows in a push on the same connection. Both are
        // posted in this order, so the client gets the reply first.
        case CmdCode::LoginSdkBelvatt: {
            SendBody(server, request, 0, Serialize(Proto::CmdLoginSdkBelvattRspMsg()));
            Proto::CmdPushLoginSdkBelvattResultRspMsg push;
            push.set_success(true);
            push.set_token(token);
            push.set_newguide(newGuide);
            server.SendReply(request.connection, CmdCode::PushLoginSdkBelvattResult, 0, 0, true, BytesOf(Serialize(push)));
            return "reply, then " + CommandLabel(CmdCode::PushLoginSdkBelvattResult);
        }
        default: return std::nullopt;
    }
}

// Returns false, with nothing sent, when the command is neither a session command nor scripted.
bool SampleAccount::Handle(GameServer& server, const Request& request) {
    if (AnswerSession(server, request)) return true;
    auto it = answers.find(request.cmd);
    if (it == answers.end()) return false;
    // The first request for a command creates its position at 0. Positions are kept by command
    // alone, so all connections share them.
    size_t& at = next[request.cmd];
    const Answer& answer = it->second[at];
    SendBody(server, request, 0, answer.body);
    // Pushes follow their reply on the request's connection, so the client meets them in the
    // order a server sends them.
    for (const auto& [cmd, body] : answer.pushes) server.SendReply(request.connection, cmd, 0, 0, true, BytesOf(body));
    // The last answer repeats: with three entries, successive requests get entries 0, 1, 2, 2 and
    // so on.
    if (at + 1 < it->second.size()) ++at;
    return true;
}

GameServer::Handler SampleAccount::Handler(LogSink sink, uint64_t seed, std::function<int64_t()> clock) const {
    SandboxOptions options;
    options.log = std::move(sink);
    options.seed = seed;
    options.clock = std::move(clock);
    // Shared because a std::function must be copyable: copies of the handler use one sandbox,
    // which lives as long as the last of them.
    auto sandbox = std::make_shared<Sandbox>(*this, std::move(options));
    return [sandbox](GameServer& server, const Request& request) { sandbox->Answer(server, request); };
}

}  // namespace localserver
