// Friends, gifts and message boards. Stand-ins: the other players of the sandbox's world are
// the account file's "sandbox" players (or, where it lists none, the players of its search
// answer); a search without a keyword suggests kSuggested of them at a time (neither friends
// nor the player), each further one those after the last suggested; a friend request is accepted by the
// other player at once; a gift taken is worth kFriendPointsPerGift friend points, at most
// kMaxGiftTakes a day.

#include <algorithm>
#include <vector>

#include "CmdFriend.pb.h"
#include "CmdPlayer.pb.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/SandboxRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

// The handlers test this cap with >= before they call MakeFriend, which does not test it itself:
// at 99 friends one more is let in, at 100 none. A new path that adds friends has to test it too.
constexpr int32_t kMaxFriends = 100;
constexpr int32_t kMaxGiftTakes = 30;
constexpr int32_t kFriendPointsPerGift = 5;
constexpr int32_t kFriendPoint = 2;  // the currency id
constexpr size_t kSuggested = 5;
constexpr int16_t kFriendFull = 1901;
constexpr int16_t kGiftTakesUsed = 1903;

// A reference into the stored answer, so what the handlers write here is what later requests read.
// Friends, pending requests, the count of gift takes and the message times all sit in this one
// message.
Proto::CmdLoadFriendDataRspMsg& Friends(Turn& turn) { return turn.state.Get<Proto::CmdLoadFriendDataRspMsg>(); }

// Points at the entry inside the list, so writing through it changes the stored record. It is null
// when the id is absent and must not be used once that entry is removed.
Proto::FriendData* FindIn(google::protobuf::RepeatedPtrField<Proto::FriendData>& list, int64_t playerId) {
    for (auto& entry : list)
        if (entry.playerid() == playerId) return &entry;
    return nullptr;
}

// An id that is not in the list is no error and leaves it as it was; handlers that must report a
// missing entry call FindIn first.
void RemoveFrom(google::protobuf::RepeatedPtrField<Proto::FriendData>& list, int64_t playerId) {
    for (int i = 0; i < list.size(); ++i)
        if (list[i].playerid() == playerId) {
            // Deleting shifts the later entries down and shrinks the list, so the loop must not go
            // on with this index.
            list.DeleteSubrange(i, 1);
            return;  // the first entry only, as the client removes it
        }
}

int64_t MyId(Turn& turn) { return turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().player().id(); }

// The other players of the world, as friend records.
std::vector<Proto::FriendData> World(Turn& turn) {
    std::vector<Proto::FriendData> out;
    const nlohmann::json players = turn.state.extra.value("players", nlohmann::json::array());
    // A missing key, another type and an empty array all lead to the search answer below.
    if (players.is_array() && !players.empty()) {
        for (const auto& p : players) {
            if (!p.is_object()) continue;
            // The defaults cover missing keys only; a value of the wrong type, such as a text
            // where the level belongs, makes value() throw.
            Proto::FriendData data;
            data.set_playerid(p.value("playerId", int64_t{0}));
            data.set_avatar(p.value("avatar", 0));
            data.set_name(p.value("name", std::string()));
            data.set_level(p.value("level", 1));
            data.set_signature(p.value("signature", std::string()));
            data.set_online(p.value("online", false));
            data.set_lastlogouttime(p.value("lastLogoutTime", int64_t{0}));
            // An entry without an id gets 0 from the default above and is dropped, as it could not
            // be told apart from others like it.
            if (data.playerid() != 0) out.push_back(std::move(data));
        }
        // Returns even if each entry was dropped, so a non-empty "players" array is never mixed
        // with the search answer.
        return out;
    }
    for (const auto& data : turn.state.Get<Proto::CmdSearchFriendRspMsg>().friends()) out.push_back(data);
    return out;
}

