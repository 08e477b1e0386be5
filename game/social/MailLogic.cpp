/*
 * Sends the mail requests and keeps the sorted list and the open mail in step with the mailbox of
 * MailDataManager. An operation that patches notes the mailbox generation, waits for its reply,
 * checks that the mailbox is still the one it asked about, and only then changes it and fires
 * OnMailChanged. List and mailbox share the Mail objects, so a changed state shows in both, but a
 * removal reaches the list only through UpdateMailList.
 */
#include "game/social/MailLogic.h"

#include <algorithm>

#include "game/config/ConstMail.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"

namespace game {

namespace {
MailDataManager& Data() { return MailDataManager::Instance(); }

template <class Req>
Req WithMail(int64_t mailId) {
    Req req;
    req.set_mailid(mailId);
    return req;
}

// The mail still belongs to the loaded mailbox of the same account.
bool StillKnown(uint64_t gen, const std::shared_ptr<Mail>& mail) {
    if (gen != Data().Generation() || !Data().Mails()) return false;
    auto it = Data().Mails()->find(mail->mailId);
    // Compares pointers, not just ids: after a reload the id may lead to a new object, and
    // patching the old one would not reach the mailbox.
    return it != Data().Mails()->end() && it->second == mail;
}
}  // namespace

void MailLogic::UpdateMailList() {
    mails.clear();
    if (const auto* map = Data().Mails())
        for (const auto& [id, m] : *map) mails.push_back(m);
    // Equal send times keep the map's order, lowest id first: ids 1, 2, 3 sent at 10, 30, 30 come
    // out as 2, 3, 1.
    std::stable_sort(mails.begin(), mails.end(), [](const auto& a, const auto& b) { return a->sendTime > b->sendTime; });
    // The search is by pointer, so an open mail that a reload has replaced under the same id is
    // closed too.
    if (mail && PositionOf(mail) < 0) mail = nullptr;
}

void MailLogic::ClearNewMark() {
    if (const auto* map = Data().Mails())
        for (const auto& [id, m] : *map)
            if (m->state == ConstMail::MAIL_STATE_NEW) m->state = ConstMail::MAIL_STATE_NORMAL;
}

int32_t MailLogic::PositionOf(const std::shared_ptr<Mail>& m) const {
    auto it = std::find(mails.begin(), mails.end(), m);
    return it == mails.end() ? -1 : static_cast<int32_t>(it - mails.begin());
}

void MailLogic::PrevMail() {
    if (mails.empty()) return;
    // No open mail, or one not in the list, counts as position 0, so the step back from there
    // leads to the last mail.
    const int32_t i = std::max(0, mail ? PositionOf(mail) : 0);
    mail = i == 0 ? mails.back() : mails[static_cast<size_t>(i - 1)];
}

void MailLogic::NextMail() {
    if (mails.empty()) return;
    const int32_t i = std::max(0, mail ? PositionOf(mail) : 0);
    // With three mails, position 1 leads to 2 and position 2 wraps to 0; a single mail leads to
    // itself.
    mail = i < static_cast<int32_t>(mails.size()) - 1 ? mails[static_cast<size_t>(i + 1)] : mails.front();
}

engine::Task<void> MailLogic::ReadMail(std::shared_ptr<Mail> target) {
    if (!target || !reading.Begin(target->mailId)) co_return;
    // Set up only after Begin has succeeded, so a refused second call cannot free the first one's
    // key. It frees the key on every way out, a failed reply included.
    engine::ScopeExit done{[this, id = target->mailId] { reading.End(id); }};
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdReadMailRspMsg>(
        CmdCode::ReadMail, WithMail<Proto::CmdReadMailReqMsg>(target->mailId));
    if (result.resultCode != RESULT_OK || !StillKnown(gen, target)) co_return;
    target->state = ConstMail::MAIL_STATE_READED;
    Events::OnMailChanged.Fire();
}

engine::Task<void> MailLogic::TakeMailAttachment(std::shared_ptr<Mail> target) {
    if (!target || !taking.Begin(target->mailId)) co_return;
    engine::ScopeExit done{[this, id = target->mailId] { taking.End(id); }};
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdTakeMailAttachmentRspMsg>(
        CmdCode::TakeMailAttachment, WithMail<Proto::CmdTakeMailAttachmentReqMsg>(target->mailId));
    if (result.resultCode != RESULT_OK || !StillKnown(gen, target)) co_return;
    // Only the taken flag changes here; a mail that was unread stays unread and so is not yet
    // finished.
    target->attachmentTaken = true;
    Events::OnMailChanged.Fire();
}

engine::Task<void> MailLogic::DeleteMail(std::shared_ptr<Mail> target) {
    if (!target) co_return;
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdDeleteMailRspMsg>(
        CmdCode::DeleteMail, WithMail<Proto::CmdDeleteMailReqMsg>(target->mailId));
    if (result.resultCode != RESULT_OK || !StillKnown(gen, target)) co_return;
    // The position must be taken before the list is rebuilt. The mail that moves into the gap is
    // opened next: of four mails, deleting position 1 opens the former position 2, and deleting
    // position 3 opens the new last one, min(3, 2) = 2.
    const int32_t p = std::max(0, PositionOf(target));
    Data().RemoveMail(target->mailId);
    UpdateMailList();
    if (mails.empty())
        mail = nullptr;
    else
        mail = mails[static_cast<size_t>(std::min<int32_t>(p, static_cast<int32_t>(mails.size()) - 1))];
    Events::OnMailChanged.Fire();
}

engine::Task<void> MailLogic::DeleteAllMail() {
    if (std::none_of(mails.begin(), mails.end(), [](const auto& m) { return m->IsFinished(); })) co_return;
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdDeleteAllMailRspMsg>(
        CmdCode::DeleteAllMail, Proto::CmdDeleteAllMailReqMsg());
    if (result.resultCode != RESULT_OK || gen != Data().Generation()) co_return;
    // Which mails go is decided on their state when the reply arrives. RemoveMail touches only the
    // map, so the list can be walked meanwhile; it holds the removed mails until its next rebuild.
    for (const auto& m : mails)
        if (m->IsFinished()) Data().RemoveMail(m->mailId);
    mail = nullptr;
    Events::OnMailChanged.Fire();
}

engine::Task<void> MailLogic::TakeAllAttachment() {
    if (std::none_of(mails.begin(), mails.end(), [](const auto& m) { return m->HasSomethingToTake(); })) co_return;
    // The key 0 lets one request for all attachments be out at a time.
    if (!taking.Begin(0)) co_return;
    engine::ScopeExit done{[this] { taking.End(0); }};
    const uint64_t gen = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdTakeAllAttachmentRspMsg>(
        CmdCode::TakeAllAttachment, Proto::CmdTakeAllAttachmentReqMsg());
    if (result.resultCode != RESULT_OK || gen != Data().Generation()) co_return;
    for (const auto& m : mails)
        if (m->HasSomethingToTake()) {
            // Both fields are set, so these mails count as finished and DeleteAllMail will take
            // them.
            m->state = ConstMail::MAIL_STATE_READED;
            m->attachmentTaken = true;
        }
    Events::OnMailChanged.Fire();
}

engine::Task<void> MailLogic::OnOpenMailList() {
    (void)co_await NetManager::Instance().SendNetMessage<Proto::CmdOpenMailListRspMsg>(CmdCode::OpenMailList,
                                                                                       Proto::CmdOpenMailListReqMsg());
}

void MailRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    // ClearNewMark can go without the event as far as this node is concerned, since new and normal
    // mails are both unfinished.
    Subscribe(Events::OnMailChanged, [this] { UpdateState(); });
}

bool MailRedDotNode::IsRedDot() {
    const auto* map = Data().Mails();
    // Looks at the mailbox itself, so the result does not depend on a rebuilt list; a mailbox that
    // is not loaded gives no dot.
    return map && std::any_of(map->begin(), map->end(), [](const auto& entry) { return !entry.second->IsFinished(); });
}

}  // namespace game
