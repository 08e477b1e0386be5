// The mail list and the mail window: rows and their states, the count, the expiry texts, and
// taking, deleting and paging from the open mail.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/TimeUtils.h"
#include "game/social/UIMail.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Checks the mail list and the mail window against a scripted server. LoadMails fills the mail
// data from a reply and queues answers for the requests that opening the list and reading a mail
// send; the windows are then opened and worked by pressing their buttons. Both windows and the
// tests look at the same MailLogic list, so a read or a deletion in the mail window also shows in
// the list behind it.
class UIMailTest : public SocialWindowTest {
protected:
    void LoadMails(std::initializer_list<Proto::MailData> mails) {
        Proto::CmdLoadMailDataRspMsg reply;
        for (const auto& m : mails) *reply.add_mails() = m;
        server.Expect(CmdCode::LoadMailData).Reply(0, reply);
        ASSERT_TRUE(Load(MailDataManager::Instance()));
        // Times(0) does not forbid the request: the list test waits for OpenMailList to be sent
        // under this very expectation.
        server.Expect(CmdCode::OpenMailList).Times(0).Reply(0, Proto::CmdOpenMailListRspMsg());
        server.Expect(CmdCode::ReadMail).Times(0).Reply(0, Proto::CmdReadMailRspMsg());
        // MailLogic is shared by the whole process, so the mail selected earlier is dropped before
        // a new set is used.
        MailLogic::Instance().mail = nullptr;
    }
    // Finds the drawn cell of a mail by its id, going through the cell's index into MailLogic's
    // list. A mail that is not among the visible cells gives null.
    static MailCell* Row(UIMailListCtrl* view, int64_t id) {
        for (auto* c : view->mailList->VisibleCells()) {
            auto* cell = static_cast<MailCell*>(c);
            // The index is tested for being negative before the cast, because -1 as a size_t would
            // read far outside the list.
            if (cell->Index >= 0 && MailLogic::Instance().mails[static_cast<size_t>(cell->Index)]->mailId == id) return cell;
        }
        return nullptr;
    }
};

TEST_F(UIMailTest, RemainingTimeTexts) {
    // From 86400000 ms, one full day, the text counts whole days rounded down, so 36 hours give
    // 1天. One millisecond less switches to hours and minutes, with the seconds cut off: 23:59.
    // Times already past stay at 00:00, however long ago they ran out.
    const int64_t now = 1'000'000'000'000;
    struct Case {
        int64_t left;
        const char* text;
    // clang-format off
    } cases[] = {{36 * 3600000LL, "1天"},   {90 * 60000LL, "01:30"}, {86400000, "1天"},
                 {86399999, "23:59"},       {(5 * 60 + 7) * 60000LL, "05:07"}, {-5 * 60000LL, "00:00"},
                 {-3 * 86400000LL, "00:00"}};
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(UIMail::RemainText(now + c.left, now), c.text) << c.left;
    // The content is escaped so that its tags appear as typed, while the sender and expiry lines
    // bring real layout tags of their own.
    Mail mail;
    mail.content = "<b>hi</b>";
    mail.senderName = "gm";
    mail.expireTime = now + 90 * 60000LL;
    EXPECT_EQ(UIMail::ContentText(mail, now),
              engine::EscapeRichText("<b>hi</b>") +
                  "\n\n<align=\"right\">gm</align>\n<align=\"right\"><size=36><color=#BEAF9E>01:30后过期</color></size></align>");
}

