#pragma once
// What the main screen and the campaign map ask of the quest line, which the explore modes
// keep: the main quest, its jump and its completion. The composition root registers the
// implementation with the quest data; until then Get() answers with NullQuestLinePort (no
// quest, and its actions do nothing). Main thread only.

#include <cstdint>
#include <optional>

#include "game/core/Service.h"

namespace game {

struct MainQuestInfo {
    int32_t questId = 0;
    int32_t state = 0;
};

class NullQuestLinePort;

class QuestLinePort : public Service<QuestLinePort> {
public:
    using Null = NullQuestLinePort;
    virtual ~QuestLinePort() = default;

    virtual std::optional<MainQuestInfo> MainQuest() = 0;
    // Goes where the main quest is played.
    virtual void QuestGoTo() = 0;
    // Claims a completed quest (not awaited).
    virtual void CompleteQuest(int32_t questId) = 0;
    // Shows the quest-complete window when a quest has just been completed.
    virtual void CheckShowQuestComplete() = 0;
};

// No quest line: no quest, and nothing to go to or claim.
class NullQuestLinePort : public QuestLinePort {
public:
    std::optional<MainQuestInfo> MainQuest() override { return std::nullopt; }
    void QuestGoTo() override {}
    void CompleteQuest(int32_t) override {}
    void CheckShowQuestComplete() override {}
};

}  // namespace game
