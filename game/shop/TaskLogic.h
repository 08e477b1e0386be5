#pragma once
// The condition text of battle-pass tasks, achievement levels and commissions: the condition's
// description with its target (and first parameter) filled in, by condition type.

#include <cstdint>
#include <span>
#include <string>

#include "game/core/Singleton.h"

namespace game {

class TaskLogic : public BaseLogic<TaskLogic> {
public:
    // `dyDatas` is accepted and not read. A type that takes a parameter but gets none leaves
    // {1} as it stands; type 29 for a stage without a row leaves {0} as it stands.
    std::string GetCondString(const std::string& text, int32_t cond, int32_t value, std::span<const int32_t> paramList,
                              std::span<const int32_t> dyDatas = {}) const;
    // "第<chapter>章", followed by "第<number>节" of the next stage when that one is in the same
    // chapter; empty when the stage has no row.
    static std::string StageText(int32_t stageId);
};

}  // namespace game
