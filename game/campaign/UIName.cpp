/*
 * Keeps one proposed name in `name` and lets the player reroll, retype or send it. Rolling
 * overwrites the proposal at once, while typed text stays in the popup's input field until it
 * passes every check. Sending takes whatever the proposal is at that moment.
 */
#include "game/campaign/UIName.h"

#include "engine/core/Random.h"
#include "game/campaign/GuideLogic.h"
#include "game/config/PropFamilyName.h"
#include "game/core/StringUtils.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/SensitiveWordsChecker.h"

namespace game {

void UINameCtrl::Bind(ViewBinder& b) {
    b(textName, "textName");
    b(buttonRandom, "buttonRandom");
    b(buttonEdit, "buttonEdit");
    b(buttonEdit2, "buttonEdit2");
    b(buttonConfirm, "buttonConfirm");
    b(popup, "popup");
    b(inputName, "inputName");
    b(buttonOK, "buttonOK");
    b(buttonPopupClose, "buttonPopupClose");
}

// The order decides which error is shown: a text that is both too wide and contains a space
// reports the width, and a single space reports ERROR_NAME_SPACE, not ERROR_NAME_EMPTY.
int32_t UIName::CheckName(std::string_view text) {
    if (StringUtils::GetStringLetterLength(text) > MAX_NAME_WIDTH) return ERROR_NAME_TOO_LONG;
    if (text.find(' ') != std::string_view::npos) return ERROR_NAME_SPACE;
    if (text.empty()) return ERROR_NAME_EMPTY;
    if (SensitiveWordsChecker::Instance().ContainsSensitiveWords(text)) return ERROR_NAME_SENSITIVE;
    return 0;
}

void UIName::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    // The field is refilled from the proposal at each opening, so text left behind by closing
    // without OK is dropped.
    auto openPopup = [this] {
        ctrl->inputName->SetText(name);
        ctrl->popup->SetActive(true);
    };
    ctrl->buttonRandom->onClick.Add([this] { RandomName(); });
    ctrl->buttonEdit->onClick.Add(openPopup);
    ctrl->buttonEdit2->onClick.Add(openPopup);
    ctrl->buttonConfirm->onClick.Add([this] { Confirm(); });
    ctrl->buttonOK->onClick.Add([this] { AcceptInput(); });
    ctrl->buttonPopupClose->onClick.Add([this] { ctrl->popup->SetActive(false); });
    ctrl->popup->SetActive(false);
    RandomName();
}

// The proposal is set even with no view; only the label needs one.
void UIName::RandomName() {
    name = PropFamilyName::RandomName(engine::Random::Global());
    if (ctrl) ctrl->textName->SetText(name);
}

void UIName::AcceptInput() {
    if (!ctrl) return;
    // The name is checked against the word list, once it is there.
    SensitiveWordsChecker::Instance().WhenLoaded([this] { AcceptCheckedInput(); }, ctrl->GetGameObject().LifetimeToken());
}

void UIName::AcceptCheckedInput() {
    // Tested again because the word list may arrive after the press, when the view can be gone.
    if (!ctrl) return;
    const std::string text = ctrl->inputName->Text();
    if (const int32_t error = CheckName(text); error != 0) {
        MessageUtils::ShowError(error);
        return;
    }
    name = text;
    ctrl->textName->SetText(name);
    ctrl->popup->SetActive(false);
}

void UIName::Confirm() {
    if (name.empty()) {
        MessageUtils::ShowError(ERROR_NAME_EMPTY);
        return;
    }
    GuideLogic::Instance().ChangePlayerName(name).Forget();
}

}  // namespace game
