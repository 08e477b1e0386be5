/*
 * Files pushed chat lines by channel and sends the player's own. OnPushChat copies a message into
 * a ChatItem, AddChatItem stores it, and only then does OnNewChat fire, so listeners already find
 * the line. SendChat touches none of the stored lines.
 */
#include "game/social/ChatLogic.h"

#include "engine/core/Log.h"
#include "game/config/ConstChat.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"

namespace game {

ChatLogic::ChatLogic() {
    // Indexing creates an empty list per channel. These keys define the known channels, since
    // AddChatItem adds no others.
    for (int32_t channel : {ConstChat::CHANNEL_ALL_WORLD, ConstChat::CHANNEL_WORLD, ConstChat::CHANNEL_GUILD,
                            ConstChat::CHANNEL_SYSTEM})
        channels[channel];
}

void ChatLogic::AddChatItem(std::shared_ptr<ChatItem> chatItem) {
    if (!chatItem) return;
    auto it = channels.find(chatItem->channel);
    if (it == channels.end()) {
        engine::LogWarning("chat line for channel {}: dropped", chatItem->channel);
        return;
    }
    auto& list = it->second;
    // Making room first keeps the list from ever exceeding the limit.
    if (list.size() >= MAX_CHANNEL_LINES) list.erase(list.begin());
    list.push_back(chatItem);
    newChatItem[chatItem->channel] = std::move(chatItem);
}

const ChatItemList& ChatLogic::GetChannel(int32_t channel) const {
    // Static, so the returned reference stays valid after the call.
    static const ChatItemList none;
    auto it = channels.find(channel);
    return it == channels.end() ? none : it->second;
}

const ChatItem* ChatLogic::NewChatItem(int32_t channel) const {
    auto it = newChatItem.find(channel);
    return it == newChatItem.end() ? nullptr : it->second.get();
}

bool ChatLogic::CanSend(int32_t channel) {
    return channel == ConstChat::CHANNEL_ALL_WORLD || channel == ConstChat::CHANNEL_WORLD;
}

void ChatLogic::SendChat(int32_t channel, const std::string& message) {
    if (!CanSend(channel)) {
        engine::LogWarning("chat on channel {} is not allowed: not sent", channel);
        return;
    }
    Proto::CmdSendChatReqMsg req;
    req.set_channel(channel);
    req.set_message(message);
    // The request is taken by value, so the coroutine holds its own copy after SendChat has
    // returned.
    auto send = [](Proto::CmdSendChatReqMsg body) -> engine::Task<void> {
        (void)co_await NetManager::Instance().SendNetMessage<Proto::CmdSendChatRspMsg>(CmdCode::SendChat, body);
    };
    send(std::move(req)).Forget();
}

void ChatHandler::OnPushChat(const Proto::CmdPushChatRspMsg& msg) {
    auto item = std::make_shared<ChatItem>();
    item->channel = msg.channel();
    item->type = msg.type();
    item->id = msg.id();
    item->avatar = msg.avatar();
    item->name = msg.name();
    item->message = msg.message();
    ChatLogic::Instance().AddChatItem(std::move(item));
    Events::OnNewChat.Fire();
}

}  // namespace game
