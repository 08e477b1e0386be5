#pragma once
// The small hero card (element, quality, level, stars, card art) and the hero-list cell
// around it, the constellation star of one skill slot, and the element filter cell that lies
// on an arc of the filter strip.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/hero/AssistPlayer.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroItemData.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"

namespace game {

enum class HeroCardType : int32_t { Hero = 0, Team = 1 };

class HeroCard : public engine::Component {
public:
    engine::Ref<CompositeStateHolder> elementState, qualityState;
    engine::Ref<engine::Label> textLevel, textStar;
    engine::Ref<engine::Image> imageCard;

    void UpdateHero(const Hero& hero, HeroCardType type);
    void UpdateHero(const AssistHero& hero, HeroCardType type);

private:
    void Show(int32_t heroId, int32_t level, int32_t rankLv, HeroCardType type);
};

class HeroCell : public engine::Component {
public:
    // 2 in the battle team, 1 in some team, 0 in none.
    engine::Ref<CompositeStateHolder> battleState;
    engine::Ref<RedDot> redDot;
    engine::Ref<HeroCard> heroCard;
    int32_t heroId = 0;

    void UpdateContent(const HeroItemData& item);
    int32_t GetHeroId() const { return heroId; }
};

// One star of a hero's constellation (skill slot `index`); a click opens the hero window's
// skill popup on that slot.
class FortunaStar : public engine::Component {
public:
    engine::Ref<engine::GameObject> starObj;
    engine::Ref<CompositeStateHolder> elementState, activateState;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Button> buttonStar;
    int32_t index = 0;
    engine::Ref<RedDot> redDot;

    void UpdateSkill(const Hero& hero);
    void OnClick();
    // The icon address the last UpdateSkill asked for.
    std::string iconPath;
};

class ElementFilterCell : public engine::Component {
public:
    static constexpr float RADIUS = 320;
    static constexpr float ARC = 1.7f;

    // The resting place on the arc of a cell at `position` (0 to 1 along the strip).
    static engine::Vec3 RestingPlace(float position);
};

}  // namespace game
