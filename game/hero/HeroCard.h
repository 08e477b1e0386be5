#pragma once
// The small hero card (element, quality, level, stars, card art) and the hero-list cell and
// grid around it, the constellation star of one skill slot, and the element filter strip of
// the hero list, whose cells lie on an arc.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/hero/AssistPlayer.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroItemData.h"
#include "game/hero/HeroWidgets.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"
#include "game/ui/RedDot.h"

namespace game {

enum class HeroCardType : int32_t {
    Hero = 0,
    Team = 1
};

class HeroCard : public BoundCell<engine::Component> {
public:
    CompositeStateHolder* elementState = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::Label* textLevel = nullptr;
    engine::Label* textStar = nullptr;
    engine::Image* imageCard = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateHero(const Hero& hero, HeroCardType type);
    void UpdateHero(const AssistHero& hero, HeroCardType type);

private:
    void Show(int32_t heroId, int32_t level, int32_t rankLv, HeroCardType type);
};

class HeroCell : public BoundCell<GridViewCell<std::shared_ptr<HeroItemData>>> {
public:
    // 2 in the battle team, 1 in some team, 0 in none.
    CompositeStateHolder* battleState = nullptr;
    RedDot* redDot = nullptr;
    HeroCard* heroCard = nullptr;
    int32_t heroId = 0;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const std::shared_ptr<HeroItemData>& item) override;
    int32_t GetHeroId() const { return heroId; }
};

class HeroGridView : public CellGridView<std::shared_ptr<HeroItemData>, HeroCell> {};

// One star of a hero's constellation (skill slot `index`); a click opens the hero window's
// skill popup on that slot.
class FortunaStar : public BoundCell<engine::Component> {
public:
    engine::GameObject* starObj = nullptr;
    CompositeStateHolder* elementState = nullptr;
    CompositeStateHolder* activateState = nullptr;
    engine::Image* icon = nullptr;
    engine::Button* buttonStar = nullptr;
    int32_t index = 0;
    RedDot* redDot = nullptr;
    // The icon address the last UpdateSkill asked for.
    std::string iconPath;

    void Bind(ViewBinder& b) override;
    void UpdateSkill(const Hero& hero);
    void OnClick();

protected:
    void Awake() override;
};

// A cell of the hero list's element strip: its element (0 for all) as a state.
class ElementFilterCell : public ArcFilterCell {};

class ElementFilterScrollView : public CommonScrollView<int32_t> {};

}  // namespace game
