#pragma once
// The mailbox: the client copy of the player's mails by id, filled at the join (2600), kept
// current by the new-mail pushes (2601 reloads the global mails, 2609 brings one mail), and
// patched by MailLogic. MailLogic keeps the display order and the mail that is open. Main
// thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CmdMail.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/net/NetHandler.h"
#include "game/player/RewardInfo.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class Mail {
public:
    static std::shared_ptr<Mail> Load(const Proto::MailData& data);

    int64_t mailId = 0;
    std::string title;
    std::string content;
    std::string senderName;
    // Each with type, parameter and number; no extra data.
    std::vector<RewardInfo> attachment;
    // Milliseconds since 1970-01-01 UTC.
    int64_t sendTime = 0;
    int64_t expireTime = 0;
    // ConstMail: 1 new, 2 normal, 3 read.
    int32_t state = 0;
    bool attachmentTaken = false;

    // Read, and nothing left to take.
    bool IsFinished() const;
    // An attachment that has not been taken.
    bool HasSomethingToTake() const { return !attachment.empty() && !attachmentTaken; }
};

class MailDataManager : public BaseDataManager<MailDataManager> {
public:
    using MailMap = std::map<int64_t, std::shared_ptr<Mail>>;

    // 2600 without body: result 0 replaces the mailbox (no event).
    engine::Task<bool> LoadData() override;
    // Logout: the mailbox goes.
    void ClearData() override;
    // 2606 without body: result 0 puts every listed mail in (replacing known ids), then
    // OnMailChanged.
    engine::Task<void> LoadNewGlobalMail();
    // Puts the mail in (replacing a known id); OnMailChanged.
    void AddMail(const Proto::MailData& mailData);
    // Null before the join's load and after logout.
    const MailMap* Mails() const { return loaded ? &mails : nullptr; }
    void RemoveMail(int64_t mailId) { mails.erase(mailId); }
    bool Contains(int64_t mailId) const { return mails.count(mailId) > 0; }
    uint64_t Generation() const { return generation; }

private:
    MailMap mails;
    bool loaded = false;
    uint64_t generation = 0;
};

class MailHandler {
public:
    // 2601: the new global mails are loaded (not waited for).
    static void OnPushNewGlobalMail(const Proto::CmdPushNewGlobalMailRspMsg& msg);
    // 2609: the mail is put in.
    static void OnPushNewMail(const Proto::CmdPushNewMailRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&MailHandler::OnPushNewGlobalMail>(CmdCode::PushNewGlobalMail),
        Push<&MailHandler::OnPushNewMail>(CmdCode::PushNewMail),
    };
};

}  // namespace game
