// The after-load code of the four common dialogs.

#include <algorithm>
#include <string>
#include <utility>

#include "game/config/ConstText.h"
#include "game/core/TextUtils.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIInfo.h"
#include "game/ui/UILongText.h"
#include "game/ui/UIMessage.h"

namespace game {

namespace {
// The title, or the dialogs' default title when it is empty.
void ShowTitle(engine::Label& label, const std::string& title) {
    label.SetText(title.empty() ? TextUtils::GetText(ConstText::TEXT_SYSTEM_CONFIRM_TITLE) : title);
}

// The close and OK buttons both give `answer`.
void AnswerEither(UITextDialogCtrl& view, const std::function<void()>& answer) {
    view.buttonClose->onClick.Add(answer);
    view.buttonOK->onClick.Add(answer);
}
}  // namespace


void ShowConfirmView(UIConfirmCtrl& view, const UIConfirmParam& args, float textWidth, const std::function<void()>& ok,
                     const std::function<void()>& cancel, const std::function<void()>& close) {
    // A caller that sets closeCancels to false but passes no `close` still gets `cancel` here, so
    // the button is never left with an empty handler.
    view.buttonClose->onClick.Add(args.closeCancels || !close ? cancel : close);
    view.buttonCancel->onClick.Add(cancel);
    view.buttonOK->onClick.Add(ok);
    for (auto [button, caption] : {std::pair{view.buttonOK, &args.okCaption}, std::pair{view.buttonCancel, &args.cancelCaption}})
        if (auto* label = button->GetGameObject().GetComponentInChildren<engine::Label>(); label && !caption->empty())
            label->SetText(*caption);
    UIConfirm::FitText(*view.textContent, args.text, textWidth);
    ShowTitle(*view.textTitle, args.title);
}

// The handlers call Args() when tapped, not at load. The close handler's nullptr still counts as
// an answer: no callback runs, but OnClose keeps the queue and the next dialog opens.
void UIConfirm::OnLoadSuccess() {
    UIDialog::OnLoadSuccess();
    ShowConfirmView(
        *ctrl, Args(), TEXT_WIDTH_LIMIT, [this] { Answer(Args().okFunc); },
        [this] { Answer(Args().cancelFunc); }, [this] { Answer(nullptr); });
}

void UIInfo::OnLoadSuccess() {
    UIDialog::OnLoadSuccess();
    // Both buttons share this handler, so closing the information dialog runs okFunc too.
    AnswerEither(*ctrl, [this] { Answer(Args().okFunc); });
    FitText(*ctrl->textContent, Args().text, TEXT_WIDTH_LIMIT);
    ShowTitle(*ctrl->textTitle, Args().title);
}

void UILongText::OnLoadSuccess() {
    UIDialog::OnLoadSuccess();
    AnswerEither(*ctrl, [this] { Answer(Args().okFunc); });
    // Set directly rather than through FitText, so the label is not sized to the text here.
    ctrl->textContent->SetText(Args().text);
    ShowTitle(*ctrl->textTitle, Args().title);
}

void UIMessage::OnLoadSuccess() {
    UIDialog::OnLoadSuccess();
    // Closing a message has no callback to run; Answer is still needed to open the next queued
    // message.
    ctrl->buttonClose->onClick.Add([this] { Answer(nullptr); });
    const engine::Vec2 size = FitText(*ctrl->textContent, Args().text, TEXT_WIDTH_LIMIT);
    if (auto* rect = engine::RectOf(*ctrl->background)) {
        float width = size.x + BACKGROUND_MARGIN.x;
        // A window width of 0 would make the limit negative, so it is applied only to a positive
        // width. Only the width is limited; the height always follows the fitted text.
        if (const auto* window = engine::RectOf(ctrl->GetGameObject()); window && window->Size().x > 0)
            width = std::min(width, window->Size().x - 2 * SCREEN_EDGE);
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y + BACKGROUND_MARGIN.y);
    }
}

}  // namespace game
