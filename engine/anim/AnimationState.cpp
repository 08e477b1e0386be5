/*
 * Advances the clips of independent tracks in whole microseconds and tells listeners what each
 * step has passed. Update visits the tracks in turn; UpdateTrack cuts the step where a queued
 * entry takes over, FireUpTo reports the events and completions of each piece, and EndEntry and
 * Begin change the entries. Listeners run inline and may replace entries, move their time or
 * destroy the state, so the update checks after each firing and leaves the track when its entry is
 * no longer the one it was playing. Destruction is noticed through weak pointers to the life
 * token.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimTime.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// An update longer than this many loops of a clip fires only the last ones.
constexpr int64_t kMaxLoopsPerUpdate = 64;
}  // namespace

TrackEntry::TrackEntry(std::shared_ptr<const SkeletonData> owner, const SkeletonClip* playing, int index, bool looping)
    : data(std::move(owner)), clip(playing), trackIndex(index), loop(looping) {}

float TrackEntry::Delay() const { return UsToSeconds(delayUs); }
float TrackEntry::TrackTime() const { return UsToSeconds(timeUs); }

// Called from a listener, the new edit count makes the FireUpTo in progress give up its window,
// and the rest of that track's step is dropped.
void TrackEntry::SetTrackTime(float seconds) {
    timeUs = SecondsToUs(seconds);
    firedUs = timeUs;
    dueAtFired = true;
    ++timeEdits;
}

// A looping clip of 2 s at track time 5 s gives 1 s. A clip without length gives 0, which also
// avoids a modulo by zero.
float TrackEntry::AnimationTime() const {
    const int64_t d = clip->DurationUs();
    if (d <= 0) return 0.0f;
    return UsToSeconds(loop ? timeUs % d : std::min(timeUs, d));
}

// A null skeleton is replaced by an empty one, so data can be used everywhere without a null
// check.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> skeleton)
    : data(skeleton ? std::move(skeleton) : std::make_shared<const SkeletonData>("", std::vector<SkeletonClip>{})) {}

AnimationState::~AnimationState() = default;

// At scale 0 time stands still, yet events at the very start of a new entry still fire in its
// first update.
void AnimationState::SetTimeScale(float scale) { timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f; }

// Creating a track also creates those below it: index 5 on a new state makes six.
AnimationState::Track* AnimationState::TrackAt(int index, bool create) {
    if (index < 0 || index >= kMaxTracks) {
        if (create) LogWarning("skeleton {}: no track {}", data->Name(), index);
        return nullptr;
    }
    const auto at = static_cast<size_t>(index);
    if (at >= tracks.size()) {
        if (!create) return nullptr;
        while (tracks.size() <= at) tracks.push_back(std::make_unique<Track>());
    }
    return tracks[at].get();
}

TrackEntryPtr AnimationState::GetCurrent(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks.size()) return nullptr;
    return tracks[static_cast<size_t>(index)]->current;
}

TrackEntryPtr AnimationState::MakeEntry(int track, std::string_view clipName, bool loop) {
    const SkeletonClip* clip = data->FindClip(clipName);
    if (!clip) {
        LogWarning("skeleton {}: no clip \"{}\"", data->Name(), clipName);
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>(data, clip, track, loop);
    // Update raises the serial before it visits tracks, so an entry made between updates carries
    // an older number and plays in the next one, while an entry made by a listener matches the
    // current number and waits.
    entry->bornIn = updateSerial;
    return entry;
}

// The life token must be tested first: once the state is gone, the track reference is dangling.
bool AnimationState::Still(const Track& track, const TrackEntryPtr& entry, const std::weak_ptr<char>& alive) const {
    return !alive.expired() && track.current == entry && !entry->ended;
}

bool AnimationState::Begin(Track& track, const TrackEntryPtr& entry, const std::weak_ptr<char>& alive) {
    track.current = entry;
    entry->started = true;
    onStart.Fire(*entry);
    return Still(track, entry, alive);
}

// The entry is marked before onEnd fires, so a listener that clears or replaces the track again
// cannot cause a second onEnd.
bool AnimationState::EndEntry(const TrackEntryPtr& entry, const std::weak_ptr<char>& alive) {
    if (entry->started && !entry->ended) {
        entry->ended = true;
        onEnd.Fire(*entry);
    }
    entry->ended = true;
    return !alive.expired();
}

TrackEntryPtr AnimationState::SetAnimation(int index, std::string_view clipName, bool loop) {
    Track* track = TrackAt(index, true);
    if (!track) return nullptr;
    TrackEntryPtr entry = MakeEntry(index, clipName, loop);
    if (!entry) return nullptr;
    for (auto& queued : track->queue) queued->ended = true;
    track->queue.clear();
    track->idleUs = 0;
    // The new entry takes its place before the old one's onEnd fires. A listener that sets another
    // clip there is thus detected below, and the entry returned has then ended without ever
    // starting.
    TrackEntryPtr old = std::exchange(track->current, entry);
    std::weak_ptr<char> alive = life;
    if (old && !EndEntry(old, alive)) return entry;
    if (track->current != entry) return entry;  // an end listener replaced it
    Begin(*track, entry, alive);
    return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int index, std::string_view clipName, bool loop, float delay) {
    Track* track = TrackAt(index, true);
    if (!track) return nullptr;
    TrackEntryPtr entry = MakeEntry(index, clipName, loop);
    if (!entry) return nullptr;
    entry->delayUs = SecondsToUs(delay);
    if (!track->current && track->queue.empty()) {
        track->idleUs = 0;
        // Only an empty track with no delay starts the clip at once, and onStart then fires before
        // this returns. Otherwise UpdateTrack starts it later.
        if (entry->delayUs == 0) {
            Begin(*track, entry, life);
            return entry;
        }
    }
    track->queue.push_back(entry);
    return entry;
}

void AnimationState::ClearTrack(int index) {
    Track* track = TrackAt(index, false);
    if (!track) return;
    for (auto& queued : track->queue) queued->ended = true;
    track->queue.clear();
    track->idleUs = 0;
    // The track is already empty when onEnd fires, so a clip set by the listener stays.
    TrackEntryPtr old = std::exchange(track->current, nullptr);
    if (old) EndEntry(old, life);
}

void AnimationState::ClearTracks() {
    std::weak_ptr<char> alive = life;
    for (size_t i = 0; i < tracks.size(); ++i) {
        ClearTrack(static_cast<int>(i));
        if (alive.expired()) return;
    }
}

// Rounds the time played up to whole loops. With a 2 s looping clip at 3 s and no delay the result
// is 4 s; at exactly 2 s it is 2 s, so the change comes at once; at 0 the minimum of one loop
// gives 2 s.
int64_t AnimationState::StartPoint(const TrackEntry& before, int64_t delayUs) {
    const int64_t d = before.clip->DurationUs();
    if (d <= 0) return delayUs;
    if (!before.loop) return d + delayUs;
    const int64_t loops = std::max<int64_t>(1, (before.timeUs + d - 1) / d);
    return loops * d + delayUs;
}

bool AnimationState::FireUpTo(Track& track, const TrackEntryPtr& entry, int64_t toUs,
                              const std::weak_ptr<char>& alive) {
    const int64_t from = entry->firedUs;
    const bool fromDue = entry->dueAtFired;
    if (toUs < from || (toUs == from && !fromDue)) return true;
    // The window is closed before any listener runs, so a SetTrackTime made by one is not
    // overwritten afterwards.
    entry->firedUs = toUs;
    entry->dueAtFired = false;
    const uint32_t edits = entry->timeEdits;
    auto due = [&](int64_t t) { return t <= toUs && (t > from || (fromDue && t == from)); };
    // A listener may replace the entry or move its time: the rest of the window is then void.
    auto still = [&] { return Still(track, entry, alive) && entry->timeEdits == edits; };
    auto fireEvent = [&](const SkeletonEvent& event) {
        onEvent.Fire(*entry, event);
        return still();
    };
    auto fireComplete = [&] {
        ++entry->completions;
        onComplete.Fire(*entry);
        return still();
    };
    const auto& events = entry->clip->EventsByTime();
    const int64_t d = entry->clip->DurationUs();
    if (entry->loop && d > 0) {
        int64_t loop = from / d;
        const int64_t lastLoop = toUs / d;
        // After a step from 0 to loop 100, firing begins at loop 36; the loops skipped are not
        // added to completions either.
        loop = std::max(loop, lastLoop - kMaxLoopsPerUpdate);
        for (; loop <= lastLoop; ++loop) {
            const int64_t base = loop * d;
            for (const auto& event : events) {
                const int64_t t = base + event.timeUs;
                // Stopping here relies on EventsByTime being in ascending order.
                if (t > toUs) break;
                if (due(t) && !fireEvent(event)) return false;
            }
            // For a 1 s clip going from 0.5 s to 1 s, lastLoop is 1: loop 0 completes here, then
            // the next turn fires the events at the start of loop 1.
            if (due(base + d) && !fireComplete()) return false;
        }
    } else if (entry->loop) {
        // A looping clip without length plays one whole loop per update.
        for (const auto& event : events) {
            if (!fireEvent(event)) return false;
        }
        if (!fireComplete()) return false;
    } else {
        for (const auto& event : events) {
            if (event.timeUs > toUs) break;
            if (due(event.timeUs) && !fireEvent(event)) return false;
        }
        // The window passes the duration once, so a clip that holds at its end does not complete
        // again unless SetTrackTime moves it back.
        if (due(d) && !fireComplete()) return false;
    }
    return true;
}

void AnimationState::UpdateTrack(size_t index, int64_t deltaUs, const std::weak_ptr<char>& alive) {
    Track* track = tracks[index].get();
    int64_t leftover = deltaUs;
    if (!track->current) {
        if (track->queue.empty()) return;
        TrackEntryPtr head = track->queue.front();
        if (head->bornIn == updateSerial) return;  // queued by a listener during this update
        track->idleUs += deltaUs;
        if (track->idleUs < head->delayUs) return;
        // Time beyond the delay is played at once: with a delay of 0.5 s, 0.4 s waited and a step
        // of 0.2 s, the entry starts 0.1 s in.
        leftover = track->idleUs - head->delayUs;
        track->idleUs = 0;
        track->queue.pop_front();
        if (!Begin(*track, head, alive)) return;
    } else if (track->current->bornIn == updateSerial) {
        return;  // set by a listener during this update: it starts counting with the next one
    }
    // Each pass plays the current entry up to the end of the update or to the moment the
    // next queued entry takes over; the queue is finite, so this ends.
    while (true) {
        TrackEntryPtr entry = track->current;
        if (!entry) return;
        TrackEntryPtr next = track->queue.empty() ? nullptr : track->queue.front();
        // The start is worked out once and kept. Computing it on every update would move it to a
        // later loop each time a looping clip went round.
        if (next && next->startAtUs < 0) next->startAtUs = StartPoint(*entry, next->delayUs);
        const int64_t to = entry->timeUs + leftover;
        const bool handOver = next && next->startAtUs <= to;
        // With a 1 s clip at 0.9 s, a step of 0.3 s and no delay, this stops at 1 s and leaves 0.2
        // s for the next entry. The maximum keeps time from running backwards when the start has
        // already been passed.
        const int64_t stop = handOver ? std::max(next->startAtUs, entry->timeUs) : to;
        entry->timeUs = stop;
        if (!FireUpTo(*track, entry, stop, alive)) return;
        if (!handOver) return;
        leftover = to - stop;
        if (!EndEntry(entry, alive) || track->current != entry) return;
        if (track->queue.empty() || track->queue.front() != next) return;
        track->queue.pop_front();
        if (!Begin(*track, next, alive)) return;
    }
}

void AnimationState::Update(float deltaSeconds) {
    const int64_t deltaUs = SecondsToUs(static_cast<double>(deltaSeconds) * timeScale);
    ++updateSerial;
    std::weak_ptr<char> alive = life;
    // The size is read on every turn because a listener may add tracks.
    for (size_t i = 0; i < tracks.size(); ++i) {
        UpdateTrack(i, deltaUs, alive);
        if (alive.expired()) return;
    }
}

}  // namespace engine
