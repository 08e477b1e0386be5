#pragma once
// A scene component that keeps the release tokens of its subscriptions and releases them all
// when its object is destroyed, so that no handler outlives the object it calls. The view
// bindings of windows, the scene components and some widgets derive from it.
//
// A derived class that overrides OnDestroy calls the base. A copy (Instantiate) starts with
// no tokens: subscriptions belong to the object that made them.

#include "engine/scene/Component.h"
#include "game/core/AutoReleaseList.h"

namespace game {

class UIFEventAutoRelease : public engine::Component, public AutoReleaseList {
public:
    UIFEventAutoRelease() = default;
    UIFEventAutoRelease(const UIFEventAutoRelease& other) : engine::Component(other), AutoReleaseList() {}

protected:
    void OnDestroy() override { RemoveAllListener(); }
};

}  // namespace game
