/*
 * Turns the JSON text of a clip file into figure data that can be searched by clip and event name,
 * or builds a fixed set of clips without a file. Parse hands each list entry to ReadClip, and the
 * first fault ends the work with a message and null, so no half-read figure is returned. The
 * SkeletonClip constructor converts times to microseconds and builds a time-ordered event list
 * beside the timelines. Placeholder uses that constructor directly and skips ReadClip's checks.
 */
#include "engine/anim/SkeletonData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/AnimTime.h"
#include "engine/text/Json.h"

namespace engine {

namespace {

// No figure's clip lasts an hour; anything longer is a broken file.
constexpr double kMaxClipSeconds = 3600.0;

// Both limits are valid values, and out is left alone on failure.
bool ReadSeconds(const Json& value, double min, double max, double* out) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    if (!std::isfinite(v) || v < min || v > max) return false;
    *out = v;
    return true;
}

bool ReadName(const Json& object, std::string* out) {
    auto it = object.find("name");
    if (it == object.end() || !it->is_string()) return false;
    *out = it->get<std::string>();
    // An empty name counts as missing, although out has been written by then.
    return !out->empty();
}

// Reads one clip; an empty result is fine, a message is a fault.
std::string ReadClip(const Json& json, std::vector<SkeletonClip>& clips) {
    if (!json.is_object()) return "is not an object";
    std::string name;
    if (!ReadName(json, &name)) return "has no name";
    double duration = 0;
    auto durationIt = json.find("duration");
    // Read before the timelines, because the duration is the upper limit for the event times
    // below.
    if (durationIt == json.end() || !ReadSeconds(*durationIt, 0.0, kMaxClipSeconds, &duration)) {
        return fmt::format("\"{}\": duration must be 0 to {} seconds", name, kMaxClipSeconds);
    }
    std::vector<SkeletonTimeline> timelines;
    auto timelinesIt = json.find("timelines");
    if (timelinesIt != json.end()) {
        if (!timelinesIt->is_array()) return fmt::format("\"{}\": timelines must be a list", name);
        for (const auto& item : *timelinesIt) {
            if (!item.is_object()) return fmt::format("\"{}\": a timeline is not an object", name);
            auto typeIt = item.find("type");
            if (typeIt == item.end() || !typeIt->is_string())
                return fmt::format("\"{}\": a timeline has no type", name);
            SkeletonTimeline timeline;
            timeline.type = typeIt->get<std::string>();
            // A timeline of another type keeps its type and an empty event list; its other keys
            // are not looked at and raise no fault.
            if (timeline.IsEventTimeline()) {
                auto eventsIt = item.find("events");
                if (eventsIt == item.end() || !eventsIt->is_array()) {
                    return fmt::format("\"{}\": an event timeline has no list of events", name);
                }
                for (const auto& e : *eventsIt) {
                    SkeletonEvent event;
                    double time = 0;
                    if (!e.is_object() || !ReadName(e, &event.name))
                        return fmt::format("\"{}\": an event has no name", name);
                    auto timeIt = e.find("time");
                    if (timeIt == e.end() || !ReadSeconds(*timeIt, 0.0, duration, &time)) {
                        return fmt::format("\"{}\": event \"{}\" must lie within the clip", name, event.name);
                    }
                    event.time = static_cast<float>(time);  // microseconds follow in the clip
                    timeline.events.push_back(std::move(event));
                }
            }
            timelines.push_back(std::move(timeline));
        }
    }
    // Reached only once the whole entry has passed, so a fault leaves the list as it was and
    // success means clips.back() is this clip.
    clips.emplace_back(std::move(name), static_cast<float>(duration), std::move(timelines));
    return {};
}

}  // namespace

