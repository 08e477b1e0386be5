/*
 * Applies the server's friend pushes to FriendDataManager. Each handler first asks Loaded whether
 * there is data to patch, then checks its record or looks up the friend, and changes the data
 * through the manager or directly. The change event comes either from the manager's method or,
 * where fields are written directly, from the handler itself.
 */
#include "game/social/FriendHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/social/FriendDataManager.h"

namespace game {

namespace {
FriendDataManager& Data() { return FriendDataManager::Instance(); }

// The friend data is absent before the join's load and after logout.
bool Loaded(int32_t cmd) {
    // Both must be present: LoadData sets them together and ClearData resets them together.
    if (Data().Friends() && Data().Requests()) return true;
    engine::LogWarning("push {} without friend data: dropped", cmd);
    return false;
}
}  // namespace

void FriendHandler::OnPushFriendRequest(const Proto::CmdPushFriendRequestRspMsg& msg) {
    if (!Loaded(CmdCode::PushFriendRequest)) return;
    if (!msg.has_friend_()) {
        engine::LogWarning("push 1903 without its player: dropped");
        return;
    }
    Data().AddFriendRequest(msg.friend_());
}

void FriendHandler::OnPushAddFriend(const Proto::CmdPushAddFriendRspMsg& msg) {
    if (!Loaded(CmdCode::PushAddFriend)) return;
    if (!msg.has_friend_()) {
        engine::LogWarning("push 1917 without its player: dropped");
        return;
    }
    const int64_t id = msg.friend_().playerid();
    Data().AddFriend(msg.friend_());
    Data().RemoveRequest(id);
}

void FriendHandler::OnPushDeleteFriend(const Proto::CmdPushDeleteFriendRspMsg& msg) {
    if (!Loaded(CmdCode::PushDeleteFriend)) return;
    Data().DeleteFriend(msg.playerid());
}

void FriendHandler::OnPushGift(const Proto::CmdPushGiftRspMsg& msg) {
    if (!Loaded(CmdCode::PushGift)) return;
    Friend* f = Data().FindFriend(msg.playerid());
    if (!f) {
        engine::LogWarning("push 1913 for {}, who is no friend: skipped", msg.playerid());
        return;
    }
    // Both flags are set, since giftTaken may still be true from an earlier gift and would hide
    // the new one.
    f->giftReceived = true;
    f->giftTaken = false;
    Events::OnFriendChanged.Fire();
}

void FriendHandler::OnPushTakeGiftTimes(const Proto::CmdPushTakeGiftTimesRspMsg& msg) {
    if (!Loaded(CmdCode::PushTakeGiftTimes)) return;
    // The push carries the total, so it replaces the counter instead of adding to it.
    // FriendTakeGiftRedDotNode depends on this number and listens to the event fired next.
    Data().takeGiftTimes = msg.takegifttimes();
    Events::OnFriendChanged.Fire();
}

void FriendHandler::OnPushNewMessage(const Proto::CmdPushNewMessageRspMsg& msg) {
    if (!Loaded(CmdCode::PushNewMessage)) return;
    if (!msg.has_message()) {
        engine::LogWarning("push 1911 without its message: dropped");
        return;
    }
    if (Data().messages) Data().messages->push_back(FriendMessage::Load(msg.message()));
    // In the server's time, as the check is: the message's own send time; a pushed message is
    // newer than the last check whatever it carries.
    auto& data = Data();
    // Example: newest 500, send time 400 and last check 600 give max(500, 400, 601) = 601, which
    // is above the check, so NewMessageRedDotNode lights up.
    data.lastMessageTime = std::max({data.lastMessageTime, msg.message().sendtime(), data.lastCheckMessageTime + 1});
    Events::OnFriendMessageChange.Fire();
}

}  // namespace game
