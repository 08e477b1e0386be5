/*
 * Creates tweens and sequences and hands them to the live engine's manager, which steps them.
 */
#include "engine/anim/Tweens.h"

namespace engine {

TweenPtr Tweens::Register(std::shared_ptr<ComponentTween> tween, bool defaultEase) {
    TweenManager& manager = TweenManager::Get();
    // Read once at creation; a later change of the default leaves this tween alone.
    if (defaultEase) tween->SetEase(manager.DefaultEase());
    manager.Add(tween);
    return tween;
}

SequencePtr Tweens::NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    TweenManager::Get().Add(sequence);
    return sequence;
}

Ease Tweens::DefaultEase() { return TweenManager::Get().DefaultEase(); }
void Tweens::SetDefaultEase(Ease ease) { TweenManager::Get().SetDefaultEase(ease); }

void Tweens::KillAll(bool complete) {
    // Uses Find, so killing does not attach a manager just to find it empty.
    if (auto* manager = TweenManager::Find()) manager->KillAll(complete);
}

}  // namespace engine
