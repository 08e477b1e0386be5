#pragma once
// Chat in four channels: the server pushes every line (push 1401); the client keeps the last
// 100 lines of each channel for the whole process (logout keeps them) and the newest line of
// each. The player writes only in channels 1 and 2; a line sent is not added locally, it comes
// back with the push like any other. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CmdChat.pb.h"
#include "game/core/Singleton.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"
#include "game/ui/VHScrollView.h"

namespace game {

// One chat line.
class ChatItem : public VHItemData {
public:
    int32_t channel = 0;
    // ConstChat CHAT_TYPE_PLAYER, CHAT_TYPE_NEWS or CHAT_TYPE_SYSTEM.
    int32_t type = 0;
    // The sender's player id (player lines).
    int64_t id = 0;
    // The sender's avatar, a hero id.
    int32_t avatar = 0;
    std::string name;
    std::string message;
};

using ChatItemList = std::vector<std::shared_ptr<ChatItem>>;

class ChatLogic : public BaseLogic<ChatLogic> {
public:
    // Lines kept per channel.
    static constexpr size_t MAX_CHANNEL_LINES = 100;

    ChatLogic();

    // Appends the line to its channel, dropping the channel's oldest line beyond 100; the
    // line becomes the channel's newest. A line of an unknown channel is dropped.
    void AddChatItem(std::shared_ptr<ChatItem> chatItem);
    // The lines of a channel, oldest first; an empty list for an unknown channel.
    const ChatItemList& GetChannel(int32_t channel) const;
    // The newest line of a channel, or null before its first line.
    const ChatItem* NewChatItem(int32_t channel) const;
    // Whether the player may write in the channel (1 and 2).
    static bool CanSend(int32_t channel);
    // Command 1400, not waited for; its reply is dropped. Nothing is sent on a channel the
    // player cannot write in.
    void SendChat(int32_t channel, const std::string& message);

private:
    std::map<int32_t, ChatItemList> channels;
    std::map<int32_t, std::shared_ptr<ChatItem>> newChatItem;
};

class ChatHandler {
public:
    // 1401: the line goes to ChatLogic, then OnNewChat.
    static void OnPushChat(const Proto::CmdPushChatRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&ChatHandler::OnPushChat>(CmdCode::PushChat),
    };
};

}  // namespace game
