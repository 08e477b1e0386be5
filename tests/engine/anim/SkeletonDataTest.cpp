/*
 * Gives clip files as JSON text to SkeletonData::Parse and checks the clips, timelines and events
 * it returns, or the fault it reports next to a null result. The path passed with the text comes
 * back as the data's name and inside the fault message. Placeholder data, made from an address
 * without any text, is held to a fixed set of clips.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonData.h"

using namespace engine;
using testing::HasSubstr;

TEST(SkeletonDataTest, ReadsClipsTimelinesAndEventsFromAClipFile) {
    const char* file = R"({
      "clips": [
        { "name": "attack", "duration": 0.8, "timelines": [
            { "type": "bone", "events": [ { "name": "swing", "time": 0.1 } ] },
            { "type": "event", "events": [ { "name": "hit", "time": 0.5 }, { "name": "shout", "time": 0.0 } ] },
            { "type": "event", "events": [ { "name": "hit", "time": 0.3 } ] } ] },
        { "name": "idle", "duration": 1.5 }
      ],
      "comment": "other members are ignored"
    })";
    // Starts non-empty to show that a successful parse clears the fault text.
    std::string error = "stale";
    auto data = SkeletonData::Parse(file, "Assets/Spine/hero.json", &error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(data->Name(), "Assets/Spine/hero.json");
    ASSERT_EQ(data->Clips().size(), 2u);
    const SkeletonClip* attack = data->FindClip("attack");
    ASSERT_TRUE(attack);
    EXPECT_FLOAT_EQ(attack->Duration(), 0.8f);
    // Times are also given as whole microseconds, which compare exactly: 0.8 s is 800000.
    EXPECT_EQ(attack->DurationUs(), 800000);
    ASSERT_EQ(attack->Timelines().size(), 3u);
    EXPECT_EQ(attack->Timelines()[0].type, "bone");
    EXPECT_TRUE(attack->Timelines()[1].IsEventTimeline());
    // Events of every event timeline, by time.
    std::string order;
    for (const auto& e : attack->EventsByTime()) order += e.name + "@" + std::to_string(e.timeUs) + " ";
    // shout comes second in its timeline and the 0.3 s hit in a later one, so this order proves a
    // sort across timelines.
    EXPECT_EQ(order, "shout@0 hit@300000 hit@500000 ");
    // Only event timelines count: "swing" sits on a bone timeline.
    EXPECT_TRUE(data->ClipHasEvent("attack", "hit"));
    EXPECT_FALSE(data->ClipHasEvent("attack", "swing"));
    EXPECT_FALSE(data->ClipHasEvent("idle", "hit"));
    // An unknown clip answers false, as does a clip without timelines.
    EXPECT_FALSE(data->ClipHasEvent("dance", "hit"));
    EXPECT_TRUE(data->FindClip("idle")->Timelines().empty());
    // Clip names are case-sensitive.
    EXPECT_EQ(data->FindClip("Idle"), nullptr);
}

TEST(SkeletonDataTest, ABrokenClipFileIsRefusedWithItsFault) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // The faults run from the outside in: the JSON itself, the clip list, a clip's name and
    // duration, its timelines, their events. Messages count clips from 1. A duration that is
    // absent, negative, a string or 1e9 gets the same message, and the last event, at 1.5 s, lies
    // past its clip's 1 s.
    const Case cases[] = {
        {"{\"clips\": [", "not valid JSON"},
        {"[]", "not a JSON object"},
        {"{\"clip\": []}", "no list of clips"},
        {"{\"clips\": [ 3 ]}", "clip 1 is not an object"},
        {"{\"clips\": [ {\"duration\": 1} ]}", "clip 1 has no name"},
        {"{\"clips\": [ {\"name\": \"\", \"duration\": 1} ]}", "clip 1 has no name"},
        {"{\"clips\": [ {\"name\": \"a\"} ]}", "\"a\": duration must be"},
        {"{\"clips\": [ {\"name\": \"a\", \"duration\": -0.5} ]}", "\"a\": duration must be"},
        {"{\"clips\": [ {\"name\": \"a\", \"duration\": \"1\"} ]}", "\"a\": duration must be"},
        {"{\"clips\": [ {\"name\": \"a\", \"duration\": 1e9} ]}", "\"a\": duration must be"},
        {"{\"clips\": [ {\"name\": \"a\", \"duration\": 1}, {\"name\": \"a\", \"duration\": 2} ]}",
         "\"a\" appears twice"},
        {"{\"clips\": [ {\"name\": \"a\", \"duration\": 1, \"timelines\": {}} ]}", "timelines must be a list"},
        {"{\"clips\": [ {\"name\": \"a\", \"duration\": 1, \"timelines\": [ {} ]} ]}", "a timeline has no type"},
        {"{\"clips\": [ {\"name\": \"a\", \"duration\": 1, \"timelines\": [ {\"type\": \"event\"} ]} ]}",
         "no list of events"},
        {"{\"clips\": [ {\"name\": \"a\", \"duration\": 1, \"timelines\": [ {\"type\": \"event\", \"events\": [ "
         "{\"time\": 0.5} ]} ]} ]}",
         "an event has no name"},
        {"{\"clips\": [ {\"name\": \"a\", \"duration\": 1, \"timelines\": [ {\"type\": \"event\", \"events\": [ "
         "{\"name\": \"hit\", \"time\": 1.5} ]} ]} ]}",
         "event \"hit\" must lie within the clip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.text, "fig.json", &error), nullptr);
        EXPECT_THAT(error, HasSubstr("clip file fig.json: "));
        EXPECT_THAT(error, HasSubstr(c.fault));
    }
}

TEST(SkeletonDataTest, ThePlaceholderFigureHasTheStandardClips) {
    auto data = SkeletonData::Placeholder("Assets/Prefabs/Character/missing.prefab");
    std::string clips;
    for (const auto& clip : data->Clips()) clips += clip.Name() + "=" + std::to_string(clip.DurationUs()) + " ";
    // The string fixes the clips' order as well as their lengths in microseconds.
    EXPECT_EQ(clips, "idle=1000000 walk=800000 run=600000 attack=800000 hit=400000 ");
    ASSERT_EQ(data->FindClip("attack")->EventsByTime().size(), 1u);
    EXPECT_EQ(data->FindClip("attack")->EventsByTime()[0].timeUs, 300000);
    EXPECT_TRUE(data->ClipHasEvent("attack", "hit"));
    // hit names both a clip and an event; the event sits on the attack clip, not on the clip of
    // that name.
    EXPECT_FALSE(data->ClipHasEvent("hit", "hit"));
}
