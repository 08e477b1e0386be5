#pragma once
// The information dialog: a title, a text and one answer; the close and OK buttons both call
// the caller's callback.

#include "game/ui/UIDialog.h"

namespace game {

class UIInfoParam : public UITextDialogParam {
public:
    using UITextDialogParam::UITextDialogParam;
};

class UIInfoCtrl : public UITextDialogCtrl {
public:
    // Above the loading window: failed loading steps report through it.
    UIInfoCtrl() { sceenPriority = ESceenPriority::PriorityUpLoadingCommonMessageBoxTips0; }
};

class UIInfo : public UIDialog<UIInfo, UIInfoCtrl, UIInfoParam> {
public:
    static constexpr float TEXT_WIDTH_LIMIT = 980;

    explicit UIInfo(std::shared_ptr<UIOpenUIParamBase> param) : UIDialog("UIInfo", std::move(param)) {}

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
