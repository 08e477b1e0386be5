#pragma once
// The reconnect window: shown while the network service re-establishes a lost connection. Its
// panel tells the player that the game is reconnecting (the template's caption, from the text
// table); it offers no action and sits above the loading window.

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
};

}  // namespace game
