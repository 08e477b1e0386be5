#pragma once
// How a skeletal figure with no drawn skeleton moves: the pose of its stand-in picture for
// the clip that plays on track 0 and the time into it. Only the clips' names and timings are
// known, so the motion is made from them, keeping every clip's length: a slow breath while
// idle, a bob while walking or running, a lunge forward that reaches furthest at the attack's
// "hit" event and comes back by its end, a red flash and a knock-back while hit, a fade while
// dying. Other clips hold the picture still.
//
// The offset is a fraction of the picture's drawn size (x of its width, forward being +x in
// the figure's own space, so a mirrored figure lunges the other way; y of its height), and
// the scale is about the picture's bottom edge, so the feet stay where they stand.

#include "engine/anim/AnimationState.h"
#include "engine/core/Math.h"

namespace engine {

struct StandInPose {
    Vec2 offset;
    Vec2 scale{1, 1};
    Color tint = Color::White();

    bool IsRest() const { return offset == Vec2{} && scale == Vec2{1, 1} && tint == Color::White(); }
    // The offset in the units of a picture `size` big, with the scale's lift of the centre.
    Vec2 OffsetFor(Vec2 size) const { return {offset.x * size.x, offset.y * size.y + (scale.y - 1) * size.y / 2}; }
};

// The pose of `state`'s track 0 (the rest pose without a state or a clip).
StandInPose PoseOf(const AnimationState* state);
// The pose of clip `name` (of `duration` seconds, its "hit" event at `hitAt`, none below 0)
// at `time` seconds into it.
StandInPose PoseOfClip(std::string_view name, float time, float duration, float hitAt);

}  // namespace engine
