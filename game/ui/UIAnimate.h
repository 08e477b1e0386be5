#pragma once
// The overlay of the reward fly animations: flying icons are parented to its content and fly
// to its bag or to the main screen's targets. It has no logic of its own.

#include <memory>

#include "game/ui/UIBase.h"

namespace game {

class UIAnimateCtrl : public UICtrlBase {
public:
    // Where flying icons go.
    engine::GameObject* bag = nullptr;

    UIAnimateCtrl() { sceenPriority = ESceenPriority::PriorityLobbyForMatchingSystem1; }
    void Bind(ViewBinder& b) override { b(bag, "bag"); }
};

// The overlay of the reward fly animations; it has no logic of its own.
class UIAnimate : public UIBase<UIAnimateCtrl> {
public:
    explicit UIAnimate(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIAnimate", std::move(param)) {}
};

}  // namespace game
