#include "game/core/LoadManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScopeExit.h"

namespace game {

namespace {
bool BudgetSpent() {
    const engine::Engine* engine = engine::Engine::Current();
    return engine && engine->WorkBudgetSpent();
}
}  // namespace

engine::Task<bool> LoadManager::Load(LoaderList loaders) {
    Loading = true;
    engine::ScopeExit done{[this] { Loading = false; }};
    // Steps that wait on the server (a data manager's request) go on within the frame too.
    engine::PostedWorkHold hold;
    co_return co_await RunSteps(loaders);
}

engine::Task<bool> LoadManager::RunSteps(const LoaderList& loaders) {
    if (loaders.empty()) co_return true;
    // Summed wide: a list of many steps cannot overflow the total.
    int64_t total = 0;
    for (const auto& loader : loaders) total += loader->GetCost();
    int64_t done = 0;
    for (size_t i = 0; i < loaders.size(); ++i) {
        // The next step starts in this frame while its work budget lasts: a long load still
        // lets every frame be drawn, a short one ends in a few frames.
        if (i > 0 && BudgetSpent()) co_await engine::ContinueWithinBudget();
        const auto& loader = loaders[i];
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
