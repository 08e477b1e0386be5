// The after-load code of the four common dialogs.

#include <string>

#include "game/core/TextUtils.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIInfo.h"
#include "game/ui/UILongText.h"
#include "game/ui/UIMessage.h"

namespace game {

namespace {
// Text 1 of the text table is the dialogs' default title.
constexpr int32_t DEFAULT_TITLE_TEXT = 1;

std::string TitleOr(const std::string& title) { return title.empty() ? TextUtils::GetText(DEFAULT_TITLE_TEXT) : title; }
}  // namespace

void UIConfirm::OnLoadSuccess() {
    UIDialog::OnLoadSuccess();
    const auto& args = Args();
    auto cancel = [this] { Answer(Args().cancelFunc); };
    ctrl->buttonClose->onClick.Add(cancel);
    ctrl->buttonCancel->onClick.Add(cancel);
    ctrl->buttonOK->onClick.Add([this] { Answer(Args().okFunc); });
    FitText(*ctrl->textContent, args.text, TEXT_WIDTH_LIMIT);
    ctrl->textTitle->SetText(TitleOr(args.title));
}

void UIInfo::OnLoadSuccess() {
    UIDialog::OnLoadSuccess();
    const auto& args = Args();
    auto confirm = [this] { Answer(Args().okFunc); };
    ctrl->buttonClose->onClick.Add(confirm);
    ctrl->buttonOK->onClick.Add(confirm);
    FitText(*ctrl->textContent, args.text, TEXT_WIDTH_LIMIT);
    ctrl->textTitle->SetText(TitleOr(args.title));
}

void UIMessage::OnLoadSuccess() {
    UIDialog::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Answer(nullptr); });
    const engine::Vec2 size = FitText(*ctrl->textContent, Args().text, TEXT_WIDTH_LIMIT);
    if (auto* rect = engine::RectOf(*ctrl->background)) {
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x + BACKGROUND_MARGIN.x);
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y + BACKGROUND_MARGIN.y);
    }
}

void UILongText::OnLoadSuccess() {
    UIDialog::OnLoadSuccess();
    const auto& args = Args();
    auto confirm = [this] { Answer(Args().okFunc); };
    ctrl->buttonClose->onClick.Add(confirm);
    ctrl->buttonOK->onClick.Add(confirm);
    ctrl->textContent->SetText(args.text);
    ctrl->textTitle->SetText(TitleOr(args.title));
}

}  // namespace game
