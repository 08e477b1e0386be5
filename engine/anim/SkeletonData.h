#pragma once
// The clips of one skeletal figure. Poses are not simulated: a clip is its name, its
// duration and its timelines, of which only the event timelines matter (their events fire
// while the clip plays).
//
// Clip file (JSON, one per figure):
//
//   {
//     "clips": [
//       { "name": "idle", "duration": 1.0, "timelines": [ { "type": "bone" } ] },
//       { "name": "attack", "duration": 0.8, "timelines": [
//           { "type": "bone" },
//           { "type": "event", "events": [ { "name": "hit", "time": 0.3 } ] } ] }
//     ]
//   }
//
// Durations and times are seconds. "timelines" may be left out; a timeline's "type" is kept
// as it stands and "event" marks an event timeline; other members are ignored. A file that
// breaks a rule (clip names missing or repeated, a negative duration, an event outside its
// clip ...) is refused as a whole with a message naming the fault.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SkeletonEvent {
    std::string name;
    float time = 0.0f;  // seconds from the clip's start
    int64_t timeUs = 0;
};

struct SkeletonTimeline {
    std::string type;  // "event" for an event timeline
    std::vector<SkeletonEvent> events;
    bool IsEventTimeline() const { return type == kEventType; }
    static constexpr std::string_view kEventType = "event";
};

class SkeletonClip {
public:
    SkeletonClip(std::string name, float duration, std::vector<SkeletonTimeline> timelines);

    const std::string& Name() const { return name; }
    float Duration() const { return duration; }
    int64_t DurationUs() const { return durationUs; }
    const std::vector<SkeletonTimeline>& Timelines() const { return timelines; }
    // The events of every event timeline, by time (equal times in timeline order).
    const std::vector<SkeletonEvent>& EventsByTime() const { return eventsByTime; }
    // Whether an event timeline of the clip holds an event named `eventName`.
    bool HasEvent(std::string_view eventName) const;

private:
    std::string name;
    float duration;
    int64_t durationUs;
    std::vector<SkeletonTimeline> timelines;
    std::vector<SkeletonEvent> eventsByTime;
};

class SkeletonData {
public:
    SkeletonData(std::string name, std::vector<SkeletonClip> clips);

    const std::string& Name() const { return name; }
    const std::vector<SkeletonClip>& Clips() const { return clips; }
    // Null when the figure has no clip of that name.
    const SkeletonClip* FindClip(std::string_view clipName) const;
    // False also when the clip does not exist.
    bool ClipHasEvent(std::string_view clipName, std::string_view eventName) const;

    // Reads a clip file; null with `error` set when it breaks a rule. `name` names the figure
    // (its address) in messages.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view json, std::string name, std::string* error);

    // The stand-in figure for art that is missing: "idle" 1 s, "walk" 0.8 s, "run" 0.6 s,
    // "attack" 0.8 s with its "hit" event at 0.3 s, and "hit" 0.4 s.
    static std::shared_ptr<const SkeletonData> Placeholder(std::string name);
    // A stand-in figure's data: its pictures are the stand-in of its name (see SkeletonFigure).
    bool IsPlaceholder() const { return placeholder; }

private:
    bool placeholder = false;
    std::string name;
    std::vector<SkeletonClip> clips;
};

}  // namespace engine
