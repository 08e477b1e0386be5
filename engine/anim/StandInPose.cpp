#include "engine/anim/StandInPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// How far forward an attack reaches, in picture widths, and how far a hit knocks back.
constexpr float kLunge = 0.55f;
constexpr float kKnockBack = 0.12f;

}  // namespace

StandInPose PoseOfClip(std::string_view name, float time, float duration, float hitAt) {
    StandInPose pose;
    if (duration <= 0) return pose;
    const float t = std::clamp(time / duration, 0.0f, 1.0f);  // 0..1 through the clip
    if (name == "idle") {
        const float breath = std::sin(kTwoPi * t);
        pose.scale = {1 - 0.012f * breath, 1 + 0.03f * breath};
    } else if (name == "walk" || name == "run") {
        // Two steps a clip; running is a longer stride and a lean forward.
        const bool run = name == "run";
        pose.offset = {run ? 0.04f : 0.0f, (run ? 0.07f : 0.045f) * std::fabs(std::sin(kTwoPi * t))};
    } else if (name == "attack") {
        const float peak = hitAt >= 0 && hitAt <= duration ? hitAt / duration : 0.4f;
        float reach;
        if (t <= peak)
            reach = peak > 0 ? std::pow(t / peak, 2.0f) : 1;  // gathering speed towards the blow
        else
            reach = peak < 1 ? 1 - (t - peak) / (1 - peak) : 0;
        pose.offset = {kLunge * reach, 0.03f * reach};
        pose.scale = {1 + 0.06f * reach, 1 + 0.06f * reach};
    } else if (name == "hit") {
        const float flash = 0.5f + 0.5f * std::cos(kTwoPi * 2 * t);  // two flashes
        pose.tint = Color(1, 0.45f + 0.55f * (1 - flash), 0.45f + 0.55f * (1 - flash), 1);
        pose.offset = {-kKnockBack * (1 - t), 0};
    } else if (name == "die" || name == "death" || name == "dead") {
        pose.tint = Color(1, 1, 1, 1 - t);
        pose.scale = {1, 1 - 0.3f * t};
    }
    return pose;
}

StandInPose PoseOf(const AnimationState* state) {
    if (!state) return {};
    TrackEntryPtr entry = state->GetCurrent(0);
    if (!entry || !entry->IsPlaying()) return {};
    const SkeletonClip& clip = entry->Clip();
    float hitAt = -1;
    for (const SkeletonEvent& e : clip.EventsByTime())
        if (e.name == "hit") {
            hitAt = e.time;
            break;
        }
    return PoseOfClip(clip.Name(), entry->AnimationTime(), clip.Duration(), hitAt);
}

}  // namespace engine
