#pragma once
// The playing state of a skeletal figure: numbered tracks, each playing one clip at a time,
// with clips queued behind it. Only timing is simulated: track time, events, completion. It is
// advanced by Update(delta seconds) from whatever owns it (the world and interface skeleton
// components share this one state).
//
// Listeners (onStart, onComplete, onEvent, onEnd) may be added and removed at any time, also
// from inside a listener, and a listener may set, queue or clear clips on any track. Order in
// one update of a track: the current entry's events up to the update's time and its
// completion; when a queued entry's time has come, the current one ends (onEnd) and the queued
// one starts (onStart) and plays on for the rest of the update. SetAnimation ends what played
// and starts the new entry at once, before it returns.
//
// - An event fires when the clip's time reaches it; one at the clip's start fires in the
//   entry's first update. A looping clip fires its events once per loop; those at the start
//   of a loop fire with the completion of the loop before.
// - onComplete fires when a clip's time reaches its duration: once for a clip that does not
//   loop (it then holds, still current, until it is replaced, cleared or followed), at the end
//   of every loop for one that loops.
// - A queued entry starts `delay` seconds after the end of the entry before it: after its
//   duration when that does not loop, or after the loop that is playing (the first loop when
//   it has not started yet) when it loops. On an empty track it starts after `delay`.
// - onEnd fires once for every entry that started, when it is replaced, cleared or followed.
//   Queued entries that never started are dropped without listeners.

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/anim/SkeletonData.h"

namespace engine {

// The figure's tint; its alpha fades it.
struct SkeletonColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

class TrackEntry {
public:
    int TrackIndex() const { return trackIndex; }
    const SkeletonClip& Clip() const { return *clip; }
    const std::string& AnimationName() const { return clip->Name(); }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    float Delay() const;
    // Seconds since the entry started (all loops).
    float TrackTime() const;
    // Moves the entry's time; events before it count as passed, those at it are still due.
    void SetTrackTime(float seconds);
    // The time within the clip: wraps for a looping clip, stops at the end otherwise.
    float AnimationTime() const;
    // Completed at least once.
    bool IsComplete() const { return completions > 0; }
    // Started and neither replaced, cleared nor followed yet.
    bool IsPlaying() const { return started && !ended; }

    TrackEntry(std::shared_ptr<const SkeletonData> data, const SkeletonClip* clip, int trackIndex, bool loop);

private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonData> data;  // keeps the clip alive
    const SkeletonClip* clip;
    int trackIndex;
    bool loop;
    int64_t delayUs = 0;
    int64_t timeUs = 0;
    int64_t firedUs = 0;        // events and completions up to here have fired
    bool dueAtFired = true;     // ... except those exactly at firedUs
    int64_t startAtUs = -1;     // queued: the time of the entry before at which this starts
    int64_t completions = 0;
    uint64_t bornIn = 0;        // the state's update count when it was made
    uint32_t timeEdits = 0;     // SetTrackTime calls, so that a window in progress notices
    bool started = false;
    bool ended = false;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
public:
    // Track indexes run from 0 to kMaxTracks - 1.
    static constexpr int kMaxTracks = 32;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& Data() const { return *data; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return data; }

    // Plays `clipName` on `track` now, replacing what played and dropping what was queued.
    // Null (with a warning) for an unknown clip or track; the track is then left as it was.
    TrackEntryPtr SetAnimation(int track, std::string_view clipName, bool loop);
    // Queues `clipName` on `track` after the last entry queued or playing there.
    TrackEntryPtr AddAnimation(int track, std::string_view clipName, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    // The entry playing on `track`, or null.
    TrackEntryPtr GetCurrent(int track) const;

    void Update(float deltaSeconds);
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale);

    const SkeletonClip* FindAnimation(std::string_view clipName) const { return data->FindClip(clipName); }
    bool HasEvent(std::string_view clipName, std::string_view eventName) const {
        return data->ClipHasEvent(clipName, eventName);
    }

    SkeletonColor Color() const { return color; }
    void SetColor(const SkeletonColor& value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    CallbackList<const TrackEntry&> onStart;
    CallbackList<const TrackEntry&> onComplete;
    CallbackList<const TrackEntry&> onEnd;
    CallbackList<const TrackEntry&, const SkeletonEvent&> onEvent;

private:
    struct Track {
        TrackEntryPtr current;
        std::deque<TrackEntryPtr> queue;
        int64_t idleUs = 0;  // time an empty track has waited for its first queued entry
    };

    Track* TrackAt(int index, bool create);
    TrackEntryPtr MakeEntry(int track, std::string_view clipName, bool loop);
    // Each returns false when the update of this track must stop: the entry was replaced or
    // the state was destroyed by a listener.
    bool Begin(Track& track, const TrackEntryPtr& entry, const std::weak_ptr<char>& alive);
    bool EndEntry(const TrackEntryPtr& entry, const std::weak_ptr<char>& alive);
    bool FireUpTo(Track& track, const TrackEntryPtr& entry, int64_t toUs, const std::weak_ptr<char>& alive);
    bool Still(const Track& track, const TrackEntryPtr& entry, const std::weak_ptr<char>& alive) const;
    void UpdateTrack(size_t index, int64_t deltaUs, const std::weak_ptr<char>& alive);
    static int64_t StartPoint(const TrackEntry& before, int64_t delayUs);

    std::shared_ptr<const SkeletonData> data;
    std::vector<std::unique_ptr<Track>> tracks;  // stable addresses while listeners run
    float timeScale = 1.0f;
    uint64_t updateSerial = 0;
    SkeletonColor color;
    std::shared_ptr<char> life = std::make_shared<char>();
};

}  // namespace engine
