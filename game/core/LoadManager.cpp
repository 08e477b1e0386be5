#include "game/core/LoadManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/ScopeExit.h"

namespace game {

engine::Task<bool> LoadManager::Load(LoaderList loaders) {
    Loading = true;
    engine::ScopeExit done{[this] { Loading = false; }};
    co_return co_await RunSteps(loaders);
}

engine::Task<bool> LoadManager::RunSteps(const LoaderList& loaders) {
    if (loaders.empty()) co_return true;
    // Summed wide: a list of many steps cannot overflow the total.
    int64_t total = 0;
    for (const auto& loader : loaders) total += loader->GetCost();
    int64_t done = 0;
    for (const auto& loader : loaders) {
        if (!co_await loader->Load()) co_return false;
        done += loader->GetCost();
        float t = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        OnProgress.Fire(lerpMin + (lerpMax - lerpMin) * t);
    }
    OnComplete.Fire();
    co_return true;
}

}  // namespace game
