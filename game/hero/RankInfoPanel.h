#pragma once
// The five base attributes of a hero at a given rank level (no equipment, no skills), with
// the rank text, as the rank-up windows show them side by side.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Label.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroWidgets.h"

namespace game {

class RankInfoPanel : public BoundCell<engine::Component> {
public:
    struct Values {
        std::string rank;
        int32_t attack = 0, defense = 0, hp = 0, recovery = 0, speed = 0;
    };

    engine::Label* textRank = nullptr;
    engine::Label* textHp = nullptr;
    engine::Label* textAttack = nullptr;
    engine::Label* textDefense = nullptr;
    engine::Label* textRecovery = nullptr;
    engine::Label* textSpeed = nullptr;

    static Values Compute(const Hero& hero, int32_t rankLv);
    void Bind(ViewBinder& b) override;
    // "攻击: ", "防御: ", "生命: ", "回复: ", "速度: " each followed by its value.
    void ShowHeroRank(const Hero& hero, int32_t rankLv);
};

}  // namespace game
