// The mailbox: load, pushes, order, moving through it, the operations and the badge.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/ConstMail.h"
#include "game/social/MailLogic.h"
#include "game/social/SocialRegister.h"
#include "game/ui/RedDotRoot.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Runs the mailbox against a scripted server: a test scripts a reply, drives MailLogic, then
// checks its list, the current mail, the requests sent and the events raised. MailDataManager
// holds the loaded mails, and UpdateMailList rebuilds the ordered list in MailLogic from them, so
// the list is read after a rebuild. Both are singletons that outlive a test. In the mail states
// used here 1 is new, 2 is no longer new but unread, and 3 is read.
class MailLogicTest : public SocialTest {
protected:
    MailLogic& logic() { return MailLogic::Instance(); }
    // Returns whether the load itself succeeded, but clears the selection and rebuilds the list
    // either way, so a refused load can be checked against what was kept.
    bool LoadMails(std::initializer_list<Proto::MailData> mails, int16_t code = 0) {
        Proto::CmdLoadMailDataRspMsg reply;
        for (const auto& m : mails) *reply.add_mails() = m;
        server.Expect(CmdCode::LoadMailData).Reply(code, reply);
        bool ok = Load(MailDataManager::Instance());
        logic().mail = nullptr;
        logic().UpdateMailList();
        return ok;
    }
    std::vector<int64_t> Order() {
        std::vector<int64_t> ids;
        for (const auto& m : logic().mails) ids.push_back(m->mailId);
        return ids;
    }
    // 0 stands for no current mail, so the ids in these tests start at 1.
    int64_t Current() { return logic().mail ? logic().mail->mailId : 0; }
};

TEST_F(MailLogicTest, TheLoadKeepsTheAttachmentsAndTheListIsNewestFirst) {
    // The second argument decides the order: 300, 200, 100 gives the ids 2, 3, 1.
    ASSERT_TRUE(LoadMails({MailData(1, 100, 1), MailData(2, 300, 3, true), MailData(3, 200, 2)}));
    EXPECT_THAT(Order(), ElementsAre(2, 3, 1));
    const auto& mail = *logic().mails.front();
    ASSERT_EQ(mail.attachment.size(), 1u);
    EXPECT_EQ(mail.attachment[0].rewardNum, 100);
    EXPECT_EQ(mail.attachment[0].extraData, 0);  // not kept
    EXPECT_TRUE(spy.Names().empty());
    // Code 6 refuses the load; the empty reply must not wipe the three mails already held.
    EXPECT_FALSE(LoadMails({}, 6));
    EXPECT_EQ(logic().mails.size(), 3u);
}

TEST_F(MailLogicTest, PreviousAndNextWrapAround) {
    ASSERT_TRUE(LoadMails({MailData(1, 300, 1), MailData(2, 200, 1), MailData(3, 100, 1)}));
    logic().PrevMail();
    EXPECT_EQ(Current(), 3);  // from none (position 0) to the last
    logic().NextMail();
    EXPECT_EQ(Current(), 1);
    logic().NextMail();
    EXPECT_EQ(Current(), 2);
    logic().PrevMail();
    EXPECT_EQ(Current(), 1);
}

TEST_F(MailLogicTest, DeletingMovesToTheMailAtTheSamePlace) {
    ASSERT_TRUE(LoadMails({MailData(1, 300, 3), MailData(2, 200, 3), MailData(3, 100, 3)}));
    // Place 2 no longer exists once its mail is gone, so the selection falls back to the new last
    // place, 1, which holds id 2.
    logic().mail = logic().mails[2];
    server.Expect(CmdCode::DeleteMail).Times(0).Reply(0, Proto::CmdDeleteMailRspMsg());
    ASSERT_TRUE(Run(logic().DeleteMail(logic().mail)));
    EXPECT_THAT(Order(), ElementsAre(1, 2));
    EXPECT_EQ(Current(), 2);
    // Deleting a mail other than the current one leaves the selection on the same mail, though its
    // place moves from 1 to 0.
    ASSERT_TRUE(Run(logic().DeleteMail(logic().mails[0])));
    EXPECT_EQ(Current(), 2);
    ASSERT_TRUE(Run(logic().DeleteMail(logic().mail)));
    EXPECT_EQ(logic().mail, nullptr);
    EXPECT_TRUE(logic().mails.empty());
    EXPECT_THAT(spy.Names(), ElementsAre("OnMailChanged", "OnMailChanged", "OnMailChanged"));
}

