#pragma once
// What the sandbox knows of one account: the answer of every load and query command, kept as
// the reply message itself (so the next load answers exactly what the earlier commands left),
// plus a free-form part for what no reply carries (redeem codes, claims no load reports, the
// other players). Copyable: a request works on the state and is undone by restoring a copy
// when it is refused.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <google/protobuf/message.h>
#include <nlohmann/json.hpp>

namespace localserver {

class SandboxState {
public:
    SandboxState() = default;
    SandboxState(const SandboxState& other);
    SandboxState& operator=(const SandboxState& other);
    SandboxState(SandboxState&&) = default;
    SandboxState& operator=(SandboxState&&) = default;

    // Whether the sandbox keeps the reply of `cmd` as state (the loads and the queries).
    static bool IsStateCommand(int32_t cmd);
    // The command whose reply message is named `messageName` ("CmdLoadHeroDataRspMsg"), or 0.
    static int32_t CommandOfReply(const std::string& messageName);

    // The kept reply of `cmd` (a state command), made empty on first use; null for another command.
    google::protobuf::Message* Slot(int32_t cmd);
    const google::protobuf::Message* Find(int32_t cmd) const;

    // The kept reply of type M (the reply of a state command).
    template <class M>
    M& Get() {
        static const int32_t cmd = CommandOfReply(M::descriptor()->name());
        return static_cast<M&>(*Slot(cmd));
    }

    // Free-form state the account file writes under "sandbox", kept and saved with the rest.
    nlohmann::json extra = nlohmann::json::object();

    // A fresh unique id for an item stack, a piece of equipment, a hero, a mail.
    int64_t NewUid() { return ++lastUid; }
    // The state's own ids are all below the next one handed out.
    void SeeUid(int64_t uid) {
        if (uid > lastUid) lastUid = uid;
    }

    // The slots in the account file's "replies" form (protobuf JSON by command name).
    nlohmann::json RepliesJson() const;

private:
    std::map<int32_t, std::unique_ptr<google::protobuf::Message>> slots;
    int64_t lastUid = 0;
};

}  // namespace localserver
