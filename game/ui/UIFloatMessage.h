#pragma once
// The floating-message window: short notices that rise into a stack, stay a moment and rise
// away fading. It opens with the first notice and stays open until something closes every
// window; items still showing then go with its view.
//
// Timeline of one notice (seconds from ShowText; heights are local heights in the content):
// it starts `firstFloatDis` below its target with alpha 0 and rises to the target fading in
// over `firstFloatTime`; it stays until firstFloatTime + stopTime; then it rises by
// `endFloatDis`, grows to 1.25 and fades out over `endFloatTime`; one second after that it
// goes back to the pool. The first notice of a stack heads for `baseY`, each later one
// `space` below the newest; when a notice arrives after the oldest ones have left, the stack
// moves up by at most one `space`.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "game/core/ObjectPool.h"
#include "game/ui/UIBase.h"

namespace game {

// One floating item.
class FloatMessage : public engine::Component {
public:
    FloatMessage() = default;
    FloatMessage(const FloatMessage& other) : engine::Component(other), textContent(other.textContent) {}

    engine::Ref<engine::Label> textContent;
    float targetY = 0;
    engine::TweenPtr moveAni;

    void RemapReferences(const engine::CloneContext& context) override { textContent = context.Remap(textContent); }
};

// In a view built from its declaration: a hidden centred item with its label.
void DecorateViewElement(FloatMessage& item);

class UIFloatMessageCtrl : public UICtrlBase {
public:
    // The item template inside the view (the element "template").
    FloatMessage* messageTemplate = nullptr;

    UIFloatMessageCtrl() { sceenPriority = ESceenPriority::PriorityUpLoadingCommonMessageBoxTips0; }
    void Bind(ViewBinder& b) override { b(messageTemplate, "template"); }
};

class UIFloatMessage : public UIBase<UIFloatMessageCtrl> {
public:
    explicit UIFloatMessage(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIFloatMessage", std::move(param)) {}

    std::shared_ptr<ObjectPool> messagePool;
    // The items on display, oldest first.
    std::vector<engine::Ref<FloatMessage>> messages;
    float baseY = 489;
    float space = 110;
    float firstFloatDis = 200;
    float firstFloatTime = 0.5f;
    float stopTime = 1;
    float endFloatTime = 0.5f;
    float endFloatDis = 100;

    // Starts one notice; returns at once.
    void ShowText(const std::string& text);

protected:
    void OnLoadSuccess() override;

private:
    static engine::Task<void> Float(std::shared_ptr<UIFloatMessage> self, std::string text);
    // The target height of a new item; moves the stack up when older items have left.
    float NextTarget();
};

}  // namespace game
