#pragma once
// Small helpers of the hero and equipment windows.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/core/ResourceUtils.h"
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

// Starts loading the sprite at `path` into `image` (not waited for).
inline void LoadImage(const std::string& path, engine::Image* image) {
    if (image) ResourceUtils::LoadImage(path, std::vector<engine::Image*>{image}).Forget();
}

}  // namespace game::heroview
