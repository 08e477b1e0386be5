#pragma once
// The mail operations and what the mail screens show: the mails sorted newest first and the
// mail that is open. One request per operation; on result 0 the mailbox is patched and
// OnMailChanged fires. Main thread only; lives for the process (the next rebuild corrects the
// list after a logout). An attachment request that is still out is not sent again.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/social/InFlight.h"
#include "game/social/MailDataManager.h"
#include "game/ui/RedDotNode.h"

namespace game {

class MailLogic : public BaseLogic<MailLogic> {
public:
    // The mailbox sorted for display; rebuilt only by UpdateMailList.
    std::vector<std::shared_ptr<Mail>> mails;
    // The mail the mail window shows and acts on, or null.
    std::shared_ptr<Mail> mail;

    // Every mail of the mailbox, newest first; the open mail goes when it is not among them.
    void UpdateMailList();
    // Every new mail becomes normal, on the client only; no event.
    void ClearNewMark();
    // Move the open mail through the list, wrapping around.
    void PrevMail();
    void NextMail();

    engine::Task<void> ReadMail(std::shared_ptr<Mail> mail);
    engine::Task<void> TakeMailAttachment(std::shared_ptr<Mail> mail);
    engine::Task<void> DeleteMail(std::shared_ptr<Mail> mail);
    // Sends only when a finished mail exists.
    engine::Task<void> DeleteAllMail();
    // Sends only when a mail has something to take.
    engine::Task<void> TakeAllAttachment();
    // 2607 when the list opens; its reply is ignored.
    engine::Task<void> OnOpenMailList();

private:
    int32_t PositionOf(const std::shared_ptr<Mail>& m) const;
    // Attachments being taken, by mail id; 0 stands for taking them all.
    InFlightSet<int64_t> taking;
    // Mails whose read request is out: a refresh meanwhile sends it again for none.
    InFlightSet<int64_t> reading;
};

// Lit while a mail is unread or has something to take.
class MailRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
