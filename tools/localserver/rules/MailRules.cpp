// Mail: read, take the attachments once, delete. Taking one mail's attachment leaves its read
// state as it was; taking all reads every mail it took from, as the client expects.

#include "CmdMail.pb.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/SandboxRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

// A mail goes from new to normal when the list is opened, and to read when it is read or emptied
// by taking all. Whether its attachment was taken is a separate flag, so a read mail may still
// hold one.
constexpr int32_t kStateNew = 1;
constexpr int32_t kStateNormal = 2;
constexpr int32_t kStateRead = 3;

// Hands out the stored list itself, so edits through it change the account's mailbox at once.
google::protobuf::RepeatedPtrField<Proto::MailData>& Mails(Turn& turn) {
    return *turn.state.Get<Proto::CmdLoadMailDataRspMsg>().mutable_mails();
}

// The function has no return after the loop, so it relies on Refuse never coming back.
Proto::MailData& FindMail(Turn& turn, int64_t mailId) {
    for (auto& mail : Mails(turn))
        if (mail.mailid() == mailId) return mail;
    Refuse(SandboxError::kWrongParam, "no mail " + std::to_string(mailId));
}

// Both parts are needed: a mail without an attachment may never have had its taken flag set, yet
// holds nothing.
bool HasSomethingToTake(const Proto::MailData& mail) { return mail.attachment_size() > 0 && !mail.attachmenttaken(); }

// Read, and nothing left to take.
bool Finished(const Proto::MailData& mail) { return mail.state() == kStateRead && !HasSomethingToTake(mail); }

// The attachment stays in the mail and only the flag marks it as taken. Callers check that flag
// first, as this function would grant a second time.
std::vector<Proto::RewardData> Take(Turn& turn, Proto::MailData& mail) {
    std::vector<Proto::RewardData> attachment(mail.attachment().begin(), mail.attachment().end());
    mail.set_attachmenttaken(true);
    return GrantAll(turn, attachment);
}

}  // namespace

void AddMailRules(RuleBook& book) {
    using namespace Proto;

    book.On<CmdReadMailReqMsg, CmdReadMailRspMsg>(CmdCode::ReadMail,
                                                  [](Turn& turn, const CmdReadMailReqMsg& req, CmdReadMailRspMsg&) {
                                                      // Reading sets the state whatever it was before, so
                                                      // reading a mail twice changes nothing more.
                                                      FindMail(turn, req.mailid()).set_state(kStateRead);
                                                  });

    book.On<CmdTakeMailAttachmentReqMsg, CmdTakeMailAttachmentRspMsg>(
        CmdCode::TakeMailAttachment, [](Turn& turn, const CmdTakeMailAttachmentReqMsg& req, CmdTakeMailAttachmentRspMsg&) {
            MailData& mail = FindMail(turn, req.mailid());
            // The two cases are tested apart, and not through HasSomethingToTake, so that each
            // gets its own error code.
            if (mail.attachment_size() == 0) Refuse(SandboxError::kWrongParam, "the mail has no attachment");
            if (mail.attachmenttaken()) Refuse(SandboxError::kAlreadyTaken, "the attachment was taken");
            turn.ShowRewards(Take(turn, mail));
        });

    book.On<CmdTakeAllAttachmentReqMsg, CmdTakeAllAttachmentRspMsg>(
        CmdCode::TakeAllAttachment, [](Turn& turn, const CmdTakeAllAttachmentReqMsg&, CmdTakeAllAttachmentRspMsg&) {
            std::vector<RewardData> given;
            for (auto& mail : Mails(turn)) {
                if (!HasSomethingToTake(mail)) continue;
                // The rewards of the mails are joined into one list, so the player sees one window
                // and not one for each mail.
                auto part = Take(turn, mail);
                given.insert(given.end(), part.begin(), part.end());
                // Mails skipped above keep their state, so an unread mail without an attachment
                // stays unread.
                mail.set_state(kStateRead);
            }
            // An empty mailbox and one whose attachments were all taken earlier both end here.
            if (given.empty()) Refuse(SandboxError::kAlreadyTaken, "nothing left to take");
            turn.ShowRewards(given);
        });

    book.On<CmdDeleteMailReqMsg, CmdDeleteMailRspMsg>(
        CmdCode::DeleteMail, [](Turn& turn, const CmdDeleteMailReqMsg& req, CmdDeleteMailRspMsg&) {
            auto& mails = Mails(turn);
            // Walks by index because the removal needs a position. It returns right after
            // removing, so the shifted positions are not used again.
            for (int i = 0; i < mails.size(); ++i) {
                if (mails[i].mailid() != req.mailid()) continue;
                // An attachment is never lost with its mail.
                if (HasSomethingToTake(mails[i])) Refuse(SandboxError::kNotReached, "the attachment was not taken");
                mails.DeleteSubrange(i, 1);
                return;
            }
            Refuse(SandboxError::kWrongParam, "no mail " + std::to_string(req.mailid()));
        });

    book.On<CmdDeleteAllMailReqMsg, CmdDeleteAllMailRspMsg>(
        CmdCode::DeleteAllMail, [](Turn& turn, const CmdDeleteAllMailReqMsg&, CmdDeleteAllMailRspMsg&) {
            auto& mails = Mails(turn);
            // Removing moves the later mails down one place, so the index steps back to avoid
            // skipping one: after removing position 1 the old position 2 sits there, and i goes to
            // 0 and then to 1 again. Having nothing to remove is no error.
            for (int i = 0; i < mails.size(); ++i)
                if (Finished(mails[i])) mails.DeleteSubrange(i--, 1);
        });

    book.On<CmdOpenMailListReqMsg, CmdOpenMailListRspMsg>(
        CmdCode::OpenMailList, [](Turn& turn, const CmdOpenMailListReqMsg&, CmdOpenMailListRspMsg&) {
            // Opened: the new mails are no longer new.
            for (auto& mail : Mails(turn))
                if (mail.state() == kStateNew) mail.set_state(kStateNormal);
        });

    book.On<CmdLoadNewGlobalMailReqMsg, CmdLoadNewGlobalMailRspMsg>(
        CmdCode::LoadNewGlobalMail, [](Turn& turn, const CmdLoadNewGlobalMailReqMsg&, CmdLoadNewGlobalMailRspMsg& rsp) {
            // The global mails not delivered yet join the mailbox as they are answered.
            auto& pending = *turn.state.Get<CmdLoadNewGlobalMailRspMsg>().mutable_mails();
            // Each mail is copied twice, into the reply and into the mailbox. The mailbox is a
            // different list from the pending one, so adding to it doesn't disturb this loop.
            for (auto& mail : pending) {
                *rsp.add_mails() = mail;
                *Mails(turn).Add() = mail;
            }
            // Emptied only after the copies are made; without this the next request would deliver
            // the same mails again and double them in the mailbox.
            pending.Clear();
        });
}

}  // namespace localserver
