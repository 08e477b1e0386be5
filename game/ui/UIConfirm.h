#pragma once
// The confirmation dialog: a title, a text, confirm and cancel. The close button counts as
// cancel. Opened by the message service (MessageService::ShowConfirm).

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "game/ui/UIDialog.h"

namespace game {

class UIConfirmParam : public UITextDialogParam {
public:
    UIConfirmParam() = default;
    UIConfirmParam(std::string title, std::string text, std::function<void()> okFunc, std::function<void()> cancelFunc)
        : UITextDialogParam(std::move(title), std::move(text), std::move(okFunc)), cancelFunc(std::move(cancelFunc)) {}
    std::function<void()> cancelFunc;
    // False: the close button answers nothing, for a dialog whose cancel is an action of its
    // own (closing it must not take that action).
    bool closeCancels = true;
    // The captions of OK and cancel where they name what the buttons do; empty: the template's.
    std::string okCaption, cancelCaption;
};

class UIConfirmCtrl : public UITextDialogCtrl {
public:
    engine::Button* buttonCancel = nullptr;

    void Bind(ViewBinder& b) override {
        UITextDialogCtrl::Bind(b);
        b(buttonCancel, "buttonCancel");
    }
};

// A confirmation's view: OK gives `ok`, cancel gives `cancel` and so does close, unless the
// parameter says close does not cancel (then it gives `close`); the text fitted within
// `textWidth`; the title, or the dialogs' default one when it is empty.
void ShowConfirmView(UIConfirmCtrl& view, const UIConfirmParam& args, float textWidth, const std::function<void()>& ok,
                     const std::function<void()>& cancel, const std::function<void()>& close = {});

class UIConfirm : public UIDialog<UIConfirm, UIConfirmCtrl, UIConfirmParam> {
public:
    static constexpr float TEXT_WIDTH_LIMIT = 980;

    explicit UIConfirm(std::shared_ptr<UIOpenUIParamBase> param) : UIDialog("UIConfirm", std::move(param)) {}

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
