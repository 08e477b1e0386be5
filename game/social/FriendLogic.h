#pragma once
// The friend actions: one request each; on result 0 the friend data is patched and its change
// events fire, on any other result nothing changes (the request layer has shown the error).
// Callers start them without waiting. Main thread only. A gift request for a friend (or for
// all) that is still out is not sent again.
//
// A reply that arrives after a logout patches nothing: the data it was meant for is gone.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/social/Friend.h"
#include "game/social/InFlight.h"

namespace game {

class FriendLogic : public BaseLogic<FriendLogic> {
public:
    // The friend list is full (own) / the other player's list is full / gifts remain untaken.
    static constexpr int32_t ERROR_FRIEND_FULL = 1901;
    static constexpr int32_t ERROR_OTHER_FRIEND_FULL = 1902;
    static constexpr int32_t ERROR_GIFT_LEFT = 1903;

    // True when the server took the request.
    engine::Task<bool> RequestFriend(int64_t friendId);
    engine::Task<void> AcceptFriend(int64_t friendId);
    engine::Task<void> DeclineFriend(int64_t friendId);
    engine::Task<void> AcceptAllFriend();
    engine::Task<void> DeclineAllFriend();
    engine::Task<void> DeleteFriend(int64_t friendId);
    // Leaves a message on the board of `playerId`; on success a copy made from the own player
    // and the device's time is appended to `friendMessages` (nothing when it is null).
    engine::Task<void> LeaveMessage(int64_t playerId, int64_t replyToId, std::string replyToName, std::string message,
                                    std::shared_ptr<FriendMessageList> friendMessages);
    engine::Task<void> SendGift(int64_t friendId);
    engine::Task<void> SendAllGift();
    engine::Task<void> TakeGift(int64_t friendId);
    engine::Task<void> TakeAllGift();
    // Deletes a message of the own board; on success that entry leaves the loaded board.
    engine::Task<void> DeleteMessage(std::shared_ptr<FriendMessage> friendMessage);
    // Marks the own board as looked at, with the device's time.
    engine::Task<void> CheckMessage();

private:
    // Gifts sent and taken are claims on the day's gift counts: one request each at a time.
    // Key 0 stands for the all-at-once forms (player ids are never 0).
    InFlightSet<int64_t> sendingGift;
    InFlightSet<int64_t> takingGift;
};

}  // namespace game
