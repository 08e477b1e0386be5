#pragma once
// The view component of a window: it sits on the root of the window's template, holds the
// view's bound elements (declared in Bind, see ViewBinder) and the settings the template
// chooses (priority, the two hiding flags), and releases the view's event subscriptions when
// the view is destroyed. It keeps its window alive as long as the view exists, so handlers
// that a window binds to its own view never outlive the window.
//
// When it wakes it takes the canvas of its object (adding one when missing) and a canvas
// scaler that scales the reference resolution to the screen, matching by expanding.

#include <functional>
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIFEventAutoRelease.h"
#include "game/ui/ESceenPriority.h"
#include "game/ui/ViewBinder.h"

namespace game {

class UICtrlBase : public UIFEventAutoRelease {
public:
    UICtrlBase() = default;
    // A copy has the template's settings and no window, update hook or subscriptions; its
    // bound elements are moved to the copied tree by RemapReferences.
    UICtrlBase(const UICtrlBase& other);

    engine::Ref<engine::Canvas> ctrlCanvas;
    ESceenPriority sceenPriority = ESceenPriority::PriorityLobbyForSystem;
    bool useMask = false;
    bool alwaysShow = false;
    bool hideOtherScreenWhenThisOnTop = false;
    engine::RectTransform* content = nullptr;
    // Called every frame while set.
    std::function<void()> update;

    // Binds `content`, then the elements the view declares.
    void BindView(ViewBinder& binder);
    // The view's own elements; a view component overrides it.
    virtual void Bind(ViewBinder&) {}

    void SetWindow(std::shared_ptr<void> window) { this->window = std::move(window); }
    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<void> window;
};

// The view component of a panel inside a window's view.
class UISubCtrlBase : public UIFEventAutoRelease {
public:
    UISubCtrlBase() = default;
    UISubCtrlBase(const UISubCtrlBase& other) = default;
    virtual void Bind(ViewBinder&) {}
    void RemapReferences(const engine::CloneContext& context) override {
        auto binder = ViewBinder::Remapper(context);
        Bind(binder);
    }
};

}  // namespace game
