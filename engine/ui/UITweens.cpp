/*
 * Builds tweens that read and write the public colour or alpha field of a live component through a
 * getter and setter pair.
 */
#include "engine/ui/UITweens.h"

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// The lambdas below hold plain references to the component, so each tween needs this link to its
// object's lifetime.
TweenPtr Linked(TweenPtr tween, const Component& c) { return tween->LinkTo(c.GetGameObject().LifetimeToken()); }
}  // namespace

TweenPtr TweenColor(Graphic& g, Color end, float duration) {
    return Linked(Tweens::To([&g] { return g.color; }, [&g](Color c) { g.color = c; }, end, duration), g);
}

TweenPtr TweenFade(Graphic& g, float endAlpha, float duration) {
    return Linked(Tweens::To([&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, endAlpha, duration), g);
}

TweenPtr TweenFade(CanvasGroup& group, float endAlpha, float duration) {
    return Linked(Tweens::To([&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, endAlpha, duration),
                  group);
}

}  // namespace engine
