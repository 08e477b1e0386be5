#pragma once
// The confirmation dialog: a title, a text, confirm and cancel. The close button counts as
// cancel. Opened by the message service (MessageService::ShowConfirm).

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/UIDialog.h"

namespace game {

class UIConfirmParam : public UIOpenUIParamBase {
public:
    UIConfirmParam() = default;
    UIConfirmParam(std::string title, std::string text, std::function<void()> okFunc, std::function<void()> cancelFunc)
        : title(std::move(title)), text(std::move(text)), okFunc(std::move(okFunc)), cancelFunc(std::move(cancelFunc)) {}
    std::string title;
    std::string text;
    std::function<void()> okFunc;
    std::function<void()> cancelFunc;
};

class UIConfirmCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Label* textTitle = nullptr;
    engine::Label* textContent = nullptr;

    UIConfirmCtrl() { sceenPriority = ESceenPriority::PriorityLowLoadingCommonMessageBoxTips0; }
    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonCancel, "buttonCancel");
        b(buttonOK, "buttonOK");
        b(textTitle, "textTitle");
        b(textContent, "textContent");
    }
};

class UIConfirm : public UIDialog<UIConfirm, UIConfirmCtrl, UIConfirmParam> {
public:
    static constexpr float TEXT_WIDTH_LIMIT = 980;

    explicit UIConfirm(std::shared_ptr<UIOpenUIParamBase> param) : UIDialog("UIConfirm", std::move(param)) {}

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
