/*
 * Turns the server's mail messages into Mail objects and keeps them in a map by id. A full load
 * replaces the map, while a global reload or a single pushed mail is merged into it and announced
 * with OnMailChanged. Merging needs an earlier successful load, and clearing raises a generation
 * number that makes replies to older requests void.
 */
#include "game/social/MailDataManager.h"

#include "engine/core/Log.h"
#include "game/config/ConstMail.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"

namespace game {

// Makes a new object on every call, so a mail that arrives again under a known id is no longer the
// same pointer.
std::shared_ptr<Mail> Mail::Load(const Proto::MailData& data) {
    auto mail = std::make_shared<Mail>();
    mail->mailId = data.mailid();
    mail->title = data.title();
    mail->content = data.content();
    mail->senderName = data.sendername();
    for (const auto& reward : data.attachment())
        mail->attachment.push_back(RewardInfo::ValueOf(reward.rewardtype(), reward.rewardparam(), reward.rewardnum()));
    mail->sendTime = data.sendtime();
    mail->expireTime = data.expiretime();
    mail->state = data.state();
    mail->attachmentTaken = data.attachmenttaken();
    return mail;
}

bool Mail::IsFinished() const {
    // A read mail with an untaken attachment is not finished; neither is an unread one without
    // attachments.
    return state == ConstMail::MAIL_STATE_READED && (attachment.empty() || attachmentTaken);
}

engine::Task<bool> MailDataManager::LoadData() {
    const uint64_t gen = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadMailDataRspMsg>(CmdCode::LoadMailData);
    // If the generation was 5 at the send and a logout made it 6, the reply is dropped and the map
    // stays untouched.
    if (result.resultCode != RESULT_OK || gen != generation) co_return false;
    MailMap loadedMails;
    if (result.data)
        for (const auto& data : result.data->mails()) loadedMails[data.mailid()] = Mail::Load(data);
    mails = std::move(loadedMails);
    loaded = true;
    co_return true;
}

void MailDataManager::ClearData() {
    ++generation;
    mails.clear();
    loaded = false;
}

engine::Task<void> MailDataManager::LoadNewGlobalMail() {
    const uint64_t gen = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadNewGlobalMailRspMsg>(CmdCode::LoadNewGlobalMail);
    // loaded is tested after the wait, so a full load that finished in the meantime counts.
    if (result.resultCode != RESULT_OK || gen != generation || !loaded) co_return;
    if (result.data)
        for (const auto& data : result.data->mails()) mails[data.mailid()] = Mail::Load(data);
    Events::OnMailChanged.Fire();
}

void MailDataManager::AddMail(const Proto::MailData& mailData) {
    if (!loaded) {
        engine::LogWarning("mail {} before the mailbox was loaded: dropped", mailData.mailid());
        return;
    }
    mails[mailData.mailid()] = Mail::Load(mailData);
    Events::OnMailChanged.Fire();
}

void MailHandler::OnPushNewGlobalMail(const Proto::CmdPushNewGlobalMailRspMsg&) {
    MailDataManager::Instance().LoadNewGlobalMail().Forget();
}

void MailHandler::OnPushNewMail(const Proto::CmdPushNewMailRspMsg& msg) {
    // An unset message field reads as a default message, which would otherwise be stored as an
    // empty mail.
    if (!msg.has_mail()) {
        engine::LogWarning("push 2609 without its mail: dropped");
        return;
    }
    MailDataManager::Instance().AddMail(msg.mail());
}

}  // namespace game
