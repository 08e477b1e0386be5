#pragma once
// The first-start consent window: OK records the consent, cancel quits the program, and the
// policy buttons show the two texts as the login window does.

#include <memory>

#include "engine/ui/Button.h"
#include "game/ui/UIBase.h"

namespace game {

class UIProtocolConfirmCtrl : public UICtrlBase {
public:
    engine::Button* buttonCancel = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Button* buttonUserProtocol = nullptr;
    engine::Button* buttonPrivacyPolicy = nullptr;
    engine::Button* buttonPrivacyPolicy2 = nullptr;

    UIProtocolConfirmCtrl() { sceenPriority = ESceenPriority::PriorityLowLoadingCommonMessageBoxTips0; }
    void Bind(ViewBinder& b) override {
        b(buttonCancel, "buttonCancel");
        b(buttonOK, "buttonOK");
        b(buttonUserProtocol, "buttonUserProtocol");
        b(buttonPrivacyPolicy, "buttonPrivacyPolicy");
        b(buttonPrivacyPolicy2, "buttonPrivacyPolicy2");
    }
};

class UIProtocolConfirm : public UIBase<UIProtocolConfirmCtrl> {
public:
    explicit UIProtocolConfirm(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase("UIProtocolConfirm", std::move(param)) {}

    // The close action a template may bind: closes, then runs the cancel action of
    // confirm-dialog parameters when it was opened with them.
    void OnClickClose();

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
