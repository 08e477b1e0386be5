#pragma once
// Base of the scene components, of which at most one is current (the battle board, the home
// base, the maps). Its subscriptions end with its object.

#include "game/core/UIFEventAutoRelease.h"

namespace game {

class GameComponent : public UIFEventAutoRelease {
public:
    // Whether the component needs pointer events on world objects (its colliders are tapped).
    virtual bool IsEventSystemEnabled() const { return false; }
};

}  // namespace game
