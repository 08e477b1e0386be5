#pragma once
// The canned answers of the local game server: one sample account, read from a JSON file
// (assets/LocalServer/account.json). Every login (password, stored token, SDK user id) logs
// in to it; the SDK login's outcome follows as push 105; the heartbeat gets the server's
// clock; and each command named under "replies" gets result 0 with that reply message, written
// in the protobuf JSON form. Other commands are logged and left unanswered. It knows no game
// rules and checks no password: it is a development peer on the loopback interface only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <google/protobuf/message.h>

#include "tools/localserver/GameServer.h"

namespace localserver {

class SampleAccount {
public:
    // The account read from `file`; none (and `error` says why) when it cannot be read or a
    // reply does not fit its command's message.
    static std::optional<SampleAccount> Load(const std::filesystem::path& file, std::string* error = nullptr);
    static std::optional<SampleAccount> Parse(const std::string& text, std::string* error = nullptr);

    // Answers one request (on the server's thread). False when the command has no answer.
    bool Handle(GameServer& server, const Request& request) const;
    // A handler for GameServer::SetHandler that logs the commands it cannot answer.
    GameServer::Handler Handler() const;

    const std::string& Token() const { return token; }
    const std::string& AccountName() const { return accountName; }

private:
    std::string accountName;
    std::string token;
    bool newGuide = false;
    // Serialised reply bodies by command id.
    std::map<int32_t, std::string> replies;
};

// The reply message type of a command this server can answer from the account file, or null.
const google::protobuf::Message* ReplyPrototype(int32_t cmd);

}  // namespace localserver