TEST_F(MailLogicTest, BulkOperationsSendOnlyWhenSomethingQualifies) {
    // Ids 1 and 2 qualify for deletion: read, with no attachment or one already taken. Id 3 is
    // read but still has something to take, and 4 and 5 are unread.
    ASSERT_TRUE(LoadMails({MailData(1, 500, 3), MailData(2, 400, 3, true, true), MailData(3, 300, 3, true),
                           MailData(4, 200, 1), MailData(5, 100, 2, true)}));
    server.Expect(CmdCode::DeleteAllMail).Reply(0, Proto::CmdDeleteAllMailRspMsg());
    ASSERT_TRUE(Run(logic().DeleteAllMail()));
    logic().UpdateMailList();
    EXPECT_THAT(Order(), ElementsAre(3, 4, 5));  // only read mails with nothing to take
    EXPECT_TRUE(server.Received().back().hasBody);  // an empty request message

    server.Expect(CmdCode::TakeAllAttachment).Reply(0, Proto::CmdTakeAllAttachmentRspMsg());
    // Id 5, at place 2, is taken and becomes read in the same step, unlike a single take, which
    // leaves the state alone.
    ASSERT_TRUE(Run(logic().TakeAllAttachment()));
    EXPECT_EQ(logic().mails[0]->state, 3);
    EXPECT_TRUE(logic().mails[2]->attachmentTaken);
    EXPECT_EQ(logic().mails[2]->state, 3);
    EXPECT_EQ(logic().mails[1]->state, 1);  // no attachment: untouched

    const int before = server.Count(CmdCode::TakeAllAttachment);
    // This call and the DeleteAllMail below still complete successfully; the unchanged counts show
    // that neither reached the server.
    ASSERT_TRUE(Run(logic().TakeAllAttachment()));  // nothing left to take
    ASSERT_TRUE(LoadMails({MailData(9, 1, 1)}));
    ASSERT_TRUE(Run(logic().DeleteAllMail()));  // nothing finished
    EXPECT_EQ(server.Count(CmdCode::TakeAllAttachment), before);
    EXPECT_EQ(server.Count(CmdCode::DeleteAllMail), 1);
}

