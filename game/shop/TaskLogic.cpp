/*
 * Fills in a condition's description according to its type. One group inserts the target value
 * alone, another adds the first parameter, and the plot stage type inserts a chapter and section
 * built by StageText from the stage table. Types outside these groups get their text back
 * unchanged.
 */
#include "game/shop/TaskLogic.h"

#include <vector>

#include "engine/text/Format.h"
#include "game/config/ConstTaskCond.h"
#include "game/config/PropStage.h"

namespace game {

// Relies on stage ids being consecutive within a chapter. If stage 12 is in chapter 2 and is not
// its last, and stage 13 has number 3, the result is "第2章第3节"; for the chapter's last stage it is
// just "第2章".
std::string TaskLogic::StageText(int32_t stageId) {
    const PropStage* stage = PropStage::Get(stageId);
    if (!stage) return {};
    std::string text = "第" + std::to_string(stage->chapter) + "章";
    // A stage that is not its chapter's last has a next stage, in its chapter.
    if (!stage->IsLastOfChapter())
        if (const PropStage* next = PropStage::Get(stageId + 1)) text += "第" + std::to_string(next->number) + "节";
    return text;
}

std::string TaskLogic::GetCondString(const std::string& text, int32_t cond, int32_t value,
                                     std::span<const int32_t> paramList, std::span<const int32_t>) const {
    using C = ConstTaskCond;
    switch (cond) {
        case C::TASK_COND_MAX_COMBO:
        case C::TASK_COND_BEAD_NUM:
        case C::TASK_COND_LOONG_SKILL:
        case C::TASK_COND_PHOENIX_SKILL:
        case C::TASK_COND_LOONG_PHOENIX_SKILL:
        case C::TASK_COND_ORLISK_SKILL:
        case C::TASK_COND_KILL_NUM:
        case C::TASK_COND_PASS_DUNGEON:
        case C::TASK_COND_COMPLETE_COMMISSION:
        case C::TASK_COND_ELIMINATE_BEAD_TIMES:
        case C::TASK_COND_COST_ENERGY:
        case C::TASK_COND_COST_CURRENCY_GOLD:
        case C::TASK_COND_WONDERLAND_SHOP_TIMES:
        case C::TASK_COND_TRIAL_TOWER_SWEEP_TIMES:
        case C::TASK_COND_MISSION_TIMES:
        case C::TASK_COND_FALL_ELIMINATE_TIMES:
        case C::TASK_COND_DRAW_TIMES:
        case C::TASK_COND_PLAYER_LEVEL: return engine::Format(text, value);
        case C::TASK_COND_LOONG_SKILL_MUL:
        case C::TASK_COND_PHOENIX_SKILL_MUL:
        case C::TASK_COND_LOONG_PHOENIX_SKILL_MUL:
        case C::TASK_COND_N_COMBO_TIMES: {
            // The order fixes the placeholders: with value 3 and paramList {10}, {0} becomes 3 and
            // {1} becomes 10. Further parameters are ignored.
            std::vector<std::string> args{std::to_string(value)};
            if (!paramList.empty()) args.push_back(std::to_string(paramList[0]));
            return engine::CompositeFormat(text, args);
        }
        case C::TASK_COND_PLOT_STAGE: {
            std::string stage = StageText(value);
            // Returned before formatting, since an empty argument would erase the placeholder.
            if (stage.empty()) return text;
            return engine::Format(text, stage);
        }
        default: return text;
    }
}

}  // namespace game
