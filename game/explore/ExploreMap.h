#pragma once
// The explore scene as a scene component: registered under its template like the other scene
// components. No screen opens it: the explore modes are reached through the explore window.

#include "game/core/GameComponent.h"

namespace game {

class ExploreMap : public GameComponent {};

}  // namespace game
