#pragma once
// The age-rating window: its text is part of its template; the close button closes it.

#include <memory>

#include "engine/ui/Button.h"
#include "game/ui/UIBase.h"

namespace game {

class UIAgePolicyCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    void Bind(ViewBinder& b) override { b(buttonClose, "buttonClose"); }
};

class UIAgePolicy : public UIBase<UIAgePolicyCtrl> {
public:
    explicit UIAgePolicy(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIAgePolicy", std::move(param)) {}

protected:
    void OnLoadSuccess() override {
        UIBase::OnLoadSuccess();
        ctrl->buttonClose->onClick.Add([this] { Close(); });
    }
};

}  // namespace game
