#pragma once
// What the tutorial's conditions read of the explore modes, which are built on the campaign:
// quest states, the form lesson and trial progress, and the mission. The composition root
// registers the implementation at start-up; until then Get() answers with
// NullGuideExplorePort, as an account that has played none of them. Main thread only.

#include <cstdint>

#include "game/core/Service.h"

namespace game {

class NullGuideExplorePort;

class GuideExplorePort : public Service<GuideExplorePort> {
public:
    using Null = NullGuideExplorePort;
    virtual ~GuideExplorePort() = default;

    // The quest's state when listed, 2 when completed, else -1.
    virtual int32_t QuestState(int32_t questId) = 0;
    virtual int32_t FormLessonId() = 0;
    virtual int32_t TrialStageId() = 0;
    virtual bool MissionStarted() = 0;
};

// No explore modes: no quest, no lesson or floor, no mission.
class NullGuideExplorePort : public GuideExplorePort {
public:
    int32_t QuestState(int32_t) override { return -1; }
    int32_t FormLessonId() override { return 0; }
    int32_t TrialStageId() override { return 0; }
    bool MissionStarted() override { return false; }
};

}  // namespace game
