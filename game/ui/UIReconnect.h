#pragma once
// The reconnect window: shown while the network service re-establishes a lost connection. It
// shows what its template holds and offers no action; it sits above the loading window.

#include <memory>

#include "game/ui/UIBase.h"

namespace game {

class UIReconnectCtrl : public UICtrlBase {
public:
    UIReconnectCtrl() { sceenPriority = ESceenPriority::PriorityUpLoadingCommonMessageBoxTips0; }
};

class UIReconnect : public UIBase<UIReconnectCtrl> {
public:
    explicit UIReconnect(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIReconnect", std::move(param)) {}
};

}  // namespace game
