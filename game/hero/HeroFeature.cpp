#include "game/hero/HeroFeature.h"

#include "engine/scene/GameObject.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroFigureContainer.h"
#include "game/hero/HeroRootRedDotNode.h"
#include "game/ui/UIFeatureHooks.h"

namespace game {

void RegisterHeroFeature() {
    HeroRootRedDotNode::Register();
    auto& hooks = UIFeatureHooks::Instance().hero;
    hooks.setEquipEnhance = [](int32_t tab, int64_t equipUid) {
        auto& logic = EquipLogic::Instance();
        logic.enhanceInitTab = tab;
        logic.enhanceEquipUid = equipUid;
    };
    hooks.showHeroFigure = [](engine::GameObject& figure, int32_t heroId) {
        auto* container = figure.GetComponent<HeroFigureContainer>();
        if (!container) container = &figure.AddComponent<HeroFigureContainer>();
        container->ShowHero(heroId);
    };
}

}  // namespace game
