#pragma once
// A window as the window manager holds it (UIManager): its view, its place among the layers,
// its life and the tutorial's highlight rectangles.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Task.h"

namespace engine {
class GameObject;
}

namespace game {

class UICtrlBase;

// A screen rectangle for the tutorial: a point (x, y) in screen pixels and a width and height.
struct UIRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const UIRect&) const = default;
};

class IUIView : public std::enable_shared_from_this<IUIView> {
public:
    virtual ~IUIView() = default;
    // The instantiated view root; null before the load and after the close.
    virtual engine::GameObject* PanelRoot() const = 0;
    virtual void Dispose() = 0;
    // The view component; null before the load.
    virtual UICtrlBase* CtrlBase() const = 0;
    virtual engine::Task<void> LoadUI() = 0;
    virtual void SetOpenOrder(int32_t openOrder) = 0;
    virtual void Close() = 0;
    virtual int32_t SortingLayer() const = 0;
    virtual int32_t OpenOrder() const = 0;
    virtual void SetClosed(bool value) = 0;
    virtual bool Closed() const = 0;
    virtual const std::string& UIName() const = 0;
    virtual UIRect GetMaskRect(const std::string& partName) = 0;
    virtual UIRect GetCircleRect(const std::string& partName) = 0;
    // The load ended without a view (its template failed, or the view was unusable).
    virtual bool LoadFailed() const = 0;
};

// The base of every window's open parameters.
class UIOpenUIParamBase {
public:
    virtual ~UIOpenUIParamBase() = default;
};

}  // namespace game
