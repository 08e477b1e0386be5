/*
 * Copies wire records field by field into the client's own types; a field not copied here silently
 * keeps its default.
 */
#include "game/social/Friend.h"

namespace game {

Friend Friend::Load(const Proto::FriendData& data) {
    Friend f;
    f.playerId = data.playerid();
    f.avatar = data.avatar();
    f.name = data.name();
    f.level = data.level();
    f.signature = data.signature();
    f.lastLogoutTime = data.lastlogouttime();
    f.online = data.online();
    f.giftReceived = data.giftreceived();
    f.giftSend = data.giftsend();
    f.giftTaken = data.gifttaken();
    return f;
}

std::shared_ptr<FriendMessage> FriendMessage::Load(const Proto::MessageData& data) {
    // Created as shared from the start, because board entries are held by several owners, while
    // Friend above is returned by value.
    auto m = std::make_shared<FriendMessage>();
    m->playerId = data.playerid();
    m->avatar = data.avatar();
    m->name = data.name();
    m->level = data.level();
    m->message = data.message();
    m->sendTime = data.sendtime();
    m->replyToId = data.replytoid();
    m->replyToName = data.replytoname();
    return m;
}

}  // namespace game
