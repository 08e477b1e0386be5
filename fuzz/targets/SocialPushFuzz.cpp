// Arbitrary push bodies of the social subsystem (friend requests, friends added and removed,
// gifts, the gift counter, board messages, chat lines, new mails) through the push dispatch
// into the friend copy, the chat channels and the mailbox, then the readers the screens use
// over what arrived. The copies are first filled by their real loads against a loopback server.
// Nothing may crash, throw out or overflow.

#include <cstdint>
#include <map>
#include <vector>

#include "CmdFriend.pb.h"
#include "CmdMail.pb.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/config/PropHero.h"
#include "game/config/TableSource.h"
#include "game/net/FrameCodec.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/social/ChatLogic.h"
#include "game/social/FriendDataManager.h"
#include "game/social/FriendHandler.h"
#include "game/social/MailLogic.h"
#include "game/social/UIMail.h"
#include "fuzz/targets/LoopbackFuzzSupport.h"
#include "tools/localserver/GameServer.h"

namespace {

using namespace game;

constexpr int32_t kPushes[] = {CmdCode::PushFriendRequest, CmdCode::PushAddFriend, CmdCode::PushDeleteFriend,
                               CmdCode::PushGift, CmdCode::PushTakeGiftTimes, CmdCode::PushNewMessage,
                               CmdCode::PushChat, CmdCode::PushNewMail};
// Kept below this many entries across inputs, so that memory stays bounded.
constexpr size_t kKeep = 64;

using fuzzsupport::Bytes;

// One online friend, one friend request, one mail.
std::map<int32_t, std::vector<uint8_t>> Answers() {
    Proto::CmdLoadFriendDataRspMsg friends;
    auto* f = friends.add_friends();
    f->set_playerid(2);
    f->set_online(true);
    friends.add_requests()->set_playerid(3);
    Proto::CmdLoadMailDataRspMsg mails;
    mails.add_mails()->set_mailid(1);
    return {{CmdCode::LoadFriendData, Bytes(friends)}, {CmdCode::LoadMailData, Bytes(mails)}};
}

struct Setup : fuzzsupport::LoopbackSetup {
    Setup() : LoopbackSetup({&PropHero::Load}, Answers(), {&FriendDataManager::Instance(), &MailDataManager::Instance()}) {
        FriendDataManager::Instance().messages = std::make_shared<FriendMessageList>();
        auto& net = NetManager::Instance();
        net.RegisterHandler<FriendHandler>();
        net.RegisterHandler<ChatHandler>();
        net.RegisterHandler<MailHandler>();
    }
};

void Exercise() {
    auto& friends = FriendDataManager::Instance();
    const int64_t now = 1767225600000;
    for (const auto& f : friends.GetFriendList()) (void)FriendDataManager::LastSeenText(f, now);
    (void)friends.GetGiftFriendList();
    if (auto* requests = friends.MutableRequests(); requests && requests->size() > kKeep) requests->clear();
    if (auto* map = friends.MutableFriends(); map && map->size() > kKeep) map->clear();
    if (friends.messages && friends.messages->size() > kKeep) friends.messages->clear();

    auto& mail = MailLogic::Instance();
    mail.UpdateMailList();
    for (const auto& m : mail.mails) {
        (void)m->IsFinished();
        (void)UIMail::ContentText(*m, now);
    }
    mail.NextMail();
    mail.PrevMail();
    if (mail.mails.size() > kKeep) {
        for (const auto& m : mail.mails) MailDataManager::Instance().RemoveMail(m->mailId);
        mail.UpdateMailList();
    }
    for (int32_t channel = 1; channel <= 4; ++channel)
        if (ChatLogic::Instance().GetChannel(channel).size() > ChatLogic::MAX_CHANNEL_LINES) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0) return 0;
    const int32_t cmd = kPushes[data[0] % std::size(kPushes)];
    auto frame = EncodeReply({cmd, 0, 0, true, std::vector<uint8_t>(data + 1, data + size)});
    if (!frame) return 0;
    NetManager::Instance().OnReceivedMessage(*frame);
    setup.engine.Step(0);
    Exercise();
    return 0;
}
