#pragma once
// An account file of the local game server (assets/LocalServer/account.json): the account's
// name and session token, and under "replies" an answer per command, written in the protobuf
// JSON form of the command's reply message. The answers of the loads and queries are the
// account's state (the sandbox keeps them and answers from them); the others are scripts: a
// list is answered in order, one answer each time, as the first session, a tutorial battle or
// a fixed draw is written. An answer may be followed by the pushes a server sends after it:
// written {"reply": {...}, "pushes": [{"PushAddHero": {...}}, ...]}, each push in its own
// message's JSON form. Under "sandbox" the file may hold what no reply carries (redeem codes,
// the other players), read by the sandbox's rules. "assetsOverlay" may name a folder laid out
// as the assets folder (relative to the file's folder) whose tables the sandbox reads in place
// of the assets' tables of the same name (the large account's heroes and equipment). Every login (password, stored token, SDK
// user id) logs in to the account; the SDK login's outcome follows as push 105; the heartbeat
// gets the server's clock. It checks no password: a development peer on the loopback
// interface only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/message.h>
#include <nlohmann/json.hpp>

#include "game/protocol/CommandPolicy.h"

#include "tools/localserver/GameServer.h"

namespace localserver {

class SampleAccount {
public:
    // Where the server's lines go (one line each, without a line end); stderr when unset.
    using LogSink = std::function<void(const std::string& line)>;

    // The account read from `file`; none (and `error` says why) when it cannot be read, a
    // reply or push does not fit its command's message, or a push is not a push command.
    static std::optional<SampleAccount> Load(const std::filesystem::path& file, std::string* error = nullptr);
    static std::optional<SampleAccount> Parse(const std::string& text, std::string* error = nullptr);

    // Answers one request (on the server's thread) when it is a session command or the file
    // gives its reply, with the reply's pushes after it; false, with nothing sent, otherwise.
    // The place in each scripted list moves on with every answer from it, its last repeating.
    // Logs nothing. (The written answers alone, for tests that script the rest themselves.)
    bool Handle(GameServer& server, const Request& request);
    // A handler for GameServer::SetHandler: a sandbox (Sandbox.h) over its own copy of the
    // account, seeded with `seed`, logging to `log`, its time read from `clock` (UTC ms; empty:
    // the system clock). Throws when the sandbox cannot start.
    GameServer::Handler Handler(LogSink log = {}, uint64_t seed = 1, std::function<int64_t()> clock = {}) const;

    // The session commands, answered from the token (the heartbeat with `nowMs`, UTC ms; none:
    // the system clock); none for another command. What was sent, for the log line.
    std::optional<std::string> AnswerSession(GameServer& server, const Request& request,
                                             std::optional<int64_t> nowMs = std::nullopt) const;

    // One written answer: the serialised reply and the pushes after it.
    struct Answer {
        std::string body;
        std::vector<std::pair<int32_t, std::string>> pushes;  // command id, serialised body
    };
    // The written answers by command id, in answer order.
    const std::map<int32_t, std::vector<Answer>>& Answers() const { return answers; }
    // What the file holds under "sandbox" (an object; empty when it holds nothing).
    const nlohmann::json& Extra() const { return extra; }
    // The file as read, for a save that keeps its other keys.
    const nlohmann::json& Root() const { return root; }

    // The folder of tables read over the assets' ones; empty when the file names none. Relative
    // to the file's folder once loaded from a file (Load), as written otherwise (Parse).
    const std::filesystem::path& AssetsOverlay() const { return assetsOverlay; }

    const std::string& Token() const { return token; }
    const std::string& AccountName() const { return accountName; }
    bool NewGuide() const { return newGuide; }
    // The ids of the commands the file gives replies for, ascending.
    std::vector<int32_t> ScriptedCommands() const;

private:
    std::string accountName;
    std::string token;
    bool newGuide = false;
    std::filesystem::path assetsOverlay;
    std::map<int32_t, std::vector<Answer>> answers;
    std::map<int32_t, size_t> next;  // Handle's place in each list
    nlohmann::json extra = nlohmann::json::object();
    nlohmann::json root;
};

// Sends `body` as the reply of `request` with result `code`.
void SendBody(GameServer& server, const Request& request, int16_t code, const std::string& body);
// "Name (id)" of a command, for log lines.
std::string CommandLabel(int32_t cmd);
// The command of a CmdCode name, or null.
const game::CommandPolicy* CommandNamed(const std::string& name);

// The reply message type of a command, from the command table and the schema (the command's
// name N gives CmdNRspMsg); null for a push, an unknown id or a command without a reply type.
const google::protobuf::Message* ReplyPrototype(int32_t cmd);
// The message type of a push command (CmdNRspMsg as well); null for a request or an unknown id.
const google::protobuf::Message* PushPrototype(int32_t cmd);

}  // namespace localserver
