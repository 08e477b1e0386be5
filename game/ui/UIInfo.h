#pragma once
// The information dialog: a title, a text and one answer; the close and OK buttons both call
// the caller's callback.

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/UIDialog.h"

namespace game {

class UIInfoParam : public UIOpenUIParamBase {
public:
    UIInfoParam() = default;
    UIInfoParam(std::string title, std::string text, std::function<void()> okFunc)
        : title(std::move(title)), text(std::move(text)), okFunc(std::move(okFunc)) {}
    std::string title;
    std::string text;
    std::function<void()> okFunc;
};

class UIInfoCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Label* textTitle = nullptr;
    engine::Label* textContent = nullptr;

    // Above the loading window: failed loading steps report through it.
    UIInfoCtrl() { sceenPriority = ESceenPriority::PriorityUpLoadingCommonMessageBoxTips0; }
    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonOK, "buttonOK");
        b(textTitle, "textTitle");
        b(textContent, "textContent");
    }
};

class UIInfo : public UIDialog<UIInfo, UIInfoCtrl, UIInfoParam> {
public:
    static constexpr float TEXT_WIDTH_LIMIT = 980;

    explicit UIInfo(std::shared_ptr<UIOpenUIParamBase> param) : UIDialog("UIInfo", std::move(param)) {}

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
