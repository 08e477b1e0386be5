#pragma once
// The plain message window: a text on a background sized to it, and a close button.

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/UIDialog.h"

namespace game {

class UIMessageParam : public UIOpenUIParamBase {
public:
    UIMessageParam() = default;
    explicit UIMessageParam(std::string text) : text(std::move(text)) {}
    std::string text;
};

class UIMessageCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Image* background = nullptr;
    engine::Label* textContent = nullptr;

    UIMessageCtrl() { sceenPriority = ESceenPriority::PriorityLowLoadingCommonMessageBoxTips0; }
    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(background, "background");
        b(textContent, "textContent");
    }
};

class UIMessage : public UIDialog<UIMessage, UIMessageCtrl, UIMessageParam> {
public:
    static constexpr float TEXT_WIDTH_LIMIT = 883;
    // The background's margin around the text.
    static constexpr engine::Vec2 BACKGROUND_MARGIN{431, 293};
    // A long text's background stops this far inside the window's sides, so that the close
    // button in its corner stays on the screen.
    static constexpr float SCREEN_EDGE = 20;

    explicit UIMessage(std::shared_ptr<UIOpenUIParamBase> param) : UIDialog("UIMessage", std::move(param)) {}

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
