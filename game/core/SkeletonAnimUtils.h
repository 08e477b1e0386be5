#pragma once
// Plays a named animation of a skeletal figure once and lets the caller wait for its end, or
// hands a pooled effect back to its pool when it ends; tells whether an animation carries a
// named event.
//
// A figure is any component with the shared animation state (State()), world or interface
// kind. A wait for completion ends with the first completion on the figure's state; it ends
// at once when the animation cannot start (no data, unknown name), and is cancelled when the
// figure's object is destroyed, so it never waits for a completion that cannot come.

#include <concepts>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

namespace game {

template <class A>
concept SkeletonFigure = std::derived_from<A, engine::Component> && requires(A& figure) {
    { figure.State() } -> std::convertible_to<engine::AnimationState*>;
};

class SkeletonAnimUtils {
public:
    template <SkeletonFigure A>
    static engine::Task<void> PlayAnimationAndWait(A& ani, std::string name) {
        return PlayAndWait(ani, ani.State(), std::move(name));
    }
    // Starts the same play and returns its wait without awaiting it.
    template <SkeletonFigure A>
    static engine::Task<void> PlayAnimationAndGetTask(A& ani, std::string name) {
        return PlayAndWait(ani, ani.State(), std::move(name));
    }
    // Plays `name` once and, when it completes, recycles the figure's object through its
    // PooledObject. Returns at once.
    static void PlayAnimationAndRecyle(engine::SkeletonAnimation& ani, std::string_view name);
    // Whether an event timeline of animation `animationName` holds an event `eventName`;
    // false for a missing animation or a figure without data.
    static bool AnimationContainsEvent(const engine::SkeletonAnimation& ani, std::string_view animationName,
                                       std::string_view eventName);

private:
    static engine::Task<void> PlayAndWait(engine::Component& figure, engine::AnimationState* state, std::string name);
    // Activates the figure and sets `name` on track 0, not looping; false when it cannot play.
    static bool StartOnce(engine::Component& figure, engine::AnimationState* state, std::string_view name);
};

}  // namespace game
