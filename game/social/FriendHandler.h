#pragma once
// The friend feature's pushes: requests, new and deleted friends, gifts, the gift-take
// counter and new board messages. Each is dropped, with a warning, while the friend data is
// absent (before the join's load, after logout), and when its record is missing.

#include "CmdFriend.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class FriendHandler {
public:
    // 1903: the request is appended (a player may be listed twice); OnFriendRequestChanged.
    static void OnPushFriendRequest(const Proto::CmdPushFriendRequestRspMsg& msg);
    // 1917: the player is stored as a friend (OnFriendChanged), then its first request goes.
    static void OnPushAddFriend(const Proto::CmdPushAddFriendRspMsg& msg);
    // 1918: the friend goes; OnFriendChanged.
    static void OnPushDeleteFriend(const Proto::CmdPushDeleteFriendRspMsg& msg);
    // 1913: the friend's gift waits again; OnFriendChanged. Nothing for one who is no friend.
    static void OnPushGift(const Proto::CmdPushGiftRspMsg& msg);
    // 1921: the day's gift-take counter; OnFriendChanged.
    static void OnPushTakeGiftTimes(const Proto::CmdPushTakeGiftTimesRspMsg& msg);
    // 1911: appended to the own board when it is loaded; the newest-message time becomes the
    // device's time; OnFriendMessageChange.
    static void OnPushNewMessage(const Proto::CmdPushNewMessageRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&FriendHandler::OnPushFriendRequest>(CmdCode::PushFriendRequest),
        Push<&FriendHandler::OnPushAddFriend>(CmdCode::PushAddFriend),
        Push<&FriendHandler::OnPushDeleteFriend>(CmdCode::PushDeleteFriend),
        Push<&FriendHandler::OnPushGift>(CmdCode::PushGift),
        Push<&FriendHandler::OnPushTakeGiftTimes>(CmdCode::PushTakeGiftTimes),
        Push<&FriendHandler::OnPushNewMessage>(CmdCode::PushNewMessage),
    };
};

}  // namespace game
