#pragma once
// RedDot: the badge widget. Bound to a node of the badge tree it shows the node's state through
// its state holder (1 lit, 0 hidden) and follows every change; bound to none it is hidden.

#include <cstdint>

#include "engine/scene/Ref.h"
#include "game/core/UIFEventAutoRelease.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDotNode.h"

namespace game {

class RedDot : public UIFEventAutoRelease {
public:
    engine::Ref<CompositeStateHolder> redDotState;

    RedDot() = default;
    RedDot(const RedDot& other) : UIFEventAutoRelease(other), redDotState(other.redDotState) {}
    // A badge never awakened (in a part of a window never shown) hears no OnDestroy: it lets
    // its node go when it is deleted.
    ~RedDot() override {
        if (binding) binding->Release();
    }

    // Ends the earlier binding (and the widget's other subscriptions) and follows `node`.
    void Bind(RedDotNode* node);
    void OnStateChanged(const bool& state, const int32_t& count) { UpdateState(state, count); }
    // The count is not shown.
    void UpdateState(bool state, int32_t count);

    void ClearListener() override;
    void RemapReferences(const engine::CloneContext& context) override { redDotState = context.Remap(redDotState); }

protected:
    void OnDestroy() override;

private:
    // Kept apart from the token list: a cell rebound at every scroll would otherwise pile up
    // spent tokens for the widget's whole life.
    ReleaseToken binding;
};

}  // namespace game
