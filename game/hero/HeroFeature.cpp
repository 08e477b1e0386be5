#include "game/hero/HeroFeature.h"

#include "engine/scene/GameObject.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroFigureContainer.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HeroRootRedDotNode.h"
#include "game/hero/HeroWidgets.h"
#include "game/hero/ItemLogic.h"
#include "game/player/CostInfo.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIFeaturePort.h"

namespace game {

void RegisterHeroFeature() {
    HeroRootRedDotNode::Register();
    RegisterHeroComponents();
    auto& hooks = UIFeaturePort::Instance().hero;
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
    hooks.showNewHero = [](int32_t heroId) { return HeroLogic::Instance().ShowNewHero(heroId); };
    hooks.showItemInfo = [](int32_t type, int32_t param) { ItemLogic::Instance().ShowItemInfo(type, param); };
    hooks.showInfoCost = [](int32_t costType, int32_t costParam) {
        ItemLogic::Instance().ShowInfoCost(CostInfo::ValueOf(costType, costParam, 0));
    };
    hooks.showInfoRewardPreview = [](int32_t type, int32_t param) {
        ItemLogic::Instance().ShowInfoRewardPreview(type, param);
    };
    hooks.showEquipInfo = [](int64_t equipUid) {
        auto& logic = EquipLogic::Instance();
        logic.equipingHero = 0;
        logic.equipingSlot = 0;
        logic.equipUid = equipUid;
        UIManager::Instance().OpenUI("UIEquipInfo");
    };
}

}  // namespace game
