#pragma once
// The reconnect window: shown while the network service re-establishes a lost connection. A
// panel tells the player that the game is reconnecting (a text of the text table); it offers
// no action and sits above the loading window.

#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/UIBase.h"

namespace game {

class UIReconnectCtrl : public UICtrlBase {
public:
    engine::Image* panel = nullptr;
    engine::Label* textReconnect = nullptr;

    UIReconnectCtrl() { sceenPriority = ESceenPriority::PriorityUpLoadingCommonMessageBoxTips0; }
    void Bind(ViewBinder& b) override {
        b(panel, "panel");
        b(textReconnect, "textReconnect");
    }
};

class UIReconnect : public UIBase<UIReconnectCtrl> {
public:
    explicit UIReconnect(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIReconnect", std::move(param)) {}

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
