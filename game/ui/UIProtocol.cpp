/*
 * Fills the policy window from its parameters and runs the caller's action after OK has closed it.
 */
#include "game/ui/UIProtocol.h"

#include "game/config/ConstText.h"
#include "game/core/TextUtils.h"
#include "game/session/AccountLogic.h"
#include "game/ui/ButtonEnhance.h"

namespace game {

void UIProtocol::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    const UIProtocolParam* param = Param<UIProtocolParam>();
    // Stands in for absent parameters: empty text, the default title, no action. It is local, so
    // the OK handler must read Param again instead of capturing args.
    const UIProtocolParam none;
    const UIProtocolParam& args = param ? *param : none;
    ctrl->buttonOK->onClick.Add([this] {
        // The action is copied and the window kept alive, so both outlast Close().
        std::function<void()> ok;
        if (const UIProtocolParam* p = Param<UIProtocolParam>()) ok = p->okFunc;
        auto keep = shared_from_this();
        Close();
        if (ok) ok();
    });
    // Left through OK only.
    ctrl->buttonClose->onClick.Add([] {});
    mustDragAll = args.mustDragAll;
    ctrl->textContent->SetText(args.text + "\n\n ");
    ctrl->textTitle->SetText(args.title.empty() ? TextUtils::GetText(ConstText::TEXT_SYSTEM_CONFIRM_TITLE) : args.title);
    if (mustDragAll)
        ctrl->scrollRect->onValueChanged.Add([this](engine::Vec2 position) {
            // Checked at each scroll change: 0.5 disables OK, 0.00005 enables it, and scrolling
            // back disables it again.
            if (ctrl) SetOKEnabled(position.y <= END_POSITION);
        });
}

void ShowPrivacyPolicy() {
    AccountLogic& account = AccountLogic::Instance();
    account.ShowProtocol(TextUtils::GetText(ConstText::TEXT_SYSTEM_PRIVACY_POLICY_TITLE), account.privacyPolicy, nullptr, false);
}

void ShowUserProtocol() {
    AccountLogic& account = AccountLogic::Instance();
    account.ShowProtocol(TextUtils::GetText(ConstText::TEXT_SYSTEM_USER_PROTOCOL_TITLE), account.userProtocol, nullptr, false);
}

// A ButtonEnhance on the button, where present, takes the state in the button's place.
void UIProtocol::SetOKEnabled(bool enabled) {
    if (auto* enhance = ctrl->buttonOK->GetComponent<ButtonEnhance>())
        enhance->SetEnabled(enabled);
    else
        ctrl->buttonOK->SetEnabled(enabled);
}

}  // namespace game
