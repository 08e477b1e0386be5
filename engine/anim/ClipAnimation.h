#pragma once
// Simple clip animation: a set of named clips of fixed length, one played at a time at a
// speed per clip. Only timing is simulated. It is advanced by Update(delta seconds) from
// whatever owns it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/CallbackList.h"
#include "engine/core/Cancel.h"
#include "engine/core/Task.h"
#include "engine/core/TaskCompletionSource.h"

namespace engine {

struct AnimationClip {
    std::string name;
    float duration = 0.0f;  // seconds
};

class ClipAnimation {
public:
    explicit ClipAnimation(std::vector<AnimationClip> clips = {});
    ClipAnimation(const ClipAnimation&) = delete;
    ClipAnimation& operator=(const ClipAnimation&) = delete;
    ~ClipAnimation();

    // Replaces a clip of the same name (keeping its speed).
    void AddClip(AnimationClip clip);
    const AnimationClip* FindClip(std::string_view name) const;
    // Clip names in the order they were added.
    std::vector<std::string> ClipNames() const;

    // Plays the first clip, or `name`, from its start; what played before stops. False (with
    // a warning) when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return playing.has_value(); }
    // The clip playing, or "".
    std::string_view PlayingName() const;
    // Seconds into the clip playing.
    float Time() const;

    // Playback speed of every clip, or of one; 1 unless set. Negative speeds count as 0.
    void SetSpeed(float speed);
    bool SetSpeed(std::string_view name, float speed);
    float Speed(std::string_view name) const;

    void Update(float deltaSeconds);

    // Finishes when the clip playing ends: true when it played to its end, false when it was
    // stopped or replaced (and at once when nothing plays).
    Task<bool> WaitForCompletion(CancelToken token = {}) const;

    // With the clip's name, when a clip has played to its end.
    CallbackList<const std::string&> onComplete;

private:
    struct ClipState {
        AnimationClip clip;
        int64_t durationUs = 0;
        float speed = 1.0f;
    };
    ClipState* Find(std::string_view name);
    void EndPlay(bool completed);

    std::vector<ClipState> clips;
    std::optional<size_t> playing;
    int64_t timeUs = 0;
    TaskCompletionSource<bool> playDone;
};

}  // namespace engine
