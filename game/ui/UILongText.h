#pragma once
// The long-text dialog: a title and a text shown as they are; the close and OK buttons both
// call the caller's callback.

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/UIDialog.h"

namespace game {

class UILongTextParam : public UIOpenUIParamBase {
public:
    UILongTextParam() = default;
    UILongTextParam(std::string title, std::string text, std::function<void()> okFunc)
        : title(std::move(title)), text(std::move(text)), okFunc(std::move(okFunc)) {}
    std::string title;
    std::string text;
    std::function<void()> okFunc;
};

class UILongTextCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Label* textTitle = nullptr;
    engine::Label* textContent = nullptr;

    UILongTextCtrl() { sceenPriority = ESceenPriority::PriorityLowLoadingCommonMessageBoxTips0; }
    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonOK, "buttonOK");
        b(textTitle, "textTitle");
        b(textContent, "textContent");
    }
};

class UILongText : public UIDialog<UILongText, UILongTextCtrl, UILongTextParam> {
public:
    explicit UILongText(std::shared_ptr<UIOpenUIParamBase> param) : UIDialog("UILongText", std::move(param)) {}

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
