#pragma once
// A player in the friend map, in the request list or in a search result, and one entry of a
// message board. Both are plain copies of their wire records.

#include <cstdint>
#include <memory>
#include <string>

#include "CmdFriend.pb.h"
#include "game/protocol/Proto.h"
#include "game/ui/VHScrollView.h"

namespace game {

class Friend {
public:
    static Friend Load(const Proto::FriendData& data);

    int64_t playerId = 0;
    // A hero id: its head picture stands for the player.
    int32_t avatar = 0;
    std::string name;
    int32_t level = 0;
    std::string signature;
    // Milliseconds since 1970-01-01 UTC.
    int64_t lastLogoutTime = 0;
    bool online = false;
    // This friend has sent the player a gift.
    bool giftReceived = false;
    // The player has sent this friend a gift.
    bool giftSend = false;
    // The player has taken the gift this friend sent.
    bool giftTaken = false;

    // A gift of this friend waits to be taken.
    bool GiftWaiting() const { return giftReceived && !giftTaken; }
};

// Board entries are shared: the board list, the list view and a delete request refer to the
// same entry, and the list keeps its measured height with it.
class FriendMessage : public VHItemData {
public:
    static std::shared_ptr<FriendMessage> Load(const Proto::MessageData& data);

    int64_t playerId = 0;
    int32_t avatar = 0;
    std::string name;
    int32_t level = 0;
    std::string message;
    // Milliseconds since 1970-01-01 UTC.
    int64_t sendTime = 0;
    // The player this message answers; 0 when it answers nobody.
    int64_t replyToId = 0;
    std::string replyToName;
};

using FriendMessageList = std::vector<std::shared_ptr<FriendMessage>>;

}  // namespace game
