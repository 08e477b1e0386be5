#pragma once
// The five base attributes of a hero at a given rank level (no equipment, no skills), with
// the rank text, as the rank-up windows show them side by side.

#include <cstdint>
#include <string>

#include "engine/ui/Label.h"
#include "game/hero/Hero.h"

namespace game {

class RankInfoPanel {
public:
    struct Values {
        std::string rank;
        int32_t attack = 0, defense = 0, hp = 0, recovery = 0, speed = 0;
    };
    static Values Compute(const Hero& hero, int32_t rankLv);
    // "攻击: ", "防御: ", "生命: ", "回复: ", "速度: " lines under the rank text.
    static std::string Text(const Values& values);
    static void ShowHeroRank(engine::Label* label, const Hero& hero, int32_t rankLv);
};

}  // namespace game
