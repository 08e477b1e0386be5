/*
 * Starts an animation on track 0 and ties what follows to the state's onComplete event. Both ways
 * of playing subscribe first, then call StartOnce, and take the handler off again if the start
 * fails. After that the waiting one polls a flag set by its handler, while the recycling one
 * returns and leaves the handler to give the object back to its pool. The event lookup only reads
 * skeleton data.
 */
#include "game/core/SkeletonAnimUtils.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "game/core/ObjectPool.h"

namespace game {

// The object is activated before the state is checked, so it stays active even when the result is
// false.
bool SkeletonAnimUtils::StartOnce(engine::Component& figure, engine::AnimationState* state, std::string_view name) {
    figure.GetGameObject().SetActive(true);
    if (!state) {
        engine::LogWarning("skeleton on {} has no data; cannot play \"{}\"", figure.GetGameObject().Name(), name);
        return false;
    }
    return state->SetAnimation(0, name, false) != nullptr;
}

engine::Task<void> SkeletonAnimUtils::PlayAndWait(engine::Component& figure, engine::AnimationState* state, std::string name) {
    auto done = std::make_shared<bool>(false);
    // The id is known only once Add has returned, so the closure reads it through shared storage.
    auto handler = std::make_shared<uint64_t>(0);
    if (state) {
        *handler = state->onComplete.Add([done, state, handler](const engine::TrackEntry&) {
            *done = true;
            state->onComplete.Remove(*handler);
        });
    }
    if (!StartOnce(figure, state, name)) {
        if (state) state->onComplete.Remove(*handler);
        co_return;
    }
    // The state dies with the figure's object; the lifetime token then cancels this wait.
    co_await engine::WaitUntil([done] { return *done; }, figure.LifetimeToken());
}

void SkeletonAnimUtils::PlayAnimationAndRecyle(engine::SkeletonAnimation& ani, std::string_view name) {
    engine::AnimationState* state = ani.State();
    engine::Ref<engine::SkeletonAnimation> figure(ani);
    auto handler = std::make_shared<uint64_t>(0);
    if (state) {
        *handler = state->onComplete.Add([figure, state, handler](const engine::TrackEntry&) {
            // Detaching comes before recycling, so a figure taken from the pool again does not
            // carry this handler into its next play.
            state->onComplete.Remove(*handler);
            engine::SkeletonAnimation* live = figure.Get();
            if (!live) return;
            if (auto* pooled = live->GetComponent<PooledObject>())
                pooled->Recycle();
            else
                engine::LogWarning("{} finished its effect but belongs to no pool", live->GetGameObject().Name());
        });
    }
    // A handler left behind by a failed start would recycle the figure when some later animation
    // completed.
    if (!StartOnce(ani, state, name) && state) state->onComplete.Remove(*handler);
}

bool SkeletonAnimUtils::AnimationContainsEvent(const engine::SkeletonAnimation& ani, std::string_view animationName,
                                               std::string_view eventName) {
    const auto& data = ani.SkeletonDataPtr();
    if (!data) return false;
    const engine::SkeletonClip* clip = data->FindClip(animationName);
    if (!clip) return false;
    for (const auto& timeline : clip->Timelines()) {
        if (!timeline.IsEventTimeline()) continue;
        for (const auto& event : timeline.events)
            if (event.name == eventName) return true;
    }
    return false;
}

}  // namespace game
