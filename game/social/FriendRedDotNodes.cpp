/*
 * Decides when the friend badges light up. Each node subscribes in OnInit to the events that can
 * change its answer and calls UpdateState on them, while IsRedDot computes the answer from
 * FriendDataManager and keeps no copy. A condition that comes to depend on other data also needs
 * that data's event subscribed.
 */
#include "game/social/FriendRedDotNodes.h"

#include <algorithm>

#include "game/core/Events.h"
#include "game/social/FriendDataManager.h"

namespace game {

namespace {
FriendDataManager& Data() { return FriendDataManager::Instance(); }

template <class Pred>
bool AnyFriend(Pred pred) {
    // Absent friends give false, so no gift badge shows before the load.
    const auto* friends = Data().Friends();
    return friends && std::any_of(friends->begin(), friends->end(), [&](const auto& entry) { return pred(entry.second); });
}
}  // namespace

void FriendRequestRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnFriendChanged, [this] { UpdateState(); });
    // Both events matter, since the answer depends on the request list and on the number of
    // friends.
    Subscribe(Events::OnFriendRequestChanged, [this] { UpdateState(); });
}

bool FriendRequestRedDotNode::IsRedDot() {
    const auto* requests = Data().Requests();
    // With 99 friends a request lights the badge; with 100 it stays dark, as no request could be
    // accepted.
    return Data().FriendCount() <= FriendDataManager::MAX_FRIEND_NUM - 1 && requests && !requests->empty();
}

void FriendSendGiftRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnFriendChanged, [this] { UpdateState(); });
}

bool FriendSendGiftRedDotNode::IsRedDot() {
    return AnyFriend([](const Friend& f) { return !f.giftSend; });
}

void FriendTakeGiftRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnFriendChanged, [this] { UpdateState(); });
}

bool FriendTakeGiftRedDotNode::IsRedDot() {
    // The last take of the day is still open at 29; at 30 waiting gifts no longer count.
    return Data().takeGiftTimes <= FriendDataManager::MAX_TAKE_GIFT_TIMES - 1 &&
           AnyFriend([](const Friend& f) { return f.GiftWaiting(); });
}

void NewMessageRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnFriendMessageChange, [this] { UpdateState(); });
    Subscribe(Events::OnMessageCheck, [this] { UpdateState(); });
}

// Equal times mean read, so the cleared state, 0 and 0, shows no badge.
bool NewMessageRedDotNode::IsRedDot() { return Data().lastCheckMessageTime < Data().lastMessageTime; }

}  // namespace game
