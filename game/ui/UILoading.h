#pragma once
// The loading window of the join: a tip of the tips table, the background preloaded for it,
// and the loading pipeline's progress as a bar and a percentage.

#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/UIBase.h"

namespace game {

class UILoadingCtrl : public UICtrlBase {
public:
    engine::Label* textTips = nullptr;
    engine::Image* background = nullptr;
    engine::RectTransform* loadingBar = nullptr;
    engine::Label* percentage = nullptr;
    // A decoration of the template; the code leaves it alone.
    engine::GameObject* butterfly = nullptr;

    UILoadingCtrl() { sceenPriority = ESceenPriority::PriorityLobbyForLoading0; }
    void Bind(ViewBinder& b) override {
        b(textTips, "textTips");
        b(background, "background");
        b(loadingBar, "loadingBar");
        b(percentage, "percentage");
        b(butterfly, "butterfly");
    }
};

class UILoading : public UIBase<UILoadingCtrl> {
public:
    static constexpr float TIP_WIDTH_LIMIT = 1080;
    static constexpr float BAR_WIDTH = 918;
    static constexpr float BAR_MIN_WIDTH = 27;

    explicit UILoading(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UILoading", std::move(param)) {}

    // `percent` clamped to 0 .. 1: the percentage rounded to the nearest integer (halves to
    // the even one) and the bar's width.
    void UpdateProgress(float percent);

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
