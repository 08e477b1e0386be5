/*
 * Ties a badge to one node at a time: Bind drops the old subscription, takes a new one and shows
 * the node's current state at once.
 */
#include "game/ui/RedDot.h"

namespace game {

void RedDot::ClearListener() {
    if (binding) binding->Release();
    binding.reset();
    UIFEventAutoRelease::ClearListener();
}

void RedDot::Bind(RedDotNode* node) {
    ClearListener();
    bool state = false;
    if (node) {
        binding = node->OnStateChanged.Subscribe(this, &RedDot::OnStateChanged);
        state = node->GetRedDotState();
    }
    // Runs for a null node too, which sets the holder to 0.
    UpdateState(state, 0);
}

void RedDot::UpdateState(bool state, int32_t) {
    if (CompositeStateHolder* h = redDotState.Get()) h->SetCurrentState(state ? 1 : 0);
}

void RedDot::OnDestroy() {
    if (binding) binding->Release();
    binding.reset();
    UIFEventAutoRelease::OnDestroy();
}

}  // namespace game