// A request moved into the friend map with fresh gift flags.
void MakeFriend(Turn& turn, const Proto::FriendData& who) {
    auto& data = Friends(turn);
    // A player who is already a friend has the record overwritten instead of getting a second one,
    // which keeps ids unique in the friend list.
    Proto::FriendData* kept = FindIn(*data.mutable_friends(), who.playerid());
    if (!kept) kept = data.add_friends();
    *kept = who;
    // Must follow the copy, which would otherwise bring over the flags the source record carries.
    kept->set_giftreceived(false);
    kept->set_giftsend(false);
    kept->set_gifttaken(false);
}

// The board of `playerId` (the own board is the one the account file's board answer gives).
nlohmann::json& Board(Turn& turn, int64_t playerId) {
    nlohmann::json& boards = turn.state.extra["boards"];
    // operator[] creates a missing "boards" as null; that, or any other non-object, becomes an
    // empty object before keys are looked up in it.
    if (!boards.is_object()) boards = nlohmann::json::object();
    const std::string key = std::to_string(playerId);
    // A board is filled on first use and kept from then on. One emptied by deletions stays as an
    // empty array, so the account file's messages do not come back.
    if (!boards.contains(key)) {
        nlohmann::json list = nlohmann::json::array();
        // Another player's board starts empty.
        if (playerId == MyId(turn))
            for (const auto& m : turn.state.Get<Proto::CmdLoadMessagesRspMsg>().messages())
                // clang-format off
                list.push_back({{"playerId", m.playerid()}, {"avatar", m.avatar()}, {"name", m.name()},
                                {"level", m.level()}, {"message", m.message()}, {"sendTime", m.sendtime()},
                                {"replyToId", m.replytoid()}, {"replyToName", m.replytoname()}});
                // clang-format on
        boards[key] = list;
    }
    // A reference into the stored state: LeaveMessage appends through it and DeleteMessage erases
    // through it.
    return boards[key];
}

// The limit is tested before any write, so a refused take changes neither flag, count nor
// currency; this relies on Refuse not returning. At 29 takes the call goes through, makes it 30
// and adds 5 points; the next one is refused. The caller checks that a gift is there and not yet
// taken.
void TakeOneGift(Turn& turn, Proto::FriendData& from) {
    auto& data = Friends(turn);
    if (data.takegifttimes() >= kMaxGiftTakes) Refuse(kGiftTakesUsed, "the day's gift takes are used");
    from.set_gifttaken(true);
    data.set_takegifttimes(data.takegifttimes() + 1);
    SetCurrency(turn, kFriendPoint, CurrencyOf(turn.state, kFriendPoint) + kFriendPointsPerGift);
}

// Sends the new total, not the number just taken, so it has to be called after TakeOneGift has
// raised the count.
void PushTakeTimes(Turn& turn) {
    Proto::CmdPushTakeGiftTimesRspMsg push;
    push.set_takegifttimes(Friends(turn).takegifttimes());
    turn.Push(CmdCode::PushTakeGiftTimes, push);
}

}  // namespace

