/*
 * Sends the player's friend actions to the server and patches FriendDataManager once the server
 * agrees. Most methods follow one path: note the generation, await the reply, stop on an error or
 * a changed generation, patch, fire events. The generation has to be read before the co_await, and
 * pointers into the friend data are fetched only after it, because pushes, reloads and logouts can
 * change that data during the wait. Gift actions also hold a key in an in-flight set while their
 * request is out.
 */
#include "game/social/FriendLogic.h"

#include <algorithm>

#include "CmdFriend.pb.h"
#include "game/core/Events.h"
#include "game/core/TimeUtils.h"
#include "game/net/NetManager.h"
#include "game/player/Player.h"
#include "game/protocol/CmdCode.h"
#include "game/social/FriendDataManager.h"
#include "game/ui/MessageUtils.h"

namespace game {

namespace {
FriendDataManager& Data() { return FriendDataManager::Instance(); }

// Builds the body for the commands whose request carries just a player id.
template <class Req>
Req WithPlayer(int64_t playerId) {
    Req req;
    req.set_playerid(playerId);
    return req;
}

// The reply belongs to the account that sent the request: not after a logout in between.
bool SameAccount(uint64_t generation) { return generation == Data().Generation(); }
}  // namespace

// Changes no local data, so it needs no generation check.
engine::Task<bool> FriendLogic::RequestFriend(int64_t friendId) {
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdRequestFriendRspMsg>(
        CmdCode::RequestFriend, WithPlayer<Proto::CmdRequestFriendReqMsg>(friendId));
    co_return result.resultCode == RESULT_OK;
}

engine::Task<void> FriendLogic::AcceptFriend(int64_t friendId) {
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdAcceptFriendRspMsg>(
        CmdCode::AcceptFriend, WithPlayer<Proto::CmdAcceptFriendReqMsg>(friendId));
    if (result.resultCode != RESULT_OK || !SameAccount(gen)) co_return;
    // The other player's list being full arrives with result OK: the request is dropped but no
    // friend is added. A reply without a body counts as accepted.
    if (result.data && result.data->otherfull()) {
        Data().RemoveRequest(friendId);
        MessageUtils::ShowError(ERROR_OTHER_FRIEND_FULL);
    } else {
        // The request's own record becomes the friend entry. It must be copied before
        // RemoveRequest, since the pointer leads into the request list. If the request is already
        // gone, for example because push 1917 was handled first and stored the friend, the map
        // stays as it is.
        if (const Friend* request = Data().GetRequest(friendId); request && Data().MutableFriends())
            (*Data().MutableFriends())[friendId] = *request;
        Data().RemoveRequest(friendId);
        Events::OnFriendChanged.Fire();
    }
    Events::OnFriendRequestChanged.Fire();
}

engine::Task<void> FriendLogic::DeclineFriend(int64_t friendId) {
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdDeclineFriendRspMsg>(
        CmdCode::DeclineFriend, WithPlayer<Proto::CmdDeclineFriendReqMsg>(friendId));
    if (result.resultCode != RESULT_OK || !SameAccount(gen)) co_return;
    Data().RemoveRequest(friendId);
    Events::OnFriendRequestChanged.Fire();
}

engine::Task<void> FriendLogic::AcceptAllFriend() {
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdAcceptAllFriendRspMsg>(CmdCode::AcceptAllFriend);
    if (result.resultCode != RESULT_OK || !SameAccount(gen)) co_return;
    const auto& reply = result.data ? *result.data : Proto::CmdAcceptAllFriendRspMsg::default_instance();
    // Copies first and removes afterwards: the friend records come from the request list, so the
    // opposite order would find nothing to copy.
    for (int64_t id : reply.acceptedfriends())
        if (const Friend* request = Data().GetRequest(id); request && Data().MutableFriends())
            (*Data().MutableFriends())[id] = *request;
    for (int64_t id : reply.removedrequests()) Data().RemoveRequest(id);
    // More requests removed than accepted means some could not become friends: with 2 accepted and
    // 3 removed a notice appears. Which one depends on the count after the new friends were added:
    // 100 gives the own list's error, 99 the other player's.
    if (reply.acceptedfriends_size() < reply.removedrequests_size())
        MessageUtils::ShowError(Data().FriendCount() > FriendDataManager::MAX_FRIEND_NUM - 1 ? ERROR_FRIEND_FULL
                                                                                             : ERROR_OTHER_FRIEND_FULL);
    Events::OnFriendChanged.Fire();
    Events::OnFriendRequestChanged.Fire();
}

engine::Task<void> FriendLogic::DeclineAllFriend() {
    const uint64_t gen = Data().Generation();
    // The requests the player saw when declining; one pushed while the reply was out was not
    // declined and stays.
    std::vector<int64_t> declined;
    if (const auto* requests = Data().Requests())
        for (const Friend& request : *requests) declined.push_back(request.playerId);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdDeclineAllFriendRspMsg>(CmdCode::DeclineAllFriend);
    if (result.resultCode != RESULT_OK || !SameAccount(gen)) co_return;
    // A player listed twice was collected twice, so both entries go. Removal takes the first
    // match, so a newer request of the same player, appended during the wait, outlives the older
    // one.
    for (int64_t id : declined) Data().RemoveRequest(id);
    Events::OnFriendRequestChanged.Fire();
}

engine::Task<void> FriendLogic::DeleteFriend(int64_t friendId) {
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdDeleteFriendRspMsg>(
        CmdCode::DeleteFriend, WithPlayer<Proto::CmdDeleteFriendReqMsg>(friendId));
    if (result.resultCode != RESULT_OK || !SameAccount(gen)) co_return;
    // No event is fired here because the manager's DeleteFriend fires it.
    Data().DeleteFriend(friendId);
}

engine::Task<void> FriendLogic::LeaveMessage(int64_t playerId, int64_t replyToId, std::string replyToName,
                                             std::string message, std::shared_ptr<FriendMessageList> friendMessages) {
    const uint64_t gen = Data().Generation();
    Proto::CmdLeaveMessageReqMsg req;
    req.set_playerid(playerId);
    req.set_message(message);
    req.set_replytoid(replyToId);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLeaveMessageRspMsg>(CmdCode::LeaveMessage, req);
    const Player* me = Player::Me();
    // The shared pointer keeps the list alive during the wait even if the window that showed it
    // has closed. The own player is read after the wait too, and without one there is nothing to
    // build the entry from.
    if (result.resultCode != RESULT_OK || !SameAccount(gen) || !friendMessages || !me) co_return;
    auto entry = std::make_shared<FriendMessage>();
    entry->playerId = me->id;
    entry->name = me->name;
    entry->avatar = me->avatar;
    entry->level = me->level;
    entry->message = std::move(message);
    entry->sendTime = TimeUtils::GetTimeStamp();
    entry->replyToId = replyToId;
    entry->replyToName = std::move(replyToName);
    // Fires no event: the caller redraws its board once this task has finished, as BoardComposer
    // does.
    friendMessages->push_back(std::move(entry));
}

engine::Task<void> FriendLogic::SendGift(int64_t friendId) {
    // Refuses a second request for the same friend while the first is out, so a double tap sends
    // one gift.
    if (!sendingGift.Begin(friendId)) co_return;
    // Releases the key on every way out, including a failed reply. Without it this friend's gift
    // would stay blocked after one error.
    engine::ScopeExit done{[this, key = int64_t{friendId}] { sendingGift.End(key); }};
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdSendGiftRspMsg>(
        CmdCode::SendGift, WithPlayer<Proto::CmdSendGiftReqMsg>(friendId));
    if (result.resultCode != RESULT_OK || !SameAccount(gen)) co_return;
    // Looked up after the wait, since the friend may have been deleted meanwhile; then there is
    // nothing to mark.
    Friend* f = Data().FindFriend(friendId);
    if (!f) co_return;
    f->giftSend = true;
    Events::OnFriendChanged.Fire();
}

engine::Task<void> FriendLogic::SendAllGift() {
    // Key 0 blocks just a second send-to-all. A single gift uses the friend's id as its key, so
    // the two kinds do not block each other.
    if (!sendingGift.Begin(0)) co_return;
    engine::ScopeExit done{[this, key = int64_t{0}] { sendingGift.End(key); }};
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdSendAllGiftRspMsg>(CmdCode::SendAllGift);
    if (result.resultCode != RESULT_OK || !SameAccount(gen)) co_return;
    // The reply's body is not read: success marks every friend as sent.
    if (auto* friends = Data().MutableFriends())
        for (auto& [id, f] : *friends) f.giftSend = true;
    Events::OnFriendChanged.Fire();
}

engine::Task<void> FriendLogic::TakeGift(int64_t friendId) {
    if (!takingGift.Begin(friendId)) co_return;
    engine::ScopeExit done{[this, key = int64_t{friendId}] { takingGift.End(key); }};
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdTakeGiftRspMsg>(
        CmdCode::TakeGift, WithPlayer<Proto::CmdTakeGiftReqMsg>(friendId));
    if (result.resultCode != RESULT_OK || !SameAccount(gen)) co_return;
    Friend* f = Data().FindFriend(friendId);
    if (!f) co_return;
    // Marks the friend alone. The day's counter is not raised here; it arrives by push 1921 or
    // with a reload.
    f->giftTaken = true;
    Events::OnFriendChanged.Fire();
}

engine::Task<void> FriendLogic::TakeAllGift() {
    if (!takingGift.Begin(0)) co_return;
    engine::ScopeExit done{[this, key = int64_t{0}] { takingGift.End(key); }};
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdTakeAllGiftRspMsg>(CmdCode::TakeAllGift);
    if (result.resultCode != RESULT_OK || !SameAccount(gen)) co_return;
    // Unlike SendAllGift, just the friends named in the reply are marked, since the server may
    // take fewer gifts than are waiting. Ids that are no longer friends are skipped.
    if (result.data)
        for (int64_t id : result.data->takefriendids())
            if (Friend* f = Data().FindFriend(id)) f->giftTaken = true;
    // Tested after the marking, so it tells whether any gift is still waiting and the player needs
    // the notice.
    bool left = false;
    if (const auto* friends = Data().Friends())
        left = std::any_of(friends->begin(), friends->end(), [](const auto& entry) { return entry.second.GiftWaiting(); });
    if (left) MessageUtils::ShowError(ERROR_GIFT_LEFT);
    Events::OnFriendChanged.Fire();
}

engine::Task<void> FriendLogic::DeleteMessage(std::shared_ptr<FriendMessage> friendMessage) {
    if (!friendMessage) co_return;
    const uint64_t gen = Data().Generation();
    Proto::CmdDeleteMessageReqMsg req;
    // Sender and send time together name the message to the server; no message id is sent.
    req.set_senderid(friendMessage->playerId);
    req.set_sendtime(friendMessage->sendTime);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdDeleteMessageRspMsg>(CmdCode::DeleteMessage, req);
    if (result.resultCode != RESULT_OK || !SameAccount(gen)) co_return;
    // Compares shared pointers, not contents: the entry goes only if it is the very object on the
    // loaded board. With an equal copy, or after the board was loaded anew, nothing is erased.
    if (auto& board = Data().messages) std::erase(*board, friendMessage);
    Events::OnFriendMessageChange.Fire();
}

engine::Task<void> FriendLogic::CheckMessage() {
    const uint64_t gen = Data().Generation();
    // The board's times are the server's: the check covers every message the client had heard
    // of when it was sent, and the server's time of the latest heartbeat then. A message pushed
    // while the check is on its way stays unread. The device clock takes no part.
    const int64_t checkedUpTo = std::max({Data().lastCheckMessageTime, Data().lastMessageTime, TimeUtils::serverTime});
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdCheckMessageRspMsg>(CmdCode::CheckMessage);
    if (result.resultCode != RESULT_OK || !SameAccount(gen)) co_return;
    auto& data = Data();
    // The maximum keeps the check time from moving back if it was raised during the wait.
    data.lastCheckMessageTime = std::max(data.lastCheckMessageTime, checkedUpTo);
    Events::OnMessageCheck.Fire();
}

}  // namespace game
