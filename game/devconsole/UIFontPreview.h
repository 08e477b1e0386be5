#pragma once
// The font preview: sample panels of the interface's text looks, one shown at a time, chosen
// by a row of tabs. The samples are the template's: tab i of `fontButtons` shows panel i of
// `infos`. Nothing in the game opens it; it is a tool for the people who make the art.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/UIBase.h"

namespace game {

class UIFontPreviewCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    // The tabs and the sample panels, in the same order: the buttons under the template's
    // "fontButtons" object and the objects under its "infos" object, in sibling order.
    std::vector<engine::Button*> fontButtons;
    std::vector<engine::GameObject*> infos;

    void Bind(ViewBinder& b) override;

private:
    engine::GameObject* fontButtonRow = nullptr;
    engine::GameObject* infoRoot = nullptr;
};

class UIFontPreview : public UIBase<UIFontPreviewCtrl> {
public:
    // The tint of the chosen tab; the others are white.
    static constexpr engine::Color SELECTED_TINT{200.0f / 255, 200.0f / 255, 200.0f / 255, 1};

    explicit UIFontPreview(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIFontPreview", std::move(param)) {}

    // Shows panel `index` only and tints its tab only.
    void OnFontClick(int32_t index);

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
