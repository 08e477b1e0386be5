// Chat: a line sent comes back to the sender in its channel, as every player of the channel
// would see it. Only the world channels take lines from players.

#include "CmdChat.pb.h"
#include "CmdPlayer.pb.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {
constexpr int32_t kChannelAllWorld = 1;
constexpr int32_t kChannelWorld = 2;
constexpr int32_t kTypePlayer = 1;
constexpr size_t kMaxLineBytes = 300;
}  // namespace

void AddChatRules(RuleBook& book) {
    using namespace Proto;
    book.On<CmdSendChatReqMsg, CmdSendChatRspMsg>(
        CmdCode::SendChat, [](Turn& turn, const CmdSendChatReqMsg& req, CmdSendChatRspMsg&) {
            if (req.channel() != kChannelAllWorld && req.channel() != kChannelWorld)
                Refuse(SandboxError::kWrongParam, "players cannot write in channel " + std::to_string(req.channel()));
            if (req.message().empty() || req.message().size() > kMaxLineBytes)
                Refuse(SandboxError::kWrongParam, "a line of " + std::to_string(req.message().size()) + " bytes");
            const auto& me = turn.state.Get<CmdLoadPlayerDataRspMsg>().player();
            CmdPushChatRspMsg line;
            line.set_channel(req.channel());
            line.set_type(kTypePlayer);
            line.set_id(me.id());
            line.set_avatar(me.avatar());
            line.set_name(me.name());
            line.set_message(req.message());
            turn.Push(CmdCode::PushChat, line);
        });
}

}  // namespace localserver
