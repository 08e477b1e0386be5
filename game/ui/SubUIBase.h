#pragma once
// The controller of a panel inside a window's view (the main screen's chat panel): it is made
// by its window and given the panel's view component, which is part of the window's view.

#include "engine/scene/Ref.h"
#include "game/ui/UICtrlBase.h"

namespace game {

template <class T>
class SubUIBase {
public:
    virtual ~SubUIBase() = default;

    void Init(T* view) {
        ctrl = view;
        Init();
    }
    T* Ctrl() const { return ctrl.Get(); }

    virtual void Init() {}
    virtual void Dispose() {}

protected:
    engine::Ref<T> ctrl;
};

}  // namespace game
