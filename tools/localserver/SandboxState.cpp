/*
 * Keeps an account's state as one protobuf message per state command, in a map that fills on
 * demand and is copied deeply. The header's typed access passes the message type's name through
 * CommandOfReply to get a command id, then Slot returns that command's message or creates an empty
 * one. Find only looks and creates nothing, and RepliesJson exports the slots that exist by then.
 */
#include "tools/localserver/SandboxState.h"

#include <google/protobuf/util/json_util.h>

#include "game/protocol/CmdCode.h"
#include "game/protocol/CommandPolicy.h"
#include "tools/localserver/SampleAccount.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

SandboxState::SandboxState(const SandboxState& other) { *this = other; }

// Destroys the old messages and builds new ones, so a pointer or reference taken from this state's
// slots before the assignment dangles afterwards and must be fetched again.
SandboxState& SandboxState::operator=(const SandboxState& other) {
    if (this == &other) return *this;
    slots.clear();
    for (const auto& [cmd, message] : other.slots) {
        std::unique_ptr<google::protobuf::Message> copy(message->New());
        copy->CopyFrom(*message);
        slots.emplace(cmd, std::move(copy));
    }
    extra = other.extra;
    lastUid = other.lastUid;
    return *this;
}

bool SandboxState::IsStateCommand(int32_t cmd) {
    const game::CommandPolicy* command = game::FindCommand(cmd);
    if (!command || command->IsPush() || !command->clientSends) return false;
    if (command->name.starts_with("Load")) return true;
    return cmd == CmdCode::GetAssistInfo || cmd == CmdCode::SearchFriend;
}

int32_t SandboxState::CommandOfReply(const std::string& messageName) {
    if (!messageName.starts_with("Cmd") || !messageName.ends_with("RspMsg")) return 0;
    // Cuts the 3 leading and 6 trailing characters: CmdLoadHeroDataRspMsg has 21, so the 12 of
    // LoadHeroData remain.
    const std::string name = messageName.substr(3, messageName.size() - 3 - 6);
    for (const auto& command : game::AllCommands())
        if (command.name == name && !command.IsPush()) return command.id;
    return 0;
}

google::protobuf::Message* SandboxState::Slot(int32_t cmd) {
    if (auto it = slots.find(cmd); it != slots.end()) return it->second.get();
    if (!IsStateCommand(cmd)) return nullptr;
    const google::protobuf::Message* prototype = ReplyPrototype(cmd);
    if (!prototype) return nullptr;
    return slots.emplace(cmd, std::unique_ptr<google::protobuf::Message>(prototype->New())).first->second.get();
}

const google::protobuf::Message* SandboxState::Find(int32_t cmd) const {
    auto it = slots.find(cmd);
    return it == slots.end() ? nullptr : it->second.get();
}

nlohmann::json SandboxState::RepliesJson() const {
    nlohmann::json out = nlohmann::json::object();
    google::protobuf::util::JsonPrintOptions options;
    options.preserve_proto_field_names = true;
    for (const auto& [cmd, message] : slots) {
        const game::CommandPolicy* command = game::FindCommand(cmd);
        if (!command) continue;
        std::string text;
        if (!google::protobuf::util::MessageToJsonString(*message, &text, options).ok()) continue;
        // Parsing runs with exceptions off, so text that is not valid JSON would become a
        // discarded value instead of a throw.
        out[std::string(command->name)] = nlohmann::json::parse(text, nullptr, false);
    }
    return out;
}

}  // namespace localserver
