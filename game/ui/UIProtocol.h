#pragma once
// The policy text window: a title, the whole text in a scroll view, and OK. With
// `mustDragAll` the OK button is enabled only while the text is scrolled to its end.

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "game/config/ConstText.h"
#include "game/ui/UIBase.h"

namespace game {

class UIProtocolParam : public UIOpenUIParamBase {
public:
    UIProtocolParam() = default;
    UIProtocolParam(std::string title, std::string text, std::function<void()> okFunc, bool mustDragAll)
        : title(std::move(title)), text(std::move(text)), okFunc(std::move(okFunc)), mustDragAll(mustDragAll) {}
    std::string title;
    std::string text;
    std::function<void()> okFunc;
    bool mustDragAll = false;
};

class UIProtocolCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Label* textTitle = nullptr;
    engine::Label* textContent = nullptr;
    engine::ScrollRect* scrollRect = nullptr;

    UIProtocolCtrl() { sceenPriority = ESceenPriority::PriorityLowLoadingCommonMessageBoxTips0; }
    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonOK, "buttonOK");
        b(textTitle, "textTitle");
        b(textContent, "textContent");
        b(scrollRect, "scrollRect");
    }
};

class UIProtocol : public UIBase<UIProtocolCtrl> {
public:
    // The vertical position at or below which the text counts as read to its end.
    static constexpr float END_POSITION = 0.0001f;

    explicit UIProtocol(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIProtocol", std::move(param)) {}

    bool mustDragAll = false;

protected:
    void OnLoadSuccess() override;

private:
    void SetOKEnabled(bool enabled);
};

// The privacy policy and the user agreement in this window, without an OK action.
void ShowPrivacyPolicy();
void ShowUserProtocol();

}  // namespace game