// Members are initialised in the order the class declares them, so duration must stand before
// durationUs there. NaN, infinite, zero and negative lengths become 0, which also puts the events
// at 0.
SkeletonClip::SkeletonClip(std::string clipName, float seconds, std::vector<SkeletonTimeline> clipTimelines)
    : name(std::move(clipName)),
      duration(std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f),
      durationUs(SecondsToUs(duration)),
      timelines(std::move(clipTimelines)) {
    for (auto& timeline : timelines) {
        if (!timeline.IsEventTimeline()) continue;
        for (auto& event : timeline.events) {
            // Matters for clips built without ReadClip: an event at 2 s in a 1 s clip moves to 1
            // s. The time is set before the copy below, so both lists carry it.
            event.timeUs = std::clamp<int64_t>(SecondsToUs(event.time), 0, durationUs);
            eventsByTime.push_back(event);
        }
    }
    // Stable, so events at the same time keep the order of the timelines and of the lists inside
    // them.
    std::stable_sort(eventsByTime.begin(), eventsByTime.end(),
                     [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.timeUs < b.timeUs; });
}

bool SkeletonClip::HasEvent(std::string_view eventName) const {
    for (const auto& timeline : timelines) {
        if (!timeline.IsEventTimeline()) continue;
        for (const auto& event : timeline.events) {
            if (event.name == eventName) return true;
        }
    }
    return false;
}

SkeletonData::SkeletonData(std::string figureName, std::vector<SkeletonClip> figureClips)
    : name(std::move(figureName)), clips(std::move(figureClips)) {}

// Needs an exact match. The pointer leads into this object's own list, so the caller must keep the
// data alive while using it.
const SkeletonClip* SkeletonData::FindClip(std::string_view clipName) const {
    for (const auto& clip : clips) {
        if (clip.Name() == clipName) return &clip;
    }
    return nullptr;
}

bool SkeletonData::ClipHasEvent(std::string_view clipName, std::string_view eventName) const {
    const SkeletonClip* clip = FindClip(clipName);
    return clip && clip->HasEvent(eventName);
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, std::string figureName,
                                                        std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const SkeletonData> {
        if (error) *error = fmt::format("clip file {}: {}", figureName, why);
        return nullptr;
    };
    // The last argument turns exceptions off; bad text comes back as a discarded value instead.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) return fail("not valid JSON");
    if (!json.is_object()) return fail("not a JSON object");
    auto clipsIt = json.find("clips");
    if (clipsIt == json.end() || !clipsIt->is_array()) return fail("no list of clips");
    std::vector<SkeletonClip> clips;
    std::set<std::string, std::less<>> names;
    size_t index = 0;
    for (const auto& item : *clipsIt) {
        // Counted from 1 for the message: a nameless second clip in hero gives "clip file hero:
        // clip 2 has no name".
        ++index;
        std::string why = ReadClip(item, clips);
        if (!why.empty()) return fail(fmt::format("clip {} {}", index, why));
        // FindClip stops at the first match, so it could not reach a second clip of the same name.
        if (!names.insert(clips.back().Name()).second)
            return fail(fmt::format("clip \"{}\" appears twice", clips.back().Name()));
    }
    if (error) error->clear();
    // fail reads figureName by reference, so it may be moved from only here, after the last
    // possible failure. An empty list of clips also gets this far and gives a figure without
    // clips.
    return std::make_shared<const SkeletonData>(std::move(figureName), std::move(clips));
}

std::shared_ptr<const SkeletonData> SkeletonData::Placeholder(std::string figureName) {
    auto pose = [] { return SkeletonTimeline{"bone", {}}; };
    std::vector<SkeletonClip> clips;
    clips.emplace_back("idle", 1.0f, std::vector<SkeletonTimeline>{pose()});
    clips.emplace_back("walk", 0.8f, std::vector<SkeletonTimeline>{pose()});
    clips.emplace_back("run", 0.6f, std::vector<SkeletonTimeline>{pose()});
    // The event needs only its 0.3 s here; the SkeletonClip constructor works out timeUs.
    clips.emplace_back(
        "attack", 0.8f,
        std::vector<SkeletonTimeline>{pose(), SkeletonTimeline{"event", {SkeletonEvent{"hit", 0.3f, 0}}}});
    clips.emplace_back("hit", 0.4f, std::vector<SkeletonTimeline>{pose()});
    // Created non-const so that the flag can still be set; the return type makes it read-only for
    // callers.
    auto data = std::make_shared<SkeletonData>(std::move(figureName), std::move(clips));
    data->placeholder = true;
    return data;
}

}  // namespace engine