TEST_F(UIMailTest, TheListShowsRowsStatesAndTheCount) {
    ASSERT_NO_FATAL_FAILURE(LoadMails({}));
    auto* list = OpenLoaded<UIMailList>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Ctrl()->empty->ActiveSelf());
    EXPECT_EQ(list->Ctrl()->textNum->Text(), "0/200");
    ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::OpenMailList, 1));
    // The request has to carry a body even when the mailbox is empty.
    EXPECT_TRUE(server.Received().back().hasBody);
    // The first window is closed and given two frames to go before the second set of mails is
    // loaded, so the next open starts from the new data.
    Manager().CloseUI<UIMailList>();
    host.RunFrames(2);

    ASSERT_NO_FATAL_FAILURE(LoadMails({MailData(1, 300, 3), MailData(2, 200, 1, true), MailData(3, 100, 3, true, true)}));
    auto* view = OpenView<UIMailList>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    host.RunFrames(2);
    EXPECT_EQ(view->textNum->Text(), "3/200");
    EXPECT_FALSE(view->empty->ActiveSelf());
    EXPECT_EQ(Row(view, 1)->mailState->CurrentState(), 2);
    EXPECT_EQ(Row(view, 2)->mailState->CurrentState(), 1);
    EXPECT_EQ(Row(view, 2)->newState->CurrentState(), 1);
    EXPECT_EQ(Row(view, 3)->mailState->CurrentState(), 2);
    // Closing has a side effect on the data: mail 2 was shown as new while the list was open, and
    // its state becomes 2.
    ASSERT_TRUE(Press(view->buttonClose));
    EXPECT_EQ(MailLogic::Instance().mails[1]->state, 2);  // the new marks go when the list closes
}

TEST_F(UIMailTest, TheMailWindowReadsTakesPagesAndDeletes) {
    ASSERT_NO_FATAL_FAILURE(LoadMails({MailData(1, 300, 1, true), MailData(2, 200, 3)}));
    auto* list = OpenLoaded<UIMailList>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    host.RunFrames(2);
    ASSERT_TRUE(Press(Row(list->Ctrl(), 1)));
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIMail>(); }, 30));
    auto* mail = Manager().GetUI<UIMail>()->Ctrl();
    // Opening the mail sends ReadMail, and the state reaches 3 without any further press; the wait
    // lets the reply come in.
    ASSERT_TRUE(host.RunUntilIo([] { return MailLogic::Instance().mails[0]->state == 3; }));
    EXPECT_EQ(Sent<Proto::CmdReadMailReqMsg>(CmdCode::ReadMail).front().mailid(), 1);
    EXPECT_EQ(mail->mailState->CurrentState(), 1);
    EXPECT_EQ(mail->textTitle->Text(), "mail1");

    server.Expect(CmdCode::TakeMailAttachment).Reply(0, Proto::CmdTakeMailAttachmentRspMsg());
    ASSERT_TRUE(Press(mail->buttonTakeAttachment));
    ASSERT_TRUE(host.RunUntilIo([&] { return mail->mailState->CurrentState() == 0; }));
    int marks = 0;
    // Walks the whole object tree below the reward view with an explicit stack, so that marks on
    // nested cells are found at any depth.
    std::vector<engine::GameObject*> pending{&mail->rewardView->GetGameObject()};
    while (!pending.empty()) {
        engine::GameObject* o = pending.back();
        pending.pop_back();
        if (auto* state = o->GetComponent<TakeState>()) {
            ++marks;
            EXPECT_TRUE(state->taken->ActiveSelf());
        }
        for (engine::GameObject* child : o->Children()) pending.push_back(child);
    }
    EXPECT_GE(marks, 2);  // the shown cell and the template

    // With two mails both directions wrap: back from index 0 lands on index 1, and forward from
    // index 1 lands on index 0 again.
    ASSERT_TRUE(Press(mail->buttonPrev));
    EXPECT_EQ(mail->textTitle->Text(), "mail2");  // previous of the first is the last
    ASSERT_TRUE(Press(mail->buttonNext));
    EXPECT_EQ(mail->textTitle->Text(), "mail1");

    // One expectation answers both deletions. The first moves the window on to the remaining mail
    // and the list count from 2 to 1; the second leaves nothing to show, so the window closes
    // itself.
    server.Expect(CmdCode::DeleteMail).Times(0).Reply(0, Proto::CmdDeleteMailRspMsg());
    ASSERT_TRUE(Press(mail->buttonDelete));
    ASSERT_TRUE(host.RunUntilIo([&] { return mail->textTitle->Text() == "mail2"; }));
    EXPECT_EQ(list->Ctrl()->textNum->Text(), "1/200");
    ASSERT_TRUE(Press(mail->buttonDelete));
    ASSERT_TRUE(host.RunUntilIo([] { return Manager().GetUI<UIMail>() == nullptr; }));  // the mailbox is empty
    EXPECT_TRUE(list->Ctrl()->empty->ActiveSelf());
}

}  // namespace
