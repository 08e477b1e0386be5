#pragma once
// The equipment workshop: icons that open the enhancement window on one of its tabs.

#include <string>

#include "engine/ui/Button.h"
#include "game/hero/HeroWidgets.h"
#include "game/ui/RedDot.h"
#include "game/ui/UIBase.h"

namespace game {

// One workshop icon; `func` names its function ("Level", "Rank", "Break", "Identify",
// "Gamble"), compared exactly.
class TempleIcon : public BoundCell<engine::Component> {
public:
    engine::Button* buttonTemple = nullptr;
    std::string func;
    // Nothing binds it.
    RedDot* redDot = nullptr;

    void Bind(ViewBinder& b) override {
        b(buttonTemple, "buttonTemple");
        b(redDot, "redDot");
    }
    void OnClick();

protected:
    void Awake() override;
};

class UITempleCtrl : public UICtrlBase {
public:
    engine::Button* buttonBack = nullptr;

    void Bind(ViewBinder& b) override;
};

class UITemple : public UIBase<UITempleCtrl> {
public:
    explicit UITemple(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UITemple", std::move(param)) {}

    void OnCloseClick() { Close(); }

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
