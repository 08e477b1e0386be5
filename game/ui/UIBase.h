#pragma once
// The window bases. A window is three pieces named after the feature: the window class
// `UIXxx` (a plain object, made by the window manager with its open parameter), derived from
// UIBase<UIXxxCtrl>; its view component `UIXxxCtrl` (UICtrlBase) on the root of the window's
// template; and, when it takes arguments, `UIXxxParam` (UIOpenUIParamBase).
//
// A window's life: constructed (closed) → loading (no view) → loaded (view bound, layered,
// OnLoadSuccess done) → closed (unregistered, view destroyed). A window closed while it loads
// never gets a view. A closed window is never opened again: the next OpenUI makes a new one.
//
// Every window overrides OnLoadSuccess, calls the base first, then binds its buttons,
// subscribes its events through its view component (ctrl->Subscribe) and fills its view. A
// failure in it is logged, and the window still counts as loaded and can be closed.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/Events.h"
#include "game/ui/IUIView.h"
#include "game/ui/UICtrlBase.h"

namespace game {

// What every window shares; UIBase<T> adds the typed view component.
class UIViewBase : public IUIView {
public:
    engine::GameObject* PanelRoot() const override { return panelRoot.Get(); }
    void Dispose() override;
    engine::Task<void> LoadUI() override;
    // Only stored: the layering happens when the view loads.
    void SetOpenOrder(int32_t order) override { openOrder = order; }
    void Close() override;
    int32_t SortingLayer() const override { return sortingLayer; }
    int32_t OpenOrder() const override { return openOrder; }
    void SetClosed(bool value) override { closed = value; }
    bool Closed() const override { return closed; }
    const std::string& UIName() const override { return uiName; }
    UIRect GetMaskRect(const std::string&) override { return {}; }
    UIRect GetCircleRect(const std::string&) override { return {}; }
    bool LoadFailed() const override { return loadFailed; }

    const std::shared_ptr<UIOpenUIParamBase>& OpenParam() const { return openParam; }
    // The view's canvas order and sorting layer from its priority and the open order.
    void UpdateLayoutLevel();
    // The screen point of a world position of the interface.
    engine::Vec2 GetScreenPointFromWorldPosition(engine::Vec3 worldPosition) const;

protected:
    UIViewBase(std::string uiName, std::shared_ptr<UIOpenUIParamBase> param);

    // The open parameter as the window's own parameter class, or null.
    template <class P>
    P* Param() const {
        return dynamic_cast<P*>(openParam.get());
    }

    virtual void OnAfterLoad() {}
    // The after-load hook; the base adapts the window to screen-size changes.
    virtual void OnLoadSuccess();
    virtual void UIAdapt(ScreenSize) {}
    virtual void OnClose() {}
    virtual void OnClickMaskArea() { Close(); }

    // The tutorial's highlight rectangle of a part: the screen point of the part's position
    // and the size of its rectangle, each widened by the margins given.
    UIRect RectOfPart(const engine::GameObject* part, float widen = 0, float heighten = 0) const;

    // Takes the view component of type T from a new view root; null when it has none.
    virtual UICtrlBase* TakeCtrl(engine::GameObject& root) = 0;
    // Makes the window's template loadable (the template built from its declaration when no
    // file exists) and returns its address.
    virtual std::string PrepareTemplate() const = 0;

    engine::Ref<engine::GameObject> panelRoot;
    std::string uiName;
    int32_t openOrder = 0;
    int32_t sortingLayer = 0;
    bool closed = true;
    std::shared_ptr<UIOpenUIParamBase> openParam;

private:
    static engine::Task<void> LoadView(std::shared_ptr<UIViewBase> self);
    bool loadFailed = false;
    bool removed = false;
};

template <class T>
class UIBase : public UIViewBase {
public:
    using CtrlType = T;

    UICtrlBase* CtrlBase() const override { return ctrl.Get(); }
    T* Ctrl() const { return ctrl.Get(); }

protected:
    UIBase(std::string uiName, std::shared_ptr<UIOpenUIParamBase> param)
        : UIViewBase(std::move(uiName), std::move(param)) {}

    UICtrlBase* TakeCtrl(engine::GameObject& root) override {
        ctrl = root.GetComponent<T>();
        return ctrl.Get();
    }
    std::string PrepareTemplate() const override;

    engine::Ref<T> ctrl;
};

}  // namespace game

#include "game/ui/UIViewTemplates.h"

template <class T>
std::string game::UIBase<T>::PrepareTemplate() const {
    return UIViewTemplates::Prepare<T>(uiName);
}
