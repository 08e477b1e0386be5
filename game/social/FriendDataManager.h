#pragma once
// The client copy of the friend feature: the friends by player id, the friend requests in
// arrival order, the gift-take counter of the day, the times of the player's own message
// board and, once the own profile window has loaded it, the board itself. Loaded at the join
// (command 1900) and again at every day change; patched by the pushes of FriendHandler and by
// the replies of FriendLogic. Main thread only.
//
// The friends and requests are absent before the first load and after logout; every push and
// reply then finds nothing to patch. A load or reply that arrives after a logout is dropped,
// so nothing of one account reaches the next.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CmdFriend.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/IDayChangeHandler.h"
#include "game/protocol/Proto.h"
#include "game/social/Friend.h"

namespace game {

class FriendDataManager : public BaseDataManager<FriendDataManager>, public IDayChangeHandler {
public:
    // A friend list holds at most this many players.
    static constexpr int32_t MAX_FRIEND_NUM = 100;
    // Gifts the server lets the player take in one day.
    static constexpr int32_t MAX_TAKE_GIFT_TIMES = 30;

    using FriendMap = std::map<int64_t, Friend>;

    // Command 1900 without body. Result 0 replaces the friends, both times, the requests and
    // the counter and succeeds; any other result fails and keeps the copy. No event.
    engine::Task<bool> LoadData() override;
    // Logout: the friends, requests and own board become absent; times and counter go back to 0.
    void ClearData() override;
    engine::Task<bool> OnDayChange() override { return DayRefresh(); }
    // Reloads; OnFriendChanged fires only when the load succeeded.
    engine::Task<bool> DayRefresh();

    // Command 1909 for the board of `playerId`: the entries in reply order, or none when the
    // request failed. Stores nothing.
    engine::Task<std::shared_ptr<FriendMessageList>> LoadMessages(int64_t playerId);

    // Null while absent.
    const FriendMap* Friends() const { return friends ? &*friends : nullptr; }
    const std::vector<Friend>* Requests() const { return requests ? &*requests : nullptr; }
    FriendMap* MutableFriends() { return friends ? &*friends : nullptr; }
    std::vector<Friend>* MutableRequests() { return requests ? &*requests : nullptr; }
    Friend* FindFriend(int64_t playerId);
    // The number of friends (0 while absent).
    int32_t FriendCount() const;

    bool IsFriend(int64_t friendId) const;
    // Every friend, in the friend order.
    std::vector<Friend> GetFriendList() const;
    // The friends whose gift waits to be taken, in the friend order.
    std::vector<Friend> GetGiftFriendList() const;
    // The friend order: online before offline; online by ascending id; offline by the most
    // recent logout first. Negative when f1 comes first, 0 when neither does.
    static int32_t CompareFriend(const Friend& f1, const Friend& f2);
    // "在线", or how long ago the friend logged out, seen from `now` (ms since 1970 UTC).
    static std::string LastSeenText(const Friend& f, int64_t now);

    // The first request of that player, or null.
    const Friend* GetRequest(int64_t friendId) const;
    // Removes the first request of that player, if any; fires nothing.
    void RemoveRequest(int64_t friendId);
    // Appends a request; OnFriendRequestChanged. Nothing while the requests are absent.
    void AddFriendRequest(const Proto::FriendData& friendData);
    // Stores the player in the friend map (replacing an entry); OnFriendChanged.
    void AddFriend(const Proto::FriendData& friendData);
    // Removes the player from the friend map, if there; OnFriendChanged.
    void DeleteFriend(int64_t playerId);
    static std::vector<Friend> ToFriendList(const google::protobuf::RepeatedPtrField<Proto::FriendData>& fs);

    // Moves on at every logout: work started before it leaves the next account alone.
    uint64_t Generation() const { return generation; }

    // Time of the newest message on the own board, and of the player's last look at it (ms).
    int64_t lastMessageTime = 0;
    int64_t lastCheckMessageTime = 0;
    // The own board; null until the own profile window loads it.
    std::shared_ptr<FriendMessageList> messages;
    // Gifts taken today, as the server counts them.
    int32_t takeGiftTimes = 0;

private:
    std::optional<FriendMap> friends;
    std::optional<std::vector<Friend>> requests;
    uint64_t generation = 0;
};

}  // namespace game
