#pragma once
// What the campaign asks of subsystems that are built beside it (payment, the energy dialog,
// items, the battle flow, the explore modes). The composition root fills every slot with its
// owner; one left empty after start-up is an error that the start-up audit names. An empty
// slot answers as that feature does before anything is loaded (no month card, nothing used),
// and its action logs and does nothing. Main thread only; cleared with the process.

#include <cstdint>
#include <functional>
#include <string>

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "game/ui/IUIView.h"
#include "game/core/SeamSlots.h"
#include "game/core/Singleton.h"

namespace engine {
class Transform;
}

namespace game {

class CampaignPort : public Singleton<CampaignPort> {
public:
    // PayLogic.IsMonthCardOpen: the device time is before the month card's expiry.
    std::function<bool()> isMonthCardOpen;
    // Opens the energy dialog UIAddEnergy; its OK runs `okFunc` (may be empty) after the gain.
    std::function<void(std::function<void()> okFunc)> showAddEnergy;
    // ItemLogic.UseItem(itemId, num): request 602; completes when the reply has arrived.
    std::function<engine::Task<void>(int32_t itemId, int32_t num)> useItem;
    // Tutorial steps whose action belongs to the battle, the battle setup or the assist list
    // (the guided battle's start, bead falls, the forced path, battle speech, the tutorial
    // team): the step's type, opData and params. The battle calls GuideLogic.NextStep when a
    // step that stops the runner has played.
    std::function<void(int32_t type, const std::string& opData, const std::vector<int32_t>& param)> guideStep;
    // The highlight rectangle a step asks of the battle setup, the hero list, the assist
    // list or the home base (by the step's type and first param).
    std::function<UIRect(int32_t type, int32_t param0)> guideStepRect;
    // CommissionLogic.OnEndCommissionPlot(commissionId): a commission's story has ended.
    std::function<void(int32_t commissionId)> endCommissionPlot;

    // What the tutorial conditions read of the explore modes. QuestDataManager.GetQuestState:
    // the quest's state when listed, 2 when completed, else -1.
    std::function<int32_t(int32_t questId)> questState;
    // TrainDataManager.FormLessonId and trialStageId; MissionDataManager.started.
    std::function<int32_t()> formLessonId;
    std::function<int32_t()> trialStageId;
    std::function<bool()> missionStarted;
    // The battle window has loaded a guided battle (type 4); quits it (GameplayLogic.QuitGameplay).
    std::function<bool()> inGuideBattle;
    std::function<void()> quitGameplay;
    // The overlay's holes for bead cells (column, row) and the battlefield, as highlight
    // rectangles (the screen point of each centre, the size in the interface units of
    // `maskRoot`).
    std::function<std::vector<UIRect>(const std::vector<std::pair<int32_t, int32_t>>& cells,
                                      const engine::Transform& maskRoot)>
        beadHoles;
    // GameplayLogic.ResetPlaySpeed: the first story of a new account is followed by its first
    // battle at play speed 2, whatever speed was stored.
    std::function<void()> resetPlaySpeed;

    // Every slot by name, for the start-up audit.
    SeamSlots Slots() const {
        static_assert(sizeof(CampaignPort) == 14 * sizeof(std::function<void()>),
                      "every member is a slot: list a new one below");
        SeamSlots slots("CampaignPort");
        slots.Add("isMonthCardOpen", isMonthCardOpen)
            .Add("showAddEnergy", showAddEnergy)
            .Add("useItem", useItem)
            .Add("guideStep", guideStep)
            .Add("guideStepRect", guideStepRect)
            .Add("endCommissionPlot", endCommissionPlot)
            .Add("questState", questState)
            .Add("formLessonId", formLessonId)
            .Add("trialStageId", trialStageId)
            .Add("missionStarted", missionStarted)
            .Add("inGuideBattle", inGuideBattle)
            .Add("quitGameplay", quitGameplay)
            .Add("beadHoles", beadHoles)
            .Add("resetPlaySpeed", resetPlaySpeed);
        return slots;
    }
};

}  // namespace game
