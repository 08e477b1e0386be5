#pragma once
// The window that stops an outdated client: the version file's tip and a button that opens
// its download address, or, without one, says that it quits the game and does. It offers no
// way back to the login.

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/UIBase.h"

namespace game {

class UIVersionUpdateCtrl : public UICtrlBase {
public:
    engine::Label* textTip = nullptr;
    engine::Button* buttonOK = nullptr;

    UIVersionUpdateCtrl() { sceenPriority = ESceenPriority::PriorityUpLoadingCommonMessageBoxTips0; }
    void Bind(ViewBinder& b) override {
        b(textTip, "textTip");
        b(buttonOK, "buttonOK");
    }
};

class UIVersionUpdate : public UIBase<UIVersionUpdateCtrl> {
public:
    // The caption of the button without a download address.
    static constexpr int32_t TEXT_QUIT_GAME = 90074;

    explicit UIVersionUpdate(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIVersionUpdate", std::move(param)) {}

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
