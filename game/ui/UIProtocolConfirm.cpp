/*
 * Wires the consent window's buttons. OK sets the acceptance flag before it closes the window, so
 * the flag already holds when the window goes.
 */
#include "game/ui/UIProtocolConfirm.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "game/session/AccountLogic.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIProtocol.h"

namespace game {

void UIProtocolConfirm::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonCancel->onClick.Add([] { engine::Application::Of(engine::Engine::Get()).Quit(); });
    ctrl->buttonOK->onClick.Add([this] {
        AccountLogic::Instance().protocolAccept = true;
        Close();
    });
    ctrl->buttonPrivacyPolicy->onClick.Add(ShowPrivacyPolicy);
    ctrl->buttonPrivacyPolicy2->onClick.Add(ShowPrivacyPolicy);
    ctrl->buttonUserProtocol->onClick.Add(ShowUserProtocol);
}

void UIProtocolConfirm::OnClickClose() {
    // Copied out before Close(), with the window kept alive, so that neither depends on what
    // closing releases. Without confirm parameters the window just closes.
    std::function<void()> cancel;
    if (const auto* confirm = Param<UIConfirmParam>()) cancel = confirm->cancelFunc;
    auto keep = shared_from_this();
    Close();
    if (cancel) cancel();
}

}  // namespace game
