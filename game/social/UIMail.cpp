/*
 * Draws the mailbox and a single mail from state held in MailLogic, which both windows share. A
 * tapped row makes its mail the current one and opens the mail window, which gets no param and
 * reads that choice back. Take and delete are handed to MailLogic, and both windows repaint
 * through UpdateMail when OnMailChanged fires; the paging buttons also repaint directly. Title,
 * sender and content count as outside text and are shown plain or escaped.
 */
#include "game/social/UIMail.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/ui/RichText.h"
#include "game/core/TimeUtils.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr int64_t kDayMs = 86400000;
constexpr int64_t kMinuteMs = 60000;
constexpr int64_t kHourMs = 3600000;

MailLogic& Logic() { return MailLogic::Instance(); }
}  // namespace

void MailCell::Bind(ViewBinder& b) {
    b(textTitle, "textTitle");
    b(textSenderName, "textSenderName");
    b(textSendTime, "textSendTime");
    b(newState, "newState");
    b(mailState, "mailState");
    BuildStates(b, newState, 2);
    BuildStates(b, mailState, 3);
}

// A cloned cell starts with pointers to the template's widgets; running Bind again with a
// remapping binder turns them to the clone's own. A widget field left out of Bind would keep
// pointing at the template.
void MailCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell<std::shared_ptr<Mail>>::RemapReferences(context);
    auto binder = ViewBinder::Remapper(context);
    Bind(binder);
}

void MailCell::UpdateContent(const std::shared_ptr<Mail>& mail) {
    if (!mail) return;
    SetPlainText(textTitle, mail->title);
    SetPlainText(textSenderName, mail->senderName);
    const DateTime t = TimeUtils::ToDateTime(mail->sendTime);
    SetText(textSendTime, fmt::format("{:02}-{:02}", t.month, t.day));
    if (newState) newState->SetCurrentState(mail->state == 1 ? 1 : 0);
    // Finished is tested first: 2 for a finished mail, 1 for an unfinished one with attachments, 0
    // for an unfinished one without.
    if (mailState) mailState->SetCurrentState(mail->IsFinished() ? 2 : (!mail->attachment.empty() ? 1 : 0));
}

void UIMailListCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(buttonTakeAllAttachment, "buttonTakeAllAttachment");
    b(buttonDeleteAll, "buttonDeleteAll");
    b(textNum, "textNum");
    b(mailList, "mailList");
    b(empty, "empty");
    BuildGrid<MailCell>(b, mailList, {1100, 1000}, {1080, 250});
}

void UIMailList::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIMailListCtrl& view = *ctrl;
    view.buttonClose->onClick.Add([this] { OnCloseClick(); });
    view.buttonBack->onClick.Add([this] { OnCloseClick(); });
    view.buttonDeleteAll->onClick.Add([this] { OnDeleteAllClick(); });
    view.buttonTakeAllAttachment->onClick.Add([this] { OnTakeAllAttachmentClick(); });
    view.mailList->OnCellClicked([this](int32_t index) { OnMailListCellClicked(index); });
    // Subscribed before the mailbox is opened, so a change fired during that call already
    // repaints. The UpdateMail at the end draws what is at hand without waiting for the task.
    view.Subscribe(Events::OnMailChanged, [this] { UpdateMail(); });
    Logic().OnOpenMailList().Forget();
    UpdateMail();
}

void UIMailList::UpdateMail() {
    UIMailListCtrl* view = ctrl.Get();
    if (!view) return;
    // Refreshed before it is read, so the rows, the empty sign and the count come from the same
    // state, and a row's index matches `mails`.
    Logic().UpdateMailList();
    view->mailList->UpdateContents(Logic().mails);
    SetShown(view->empty, Logic().mails.empty());
    SetText(view->textNum, std::to_string(Logic().mails.size()) + "/" + std::to_string(MAX_MAIL_NUM));
}

void UIMailList::OnDeleteAllClick() { Logic().DeleteAllMail().Forget(); }

void UIMailList::OnTakeAllAttachmentClick() { Logic().TakeAllAttachment().Forget(); }

void UIMailList::OnCloseClick() {
    Close();
    Logic().ClearNewMark();
}

void UIMailList::OnMailListCellClicked(int32_t index) {
    // The mailbox may have changed since the rows were drawn, so the index is checked against its
    // present size.
    if (index < 0 || static_cast<size_t>(index) >= Logic().mails.size()) return;
    Logic().mail = Logic().mails[static_cast<size_t>(index)];
    UIManager::Instance().OpenUI<UIMail>();
}

void UIMailCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonTakeAttachment, "buttonTakeAttachment");
    b(buttonDelete, "buttonDelete");
    b(buttonPrev, "buttonPrev");
    b(buttonNext, "buttonNext");
    b(textTitle, "textTitle");
    b(textContent, "textContent");
    b(rewardView, "rewardView");
    b(mailState, "mailState");
    BuildStates(b, mailState, 2);
    BuildSize(b, textContent, {1100, 500});
    // A built reward cell gets its taken mark.
    if (b.GetMode() == ViewBinder::Mode::Build && rewardView && rewardView->rewardList)
        if (RewardCell* cell = rewardView->rewardList->cell.Get()) {
            // The mark is added hidden to the reward list's cell. TakeState remaps its reference
            // on cloning, so each clone toggles its own mark.
            engine::GameObject& mark = cell->GetGameObject().CreateChild("taken");
            mark.UseTransform<engine::RectTransform>().SetSizeDelta({60, 60});
            mark.AddComponent<engine::Label>().SetText("✓");
            mark.SetActive(false);
            cell->GetGameObject().AddComponent<TakeState>().taken = engine::Ref<engine::GameObject>(&mark);
        }
    RelayoutBuilt(b, buttonClose);
}

void UIMail::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIMailCtrl& view = *ctrl;
    view.buttonClose->onClick.Add([this] { OnCloseClick(); });
    view.buttonTakeAttachment->onClick.Add([this] { OnTakeAttachmentClick(); });
    view.buttonDelete->onClick.Add([this] { OnDeleteClick(); });
    view.buttonPrev->onClick.Add([this] { OnPrevClick(); });
    view.buttonNext->onClick.Add([this] { OnNextClick(); });
    view.Subscribe(Events::OnMailChanged, [this] { UpdateMail(); });
    // Opened from a row, the mailbox is never empty here; opened on an empty one, the window
    // stays open empty rather than closing inside its own load.
    if (Logic().mail || !Logic().mails.empty()) UpdateMail();
}

void UIMail::OnCloseClick() { Close(); }

void UIMail::OnTakeAttachmentClick() {
    if (Logic().mail) Logic().TakeMailAttachment(Logic().mail).Forget();
}

void UIMail::OnDeleteClick() {
    if (Logic().mail) Logic().DeleteMail(Logic().mail).Forget();
}

void UIMail::OnPrevClick() {
    Logic().PrevMail();
    UpdateMail();
}

void UIMail::OnNextClick() {
    Logic().NextMail();
    UpdateMail();
}

std::string UIMail::RemainText(int64_t expireTime, int64_t now) {
    int64_t r = 0;
    // When the difference does not fit 64 bits, the wrapped value is replaced by an extreme of the
    // right sign: far past or far future.
    if (__builtin_sub_overflow(expireTime, now, &r)) r = expireTime < now ? INT64_MIN + 1 : INT64_MAX;
    // Parts are cut off, not rounded: 90000000 ms left gives "1天", 5400000 gives "01:30", and
    // anything under a minute "00:00".
    if (r > kDayMs - 1) return std::to_string(r / kDayMs) + "天";
    // A past expiry (the server has not yet taken the mail away) shows no time left, never the
    // time since.
    const int64_t a = std::max<int64_t>(r, 0);
    return fmt::format("{:02}:{:02}", (a % kDayMs) / kHourMs, (a % kHourMs) / kMinuteMs);
}

std::string UIMail::ContentText(const Mail& mail, int64_t now) {
    // The mail's own text and sender come from outside: escaped, so only our tags apply.
    return engine::EscapeRichText(mail.content) + "\n\n<align=\"right\">" + engine::EscapeRichText(mail.senderName) +
           "</align>\n<align=\"right\"><size=36><color=#BEAF9E>" + RemainText(mail.expireTime, now) +
           "后过期</color></size></align>";
}

// Shows the current mail, or the first of the list when none is current; with neither, the window
// closes.
void UIMail::UpdateMail() {
    UIMailCtrl* view = ctrl.Get();
    if (!view) return;
    std::shared_ptr<Mail> shown = Logic().mail;
    if (!shown) {
        if (Logic().mails.empty()) {
            Close();
            return;
        }
        shown = Logic().mails.front();
    }
    // Until a mail reaches state 3, each repaint asks MailLogic to read it again.
    if (shown->state != 3) Logic().ReadMail(shown).Forget();
    SetPlainText(view->textTitle, shown->title);
    SetText(view->textContent, ContentText(*shown, TimeUtils::GetTimeStamp()));
    ShowAttachments(*shown);
    view->mailState->SetCurrentState(shown->HasSomethingToTake() ? 1 : 0);
}

void UIMail::ShowAttachments(Mail& mail) {
    RewardView* view = ctrl->rewardView;
    if (!view) return;
    // Filled first, so that cells made for these rewards are part of the walk below.
    view->SetRewards(mail.attachment);
    engine::GameObject* holder = &view->GetGameObject();
    // Every mark, shown or not, follows the mail.
    std::vector<engine::GameObject*> pending{holder};
    // Walks the whole tree under the reward view with its own stack, so the marks may sit at any
    // depth. Switching a mark off matters too: a cell reused after a taken mail would otherwise
    // keep its tick.
    while (!pending.empty()) {
        engine::GameObject* o = pending.back();
        pending.pop_back();
        if (auto* state = o->GetComponent<TakeState>())
            if (engine::GameObject* taken = state->taken.Get()) taken->SetActive(mail.attachmentTaken);
        for (engine::GameObject* child : o->Children()) pending.push_back(child);
    }
}

}  // namespace game
