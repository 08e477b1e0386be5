#pragma once
// Tweens of interface elements, each linked to its object's lifetime (see SceneTweens.h).
// Durations are in seconds.

#include "engine/anim/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Images, labels and interface figures: colour and alpha.
TweenPtr TweenColor(Graphic& g, Color end, float duration);
TweenPtr TweenFade(Graphic& g, float endAlpha, float duration);
TweenPtr TweenFade(CanvasGroup& group, float endAlpha, float duration);

}  // namespace engine
