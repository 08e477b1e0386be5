#pragma once
// The canned answers of the local game server: one sample account, read from a JSON file
// (assets/LocalServer/account.json). Every login (password, stored token, SDK user id) logs
// in to it; the SDK login's outcome follows as push 105; the heartbeat gets the server's
// clock. Any other command named under "replies" gets result 0 with that reply, written in
// the protobuf JSON form of the command's reply message; a list of replies is answered in
// order, its last one repeating (so a battle's start and turns can be scripted). A reply may
// be followed by the pushes a server sends after it: written {"reply": {...}, "pushes":
// [{"PushAddHero": {...}}, ...]}, each push in its own message's JSON form, sent in order
// right after that reply on the same connection (in a list, each answer has its own). A
// command the file does not name gets result 0 with an empty body. Every answered request
// but the heartbeat is logged in one line. It knows no game rules and checks no password: it
// is a development peer on the loopback interface only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/message.h>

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
    // The place in each scripted list moves on with every answer from it. Logs nothing.
    bool Handle(GameServer& server, const Request& request);
    // Handle, and for what it leaves, the empty success; then one line saying what was sent.
    void Answer(GameServer& server, const Request& request);
    // A handler for GameServer::SetHandler over its own copy of the account, so each server
    // starts every scripted list from its first reply.
    GameServer::Handler Handler(LogSink log = {}) const;

    const std::string& Token() const { return token; }
    const std::string& AccountName() const { return accountName; }
    bool NewGuide() const { return newGuide; }
    // The ids of the commands the file gives replies for, ascending.
    std::vector<int32_t> ScriptedCommands() const;

private:
    struct Reply {
        std::string body;                                  // the serialised reply
        std::vector<std::pair<int32_t, std::string>> pushes;  // command id, serialised body
    };
    struct Script {
        std::vector<Reply> replies;  // in answer order
        size_t next = 0;
    };

    // What was sent, for the log line; none when the request is not this account's to answer.
    std::optional<std::string> SendAnswer(GameServer& server, const Request& request);
    std::optional<std::string> AnswerSession(GameServer& server, const Request& request) const;
    void Note(const std::string& line) const;

    std::string accountName;
    std::string token;
    bool newGuide = false;
    std::map<int32_t, Script> replies;
    LogSink log;
};

// The reply message type of a command, from the command table and the schema (the command's
// name N gives CmdNRspMsg); null for a push, an unknown id or a command without a reply type.
const google::protobuf::Message* ReplyPrototype(int32_t cmd);
// The message type of a push command (CmdNRspMsg as well); null for a request or an unknown id.
const google::protobuf::Message* PushPrototype(int32_t cmd);

}  // namespace localserver
