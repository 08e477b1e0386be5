#pragma once
// Small helpers of the hero and equipment windows.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConstText.h"
#include "game/config/PropAttr.h"
#include "game/core/ResourceUtils.h"
#include "game/core/TextUtils.h"
#include "game/ui/CompositeStateHolder.h"

namespace game::heroview {

// A state holder of a template built from the view's declaration has no states, so it would
// hold every state number at 0: give it empty states up to `count`, so the number the window
// writes is the one it keeps. Authored holders are left alone.
inline void EnsureStates(CompositeStateHolder* holder, int32_t count) {
    if (!holder || !holder->states) return;
    while (holder->StateCount() < count) holder->states->emplace_back();
}
inline void EnsureStates(std::initializer_list<CompositeStateHolder*> holders, int32_t count) {
    for (auto* h : holders) EnsureStates(h, count);
}

// Slides a filter bar to local x `x` over `seconds` with a quadratic ease-in, then runs `done`
// (not when the bar is gone by then).
inline void SlideSide(engine::RectTransform* side, float x, float seconds, std::function<void()> done) {
    engine::Ref<engine::RectTransform> ref(side);
    engine::Tweens::To([ref] { return ref ? ref->AnchoredPosition().x : 0.0f; },
                       [ref](float v) {
                           if (ref) ref->SetAnchoredPosition({v, ref->AnchoredPosition().y});
                       },
                       x, seconds)
        ->SetEase(engine::Ease::InQuad)
        ->OnComplete([ref, done = std::move(done)] {
            if (ref && done) done();
        });
}

// Starts loading the sprite at `path` into `image` (not waited for).
inline void LoadImage(const std::string& path, engine::Image* image) {
    if (image) ResourceUtils::LoadImage(path, std::vector<engine::Image*>{image}).Forget();
}

// The name of attribute `attr`; empty for an unknown one.
inline std::string AttrName(int32_t attr) {
    const PropAttr* row = PropAttr::Get(attr);
    return row ? row->name : std::string();
}

// A flat attribute addition as the equipment windows write it.
inline std::string FlatAddition(int64_t value) {
    return TextUtils::GetText(ConstText::TEXT_SYSTEM_ATTR_ADD, std::to_string(value));
}

}  // namespace game::heroview