TEST_F(MailLogicTest, ReadTakeAndTheBadge) {
    // Registration comes first, then the mails, then Init, so the badge is already lit at its
    // first check.
    SocialRegister::RegisterBadgeNodes();
    ASSERT_TRUE(LoadMails({MailData(1, 100, 1, true)}));
    RedDotRoot::Instance().Init();
    auto* badge = RedDotRoot::Instance().Path("Mail");
    EXPECT_TRUE(badge->GetRedDotState());
    auto mail = logic().mails[0];
    server.Expect(CmdCode::TakeMailAttachment).Reply(0, Proto::CmdTakeMailAttachmentRspMsg());
    ASSERT_TRUE(Run(logic().TakeMailAttachment(mail)));
    EXPECT_TRUE(mail->attachmentTaken);
    EXPECT_EQ(mail->state, 1);  // taking one does not read it
    EXPECT_TRUE(badge->GetRedDotState());
    // Only the new mark goes, 1 to 2; the mail still counts as unread until ReadMail succeeds.
    logic().ClearNewMark();
    EXPECT_EQ(mail->state, 2);
    server.Expect(CmdCode::ReadMail).Reply(0, Proto::CmdReadMailRspMsg());
    ASSERT_TRUE(Run(logic().ReadMail(mail)));
    EXPECT_EQ(mail->state, 3);
    EXPECT_FALSE(badge->GetRedDotState());
    EXPECT_EQ(Sent<Proto::CmdReadMailReqMsg>(CmdCode::ReadMail).back().mailid(), 1);

    // A push of a known id replaces it; a global-mail push loads the new global mails.
    Proto::CmdPushNewMailRspMsg push;
    *push.mutable_mail() = MailData(1, 100, 1);
    // The pushed copy is in state 1 again, so the badge that reading put out lights up again.
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushNewMail, push));
    EXPECT_TRUE(badge->GetRedDotState());
    Proto::CmdLoadNewGlobalMailRspMsg global;
    *global.add_mails() = MailData(8, 900, 1);
    server.Expect(CmdCode::LoadNewGlobalMail).Reply(0, global);
    // This push carries no mail; it makes the client ask for the new ones, so the reply is
    // scripted first.
    server.Push(CmdCode::PushNewGlobalMail, Proto::CmdPushNewGlobalMailRspMsg());
    ASSERT_TRUE(host.RunUntilIo([] { return MailDataManager::Instance().Contains(8); }));
    RedDotRoot::Instance().Clear();
}

TEST_F(MailLogicTest, AnAttachmentIsAskedForOnceWhileItsRequestIsOut) {
    ASSERT_TRUE(LoadMails({MailData(1, 100, 3, true)}));
    auto mail = logic().mails[0];
    server.Expect(CmdCode::TakeMailAttachment).Hold().Reply(0, Proto::CmdTakeMailAttachmentRspMsg());
    auto first = logic().TakeMailAttachment(mail);
    // The second call must finish while the reply is still held: it returns without waiting for
    // the first and sends nothing.
    ASSERT_TRUE(Run(logic().TakeMailAttachment(mail)));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::TakeMailAttachment) == 1; }));
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(first)));
    EXPECT_TRUE(mail->attachmentTaken);
    EXPECT_EQ(server.Count(CmdCode::TakeMailAttachment), 1);
    EXPECT_THAT(spy.Names(), ElementsAre("OnMailChanged"));
}

// The mail window reads its mail at every refresh: while the read is out, no second one goes.
TEST_F(MailLogicTest, AMailIsReadOnceWhileItsReadIsOut) {
    ASSERT_TRUE(LoadMails({MailData(1, 100, 1)}));
    auto mail = logic().mails[0];
    server.Expect(CmdCode::ReadMail).Hold().Reply(0, Proto::CmdReadMailRspMsg());
    auto first = logic().ReadMail(mail);
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::ReadMail) == 1; }));
    ASSERT_TRUE(Run(logic().ReadMail(mail)));
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(first)));
    EXPECT_EQ(mail->state, ConstMail::MAIL_STATE_READED);
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    EXPECT_EQ(server.Count(CmdCode::ReadMail), 1);
}

TEST_F(MailLogicTest, LogoutDropsTheMailboxAndLateReplies) {
    ASSERT_TRUE(LoadMails({MailData(1, 100, 1)}));
    auto mail = logic().mails[0];
    server.Expect(CmdCode::ReadMail).Hold().Reply(0, Proto::CmdReadMailRspMsg());
    auto read = logic().ReadMail(mail);
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::ReadMail) == 1; }));
    // The clear comes while the read is out; its success reply then finds the mailbox gone,
    // changes no state and raises no event, yet the task still completes.
    MailDataManager::Instance().ClearData();
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(read)));
    EXPECT_EQ(mail->state, 1);
    EXPECT_EQ(MailDataManager::Instance().Mails(), nullptr);
    // With no mailbox Mails() is null, which the rebuild must accept and turn into an empty list.
    logic().UpdateMailList();
    EXPECT_TRUE(logic().mails.empty());
    EXPECT_TRUE(spy.Names().empty());
}

}  // namespace
