#pragma once
// RectMask2D: clips everything below it (drawing and pointer hits) to its rect's screen
// bounds; nested masks clip to their intersection.

#include "engine/scene/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