// Registers one handler per command code. The friend and gift handlers make their checks before
// their first write, so a refusal leaves the stored lists alone, and the code after a check counts
// on Refuse not returning.
void AddFriendRules(RuleBook& book) {
    using namespace Proto;

    book.On<CmdSearchFriendReqMsg, CmdSearchFriendRspMsg>(
        CmdCode::SearchFriend, [](Turn& turn, const CmdSearchFriendReqMsg& req, CmdSearchFriendRspMsg& rsp) {
            const std::string& keyword = req.keyword();
            const std::vector<Proto::FriendData> world = World(turn);
            // Leaves out the player and present friends, in suggestions and keyword searches
            // alike. Someone with a pending request can still show up.
            auto other = [&](const Proto::FriendData& who) {
                return who.playerid() != MyId(turn) && !FindIn(*Friends(turn).mutable_friends(), who.playerid());
            };
            if (keyword.empty()) {
                // The players after the last one suggested, starting over after the last of all.
                nlohmann::json& last = turn.state.extra["suggestedLast"];
                // A first search finds the null that operator[] has just created and starts from
                // 0.
                const int64_t after = last.is_number_integer() ? last.get<int64_t>() : 0;
                // If the remembered player is no longer in the world, this gives end() and the
                // search starts from the beginning.
                auto from = std::find_if(world.begin(), world.end(), [&](const auto& who) { return who.playerid() == after; });
                // The second pass runs only when the first found nobody; a short page is not
                // filled up from the start. With seven candidates the calls give five, then two,
                // then the first five again.
                for (int pass = 0; pass < 2 && rsp.friends_size() == 0; ++pass) {
                    for (auto at = from == world.end() || pass == 1 ? world.begin() : from + 1;
                         at != world.end() && static_cast<size_t>(rsp.friends_size()) < kSuggested; ++at)
                        if (other(*at)) *rsp.add_friends() = *at;
                }
                // With nobody to suggest, the key is erased so that no stale or null mark stays in
                // the state. `last` refers to that key and must not be used after the erase.
                if (rsp.friends_size() > 0)
                    last = rsp.friends(rsp.friends_size() - 1).playerid();
                else
                    turn.state.extra.erase("suggestedLast");
                turn.note = std::to_string(rsp.friends_size()) + " suggested";
                return;
            }
            // Matches part of a name, case-sensitively, or the whole id: "12" finds the id 12 but
            // not 123. The number of results is not limited here, and the suggestion mark stays
            // where it was.
            for (const auto& who : world)
                if (other(who) && (who.name().find(keyword) != std::string::npos || std::to_string(who.playerid()) == keyword))
                    *rsp.add_friends() = who;
            turn.note = std::to_string(rsp.friends_size()) + " found";
        });

    book.On<CmdRequestFriendReqMsg, CmdRequestFriendRspMsg>(
        CmdCode::RequestFriend, [](Turn& turn, const CmdRequestFriendReqMsg& req, CmdRequestFriendRspMsg&) {
            auto& data = Friends(turn);
            if (FindIn(*data.mutable_friends(), req.playerid())) Refuse(SandboxError::kWrongParam, "already a friend");
            if (data.friends_size() >= kMaxFriends) Refuse(kFriendFull, "the friend list is full");
            // Keep this copy alive to the end of the handler: `who` points into it and is still
            // read for the note.
            const auto world = World(turn);
            auto who = std::find_if(world.begin(), world.end(), [&](const auto& p) { return p.playerid() == req.playerid(); });
            if (who == world.end() || who->playerid() == MyId(turn)) Refuse(SandboxError::kWrongParam, "no such player");
            // The other player answers at once: the friendship is pushed after the reply.
            MakeFriend(turn, *who);
            // If that player had also asked, the pending request goes too, since it is now met.
            RemoveFrom(*data.mutable_requests(), req.playerid());
            // Reads the record back from the friend list, so the push carries the cleared gift
            // flags and not those of the world's record. MakeFriend has just stored it, so FindIn
            // cannot give null.
            CmdPushAddFriendRspMsg push;
            *push.mutable_friend_() = *FindIn(*data.mutable_friends(), req.playerid());
            turn.Push(CmdCode::PushAddFriend, push);
            turn.note = "accepted by " + who->name();
        });

    book.On<CmdAcceptFriendReqMsg, CmdAcceptFriendRspMsg>(
        CmdCode::AcceptFriend, [](Turn& turn, const CmdAcceptFriendReqMsg& req, CmdAcceptFriendRspMsg&) {
            auto& data = Friends(turn);
            const Proto::FriendData* request = FindIn(*data.mutable_requests(), req.playerid());
            if (!request) Refuse(SandboxError::kWrongParam, "no such request");
            // When the list is full the request stays pending and can be accepted later.
            if (data.friends_size() >= kMaxFriends) Refuse(kFriendFull, "the friend list is full");
            // `request` points into the list that the next line shortens, so the copy has to be
            // made before the removal.
            MakeFriend(turn, *request);
            RemoveFrom(*data.mutable_requests(), req.playerid());
        });

    book.On<CmdDeclineFriendReqMsg, CmdDeclineFriendRspMsg>(
        CmdCode::DeclineFriend, [](Turn& turn, const CmdDeclineFriendReqMsg& req, CmdDeclineFriendRspMsg&) {
            auto& data = Friends(turn);
            if (!FindIn(*data.mutable_requests(), req.playerid())) Refuse(SandboxError::kWrongParam, "no such request");
            RemoveFrom(*data.mutable_requests(), req.playerid());
        });

    book.On<CmdAcceptAllFriendReqMsg, CmdAcceptAllFriendRspMsg>(
        CmdCode::AcceptAllFriend, [](Turn& turn, const CmdAcceptAllFriendReqMsg&, CmdAcceptAllFriendRspMsg& rsp) {
            auto& data = Friends(turn);
            const auto requests = data.requests();
            for (const auto& request : requests) {
                // Each request is reported as removed, whether or not it led to a friendship,
                // because the whole list is cleared at the end.
                rsp.add_removedrequests(request.playerid());
                // The size is read anew for each request. With 98 friends and five requests from
                // new players, two are accepted and all five are reported as removed.
                if (data.friends_size() >= kMaxFriends) continue;  // dropped without a friendship
                MakeFriend(turn, request);
                rsp.add_acceptedfriends(request.playerid());
            }
            data.clear_requests();
        });

    book.On<CmdDeclineAllFriendReqMsg, CmdDeclineAllFriendRspMsg>(
        CmdCode::DeclineAllFriend,
        [](Turn& turn, const CmdDeclineAllFriendReqMsg&, CmdDeclineAllFriendRspMsg&) { Friends(turn).clear_requests(); });

    book.On<CmdDeleteFriendReqMsg, CmdDeleteFriendRspMsg>(
        CmdCode::DeleteFriend, [](Turn& turn, const CmdDeleteFriendReqMsg& req, CmdDeleteFriendRspMsg&) {
            auto& data = Friends(turn);
            if (!FindIn(*data.mutable_friends(), req.playerid())) Refuse(SandboxError::kWrongParam, "not a friend");
            RemoveFrom(*data.mutable_friends(), req.playerid());
        });

    book.On<CmdSendGiftReqMsg, CmdSendGiftRspMsg>(
        CmdCode::SendGift, [](Turn& turn, const CmdSendGiftReqMsg& req, CmdSendGiftRspMsg&) {
            Proto::FriendData* to = FindIn(*Friends(turn).mutable_friends(), req.playerid());
            if (!to) Refuse(SandboxError::kWrongParam, "not a friend");
            // A second gift to the same friend is refused for as long as the flag is set.
            if (to->giftsend()) Refuse(SandboxError::kAlreadyTaken, "a gift was sent today");
            to->set_giftsend(true);
        });

    book.On<CmdSendAllGiftReqMsg, CmdSendAllGiftRspMsg>(
        CmdCode::SendAllGift, [](Turn& turn, const CmdSendAllGiftReqMsg&, CmdSendAllGiftRspMsg&) {
            // Unlike the single send, friends who already have the flag are no error here; it just
            // stays set.
            for (auto& to : *Friends(turn).mutable_friends()) to.set_giftsend(true);
        });

    book.On<CmdTakeGiftReqMsg, CmdTakeGiftRspMsg>(
        CmdCode::TakeGift, [](Turn& turn, const CmdTakeGiftReqMsg& req, CmdTakeGiftRspMsg&) {
            Proto::FriendData* from = FindIn(*Friends(turn).mutable_friends(), req.playerid());
            // The null test has to come first, as the flag is read through the pointer.
            if (!from || !from->giftreceived()) Refuse(SandboxError::kWrongParam, "no gift from them");
            if (from->gifttaken()) Refuse(SandboxError::kAlreadyTaken, "the gift was taken");
            TakeOneGift(turn, *from);
            PushTakeTimes(turn);
        });

    book.On<CmdTakeAllGiftReqMsg, CmdTakeAllGiftRspMsg>(
        CmdCode::TakeAllGift, [](Turn& turn, const CmdTakeAllGiftReqMsg&, CmdTakeAllGiftRspMsg& rsp) {
            for (auto& from : *Friends(turn).mutable_friends()) {
                if (!from.giftreceived() || from.gifttaken()) continue;
                // Tested here because the refusal in TakeOneGift would fail the whole request. At
                // 28 takes with four gifts waiting, two are taken for 10 points and two stay.
                if (Friends(turn).takegifttimes() >= kMaxGiftTakes) break;  // the rest stay waiting
                TakeOneGift(turn, from);
                rsp.add_takefriendids(from.playerid());
            }
            // One push with the final total serves all takes; none is sent when nothing was taken.
            if (rsp.takefriendids_size() > 0) PushTakeTimes(turn);
        });

    book.On<CmdLoadMessagesReqMsg, CmdLoadMessagesRspMsg>(
        CmdCode::LoadMessages, [](Turn& turn, const CmdLoadMessagesReqMsg& req, CmdLoadMessagesRspMsg& rsp) {
            // Id 0 stands for the player's own board. Loading a board not seen before also creates
            // it in the state.
            for (const auto& m : Board(turn, req.playerid() == 0 ? MyId(turn) : req.playerid())) {
                Proto::MessageData* data = rsp.add_messages();
                data->set_playerid(m.value("playerId", int64_t{0}));
                data->set_avatar(m.value("avatar", 0));
                data->set_name(m.value("name", std::string()));
                data->set_level(m.value("level", 0));
                data->set_message(m.value("message", std::string()));
                data->set_sendtime(m.value("sendTime", int64_t{0}));
                data->set_replytoid(m.value("replyToId", int64_t{0}));
                data->set_replytoname(m.value("replyToName", std::string()));
            }
        });

    book.On<CmdLeaveMessageReqMsg, CmdLeaveMessageRspMsg>(
        CmdCode::LeaveMessage, [](Turn& turn, const CmdLeaveMessageReqMsg& req, CmdLeaveMessageRspMsg&) {
            if (req.message().empty()) Refuse(SandboxError::kWrongParam, "an empty message");
            const auto& me = turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().player();
            // Stays empty when the message is no reply or the id is not in the world; the id is
            // stored either way.
            std::string replyToName;
            if (req.replytoid() != 0)
                for (const auto& who : World(turn))
                    if (who.playerid() == req.replytoid()) replyToName = who.name();
            const int64_t owner = req.playerid() == 0 ? me.id() : req.playerid();
            // clang-format off
            Board(turn, owner).push_back({{"playerId", me.id()}, {"avatar", me.avatar()}, {"name", me.name()},
                                          {"level", me.level()}, {"message", req.message()}, {"sendTime", turn.now},
                                          {"replyToId", req.replytoid()}, {"replyToName", replyToName}});
            // clang-format on
            if (owner == me.id()) Friends(turn).set_lastmessagetime(turn.now);
        });

    book.On<CmdDeleteMessageReqMsg, CmdDeleteMessageRspMsg>(
        CmdCode::DeleteMessage, [](Turn& turn, const CmdDeleteMessageReqMsg& req, CmdDeleteMessageRspMsg&) {
            // Only the player's own board is searched, so messages left on other boards cannot be
            // deleted here.
            nlohmann::json& board = Board(turn, MyId(turn));
            for (auto it = board.begin(); it != board.end(); ++it) {
                // Messages have no id of their own; sender and send time together pick one out. If
                // two share both, only the first is erased.
                if (it->value("playerId", int64_t{0}) == req.senderid() && it->value("sendTime", int64_t{0}) == req.sendtime()) {
                    // Erasing invalidates the iterator, so the handler has to leave the loop at
                    // once.
                    board.erase(it);
                    return;
                }
            }
            Refuse(SandboxError::kWrongParam, "no such message");
        });

    book.On<CmdCheckMessageReqMsg, CmdCheckMessageRspMsg>(
        CmdCode::CheckMessage, [](Turn& turn, const CmdCheckMessageReqMsg&, CmdCheckMessageRspMsg&) {
            // Kept apart from lastmessagetime, which LeaveMessage sets when a message lands on the
            // player's own board.
            Friends(turn).set_lastcheckmessagetime(turn.now);
        });
}

}  // namespace localserver
