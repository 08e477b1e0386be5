/*
 * Plays one named clip at a time by adding scaled frame steps to a microsecond clock until the
 * clip's length is reached. A play ends either in EndPlay, which only answers the waiters, or in
 * Update, which also fires onComplete. Both clear the playing index and put a fresh completion
 * source in place before outside code runs.
 */
#include "engine/anim/ClipAnimation.h"

#include <cmath>
#include <utility>

#include "engine/anim/AnimTime.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
float ValidSpeed(float speed) { return std::isfinite(speed) && speed > 0.0f ? speed : 0.0f; }
}  // namespace

ClipAnimation::ClipAnimation(std::vector<AnimationClip> list) {
    for (auto& clip : list) AddClip(std::move(clip));
}

// Tasks still waiting finish with false instead of being left pending.
ClipAnimation::~ClipAnimation() { EndPlay(false); }

void ClipAnimation::AddClip(AnimationClip clip) {
    const int64_t durationUs = SecondsToUs(clip.duration);
    if (ClipState* existing = Find(clip.name)) {
        // Replacing in place keeps the playing index valid; if this clip is playing, the new
        // length counts from the next Update.
        existing->clip = std::move(clip);
        existing->durationUs = durationUs;
        return;
    }
    clips.push_back({std::move(clip), durationUs, 1.0f});
}

ClipAnimation::ClipState* ClipAnimation::Find(std::string_view name) {
    for (auto& state : clips) {
        if (state.clip.name == name) return &state;
    }
    return nullptr;
}

std::vector<std::string> ClipAnimation::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& c : clips) names.push_back(c.clip.name);
    return names;
}

const AnimationClip* ClipAnimation::FindClip(std::string_view name) const {
    for (const auto& state : clips) {
        if (state.clip.name == name) return &state.clip;
    }
    return nullptr;
}

bool ClipAnimation::Play() {
    if (clips.empty()) {
        LogWarning("clip animation: no clip to play");
        return false;
    }
    return Play(clips.front().clip.name);
}

bool ClipAnimation::Play(std::string_view name) {
    ClipState* state = Find(name);
    if (!state) {
        LogWarning("clip animation: no clip \"{}\"", name);
        return false;
    }
    // The index is taken before EndPlay because waiters resumed there may add clips and move the
    // storage, leaving the pointer dangling. Clips are never removed, so the index stays right.
    const size_t index = static_cast<size_t>(state - clips.data());
    EndPlay(false);
    playing = index;
    timeUs = 0;
    playDone = TaskCompletionSource<bool>();
    return true;
}

void ClipAnimation::Stop() { EndPlay(false); }

void ClipAnimation::EndPlay(bool completed) {
    if (!playing) return;
    playing.reset();
    // Waiters resume inline and may play again: they get a fresh source.
    auto done = std::exchange(playDone, TaskCompletionSource<bool>());
    done.TrySetResult(completed);
}

// The view points into the stored clip, so callers must copy it before adding or replacing clips.
std::string_view ClipAnimation::PlayingName() const {
    return playing ? std::string_view(clips[*playing].clip.name) : std::string_view();
}

float ClipAnimation::Time() const { return playing ? UsToSeconds(timeUs) : 0.0f; }

void ClipAnimation::SetSpeed(float speed) {
    for (auto& state : clips) state.speed = ValidSpeed(speed);
}

bool ClipAnimation::SetSpeed(std::string_view name, float speed) {
    ClipState* state = Find(name);
    if (!state) return false;
    state->speed = ValidSpeed(speed);
    return true;
}

float ClipAnimation::Speed(std::string_view name) const {
    for (const auto& state : clips) {
        if (state.clip.name == name) return state.speed;
    }
    return 1.0f;
}

void ClipAnimation::Update(float deltaSeconds) {
    if (!playing) return;
    const ClipState& state = clips[*playing];
    // At speed 2 a 2 s clip ends after 1 s of updates, and any time beyond the end is dropped. At
    // speed 0 a clip with length never ends by itself.
    timeUs += SecondsToUs(static_cast<double>(deltaSeconds) * state.speed);
    if (timeUs < state.durationUs) return;
    // Copied because a listener may add clips, which can move the stored name.
    const std::string name = state.clip.name;
    // The play has ended before anyone hears of it, so a listener may start the next one.
    playing.reset();
    auto done = std::exchange(playDone, TaskCompletionSource<bool>());
    // Listeners hear of the end before waiters resume; the local source still answers the old
    // waiters if a listener starts another play.
    onComplete.Fire(name);
    done.TrySetResult(true);
}

Task<bool> ClipAnimation::WaitForCompletion(CancelToken token) const {
    if (!playing) return FromResult(false);
    return playDone.GetTask(std::move(token));
}

}  // namespace engine
