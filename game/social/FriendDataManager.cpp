/*
 * Holds the friend data in memory and answers questions about it. LoadData fills friends,
 * requests, times and gift counter from one server reply, ClearData empties them, and the small
 * mutators patch single entries and fire the matching event, except RemoveRequest, which leaves
 * that to its caller. Friends and requests are optionals, so absent differs from empty, and the
 * generation number ties an awaited reply to the login that asked for it.
 */
#include "game/social/FriendDataManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/core/TimeUtils.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

namespace {
constexpr int64_t kMinuteMs = 60000;
constexpr int64_t kHourMs = 3600000;
constexpr int64_t kDayMs = 86400000;
constexpr int64_t kThreeDaysMs = 259200000;
}  // namespace

engine::Task<bool> FriendDataManager::LoadData() {
    // Copied before the wait: ClearData raises the member, so a difference afterwards means a
    // logout came in between.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadFriendDataRspMsg>(CmdCode::LoadFriendData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("friend data arrived after logout: dropped");
        co_return false;
    }
    // A successful reply without a body reads as an empty one: no friends, no requests, zero times
    // and counter.
    const auto& reply = result.data ? *result.data : Proto::CmdLoadFriendDataRspMsg::default_instance();
    // Built aside and moved in whole, so entries missing from the reply disappear. Should an id
    // occur twice, the later record wins.
    FriendMap loaded;
    for (const auto& data : reply.friends()) loaded[data.playerid()] = Friend::Load(data);
    friends = std::move(loaded);
    lastMessageTime = reply.lastmessagetime();
    lastCheckMessageTime = reply.lastcheckmessagetime();
    requests = ToFriendList(reply.requests());
    takeGiftTimes = reply.takegifttimes();
    co_return true;
}

void FriendDataManager::ClearData() {
    // Must change on each logout, or a reply still on its way could pass the check in LoadData or
    // FriendLogic and patch the next account.
    ++generation;
    friends.reset();
    requests.reset();
    messages.reset();
    lastMessageTime = 0;
    lastCheckMessageTime = 0;
    takeGiftTimes = 0;
}

engine::Task<bool> FriendDataManager::DayRefresh() { return ReloadThenFire(LoadData(), Events::OnFriendChanged); }

// Null means the request failed, while an empty list means the board has no messages. Nothing is
// stored, so there is no generation check here; a caller that keeps the list has to make its own.
engine::Task<std::shared_ptr<FriendMessageList>> FriendDataManager::LoadMessages(int64_t playerId) {
    Proto::CmdLoadMessagesReqMsg req;
    req.set_playerid(playerId);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadMessagesRspMsg>(CmdCode::LoadMessages, req);
    if (result.resultCode != RESULT_OK) co_return nullptr;
    auto list = std::make_shared<FriendMessageList>();
    if (result.data)
        for (const auto& data : result.data->messages()) list->push_back(FriendMessage::Load(data));
    co_return list;
}

// The pointer leads into the map. It survives inserts of other friends but not the deletion of
// this one, a reload or a logout, so look it up again after a co_await.
Friend* FriendDataManager::FindFriend(int64_t playerId) {
    if (!friends) return nullptr;
    auto it = friends->find(playerId);
    return it == friends->end() ? nullptr : &it->second;
}

int32_t FriendDataManager::FriendCount() const { return friends ? static_cast<int32_t>(friends->size()) : 0; }

bool FriendDataManager::IsFriend(int64_t friendId) const { return friends && friends->count(friendId) > 0; }

std::vector<Friend> FriendDataManager::GetFriendList() const {
    std::vector<Friend> list;
    if (friends)
        for (const auto& [id, f] : *friends) list.push_back(f);
    // Entries that tie, such as two offline friends with the same logout time, keep the map's
    // order, which is ascending id.
    std::stable_sort(list.begin(), list.end(), [](const Friend& a, const Friend& b) { return CompareFriend(a, b) < 0; });
    return list;
}

std::vector<Friend> FriendDataManager::GetGiftFriendList() const {
    std::vector<Friend> list;
    if (friends)
        for (const auto& [id, f] : *friends)
            if (f.GiftWaiting()) list.push_back(f);
    std::stable_sort(list.begin(), list.end(), [](const Friend& a, const Friend& b) { return CompareFriend(a, b) < 0; });
    return list;
}

int32_t FriendDataManager::CompareFriend(const Friend& f1, const Friend& f2) {
    if (f1.online != f2.online) return f1.online ? -1 : 1;
    // Compared rather than subtracted: ids and times from the server may lie far apart.
    auto order = [](int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); };
    if (f1.online) return order(f1.playerId, f2.playerId);
    // Arguments swapped for descending order: logout times 2000 (f1) and 1000 (f2) give
    // order(1000, 2000) = -1, so the later logout comes first.
    return order(f2.lastLogoutTime, f1.lastLogoutTime);
}

std::string FriendDataManager::LastSeenText(const Friend& f, int64_t now) {
    if (f.online) return "在线";
    // Saturating: a logout time far off either way must not wrap around.
    int64_t d = 0;
    // With a logout time of INT64_MIN and a positive now the difference overflows and becomes
    // INT64_MAX, which ends in the last text; the opposite case becomes INT64_MIN and ends in the
    // first.
    if (__builtin_sub_overflow(now, f.lastLogoutTime, &d)) d = now < f.lastLogoutTime ? INT64_MIN : INT64_MAX;
    // Also takes negative differences, when the logout time lies ahead of now. The divisions below
    // round down: 5400000 ms is 90 minutes and shows as 1 hour.
    if (d < kMinuteMs) return "不到1分钟";
    if (d < kHourMs) return std::to_string(d / kMinuteMs) + "分钟";
    if (d < kDayMs) return std::to_string(d / kHourMs) + "小时";
    if (d < kThreeDaysMs) return std::to_string(d / kDayMs) + "天";
    return "3天以上";
}

// The pointer leads into the vector, so adding or removing a request can invalidate it; copy the
// entry before either.
const Friend* FriendDataManager::GetRequest(int64_t friendId) const {
    if (!requests) return nullptr;
    auto it = std::find_if(requests->begin(), requests->end(), [&](const Friend& f) { return f.playerId == friendId; });
    return it == requests->end() ? nullptr : &*it;
}

void FriendDataManager::RemoveRequest(int64_t friendId) {
    if (!requests) return;
    auto it = std::find_if(requests->begin(), requests->end(), [&](const Friend& f) { return f.playerId == friendId; });
    if (it != requests->end()) requests->erase(it);
}

void FriendDataManager::AddFriendRequest(const Proto::FriendData& friendData) {
    if (!requests) return;
    requests->push_back(Friend::Load(friendData));
    Events::OnFriendRequestChanged.Fire();
}

void FriendDataManager::AddFriend(const Proto::FriendData& friendData) {
    if (!friends) return;
    (*friends)[friendData.playerid()] = Friend::Load(friendData);
    Events::OnFriendChanged.Fire();
}

void FriendDataManager::DeleteFriend(int64_t playerId) {
    if (!friends) return;
    friends->erase(playerId);
    Events::OnFriendChanged.Fire();
}

// Keeps the reply's order and any repeated player, which a map keyed by id would not.
std::vector<Friend> FriendDataManager::ToFriendList(const google::protobuf::RepeatedPtrField<Proto::FriendData>& fs) {
    std::vector<Friend> list;
    list.reserve(static_cast<size_t>(fs.size()));
    for (const auto& data : fs) list.push_back(Friend::Load(data));
    return list;
}

}  // namespace game
