#pragma once
// The long-text dialog: a title and a text shown as they are; the close and OK buttons both
// call the caller's callback.

#include "game/ui/UIDialog.h"

namespace game {

class UILongTextParam : public UITextDialogParam {
public:
    using UITextDialogParam::UITextDialogParam;
};

class UILongTextCtrl : public UITextDialogCtrl {};

class UILongText : public UIDialog<UILongText, UILongTextCtrl, UILongTextParam> {
public:
    explicit UILongText(std::shared_ptr<UIOpenUIParamBase> param) : UIDialog("UILongText", std::move(param)) {}

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
