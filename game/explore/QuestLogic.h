#pragma once
// The main quest's actions: the completion claim, the go-to that leads to the place of the
// target, and the toast that announces a reached target once the main screen is there.

#include <cstdint>
#include <string>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"

namespace game {

struct PropQuest;

class QuestLogic : public Singleton<QuestLogic> {
public:
    // Command 1002; the quests change through the push that follows. Sent once at a time.
    engine::Task<void> CompleteQuest(int32_t questId);
    // By the main quest's completion condition; nothing without a main quest.
    void QuestGoTo();
    void ShowHero();
    void ShowWonderland();
    // ShowHero, then, once the hero list is there, the hero of `heroId` selected and its
    // information window opened.
    engine::Task<void> ShowHeroInfo(int32_t heroId);
    // The row's target text with its condition's arguments.
    static std::string GetQuestTargetString(const PropQuest& quest);

    // Opens the toast now when the main screen is loaded, else keeps it for later.
    void ShowQuestComplete();
    // The main screen's view has loaded: a kept toast opens now, once.
    void CheckShowQuestComplete();

    bool questCompletePending = false;

private:
    void ShowMainState(int32_t state);

    bool completeInFlight = false;
};

}  // namespace game
