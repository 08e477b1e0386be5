#include "game/protocol/CommandPolicy.h"
#include "tools/localserver/SandboxRules.h"

namespace localserver {

void AddLoadRules(RuleBook& book) {
    // A load answers what the state holds now, so every load agrees with what the commands
    // before it changed. Rules of a feature that answer a query otherwise are added after
    // these and take their place.
    for (const auto& command : game::AllCommands()) {
        if (!SandboxState::IsStateCommand(command.id)) continue;
        book.SetReadingFallback(command.id, [cmd = command.id](Turn& turn, const std::string&, std::string& reply) {
            const google::protobuf::Message* slot = turn.state.Slot(cmd);
            if (!slot) Refuse(SandboxError::kNotSupported, "no reply message");
            reply = slot->SerializeAsString();
            turn.note = "the account's state";
        });
    }
}

}  // namespace localserver
