/*
 * Provides small helpers for building and animating the rows of the training windows. The Add
 * functions create a named child with its component and return that component for further setup;
 * the others change what a row shows, and those that take a pointer accept null and do nothing.
 */
#include "game/explore/TrainViews.h"

#include "engine/anim/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstReward.h"
#include "game/player/RewardInfo.h"

namespace game::trainview {

CompositeStateHolder& AddLooks(engine::GameObject& parent, const std::string& name, int32_t count) {
    auto& holder = parent.CreateChild(name).AddComponent<CompositeStateHolder>();
    // `count` must not be negative, since the cast would turn it into a huge size.
    holder.states->resize(static_cast<size_t>(count));
    return holder;
}

engine::Label& AddLabel(engine::GameObject& parent, const std::string& name) {
    auto& object = parent.CreateChild(name);
    object.UseTransform<engine::RectTransform>().SetSizeDelta({400, 40});
    auto& label = object.AddComponent<engine::Label>();
    // The text takes no presses, so they reach the button beneath it.
    label.raycastTarget = false;
    return label;
}

engine::TweenPtr Fade(engine::Graphic& graphic, float alpha, float seconds) {
    // The tween may outlive the graphic by a step, so both callbacks go through this reference and
    // cope with it being gone.
    engine::Ref<engine::Graphic> ref(&graphic);
    return engine::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                              [ref](float a) {
                                  if (engine::Graphic* live = ref.Get()) live->color.a = a;
                              },
                              alpha, seconds)
        ->LinkTo(graphic.LifetimeToken());
}

// Replaces the whole colour, so a tint set earlier is lost too.
void SetWhite(engine::Graphic& graphic, float alpha) { graphic.color = {1, 1, 1, alpha}; }

void SwitchLooks(CompositeStateHolder* holder, bool on) {
    if (holder) holder->SetEnabled(on);
}

void ShowScrolls(RewardGridView* grid, int32_t scroll) {
    if (!grid) return;
    grid->UpdateContents({RewardInfo::ValueOf(ConstReward::REWARD_ITEM, ConstItem::ITEM_ID_SCROLL, scroll)});
}

}  // namespace game::trainview
