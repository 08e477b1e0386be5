/*
 * Prepares a view on its object. A clone first copies the template's settings and its content
 * pointer, then RemapReferences runs the same BindView with a remapping binder, so one Bind
 * declaration serves both first binding and cloning. Awake makes sure a canvas and a scaler exist.
 */
#include "game/ui/UICtrlBase.h"

#include "engine/scene/GameObject.h"

namespace game {

// ctrlCanvas is not copied either: Awake fills it from the clone's own object.
UICtrlBase::UICtrlBase(const UICtrlBase& other)
    : UIFEventAutoRelease(other),
      sceenPriority(other.sceenPriority),
      useMask(other.useMask),
      alwaysShow(other.alwaysShow),
      hideOtherScreenWhenThisOnTop(other.hideOtherScreenWhenThisOnTop),
      content(other.content) {}

void UICtrlBase::BindView(ViewBinder& binder) {
    binder.Content(content, "content");
    Bind(binder);
}

void UICtrlBase::RemapReferences(const engine::CloneContext& context) {
    auto binder = ViewBinder::Remapper(context);
    BindView(binder);
}

void UICtrlBase::Awake() {
    engine::GameObject& object = GetGameObject();
    auto* canvas = object.GetComponent<engine::Canvas>();
    if (!canvas) canvas = &object.AddComponent<engine::Canvas>();
    ctrlCanvas = canvas;
    auto* scaler = object.GetComponent<engine::CanvasScaler>();
    if (!scaler) scaler = &object.AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = engine::ScreenMatchMode::Expand;
}

void UICtrlBase::Update() {
    if (update) update();
}

}  // namespace game
