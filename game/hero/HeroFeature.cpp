/*
 * Adapts calls from the window layer to the hero code. RegisterHeroFeature hands over one
 * HeroWindows object, and calls made through that port end at the hero singletons or at a figure
 * component. The adapter keeps no state of its own; what the equipment screens work on is left in
 * EquipLogic's fields, so a later call overwrites what an earlier one left there.
 */
#include "game/hero/HeroFeature.h"

#include <cstdint>
#include <memory>

#include "engine/scene/GameObject.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroFigureContainer.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HeroRootRedDotNode.h"
#include "game/hero/HeroWidgets.h"
#include "game/hero/ItemLogic.h"
#include "game/player/CostInfo.h"
#include "game/ui/UIManager.h"
#include "game/ui/HeroWindowsPort.h"

namespace game {

namespace {

// The hero subsystem's figures and information windows for the windows below it.
class HeroWindows : public HeroWindowsPort {
public:
    void ShowHeroFigure(engine::GameObject& figure, int32_t heroId) override {
        // The container is reused when the object has one, so its placement type and slot stay as
        // set. One added here has no `offset`, so the figure goes straight under `figure`.
        auto* container = figure.GetComponent<HeroFigureContainer>();
        if (!container) container = &figure.AddComponent<HeroFigureContainer>();
        container->ShowHero(heroId);
    }
    void SetEquipEnhance(int32_t tab, int64_t equipUid) override {
        auto& logic = EquipLogic::Instance();
        logic.enhanceInitTab = tab;
        logic.enhanceEquipUid = equipUid;
    }
    engine::Task<void> ShowNewHero(int32_t heroId) override { return HeroLogic::Instance().ShowNewHero(heroId); }
    void ShowItemInfo(int32_t type, int32_t param) override { ItemLogic::Instance().ShowItemInfo(type, param); }
    void ShowInfoCost(int32_t costType, int32_t costParam) override {
        ItemLogic::Instance().ShowInfoCost(CostInfo::ValueOf(costType, costParam, 0));
    }
    void ShowInfoRewardPreview(int32_t type, int32_t param) override {
        ItemLogic::Instance().ShowInfoRewardPreview(type, param);
    }
    void ShowEquipInfo(int64_t equipUid) override {
        auto& logic = EquipLogic::Instance();
        // These fields outlive the window, so the hero and slot of an earlier use are cleared, and
        // all three are written before the window opens.
        logic.equipingHero = 0;
        logic.equipingSlot = 0;
        logic.equipUid = equipUid;
        UIManager::Instance().OpenUI("UIEquipInfo");
    }
};

}  // namespace

void RegisterHeroFeature() {
    HeroRootRedDotNode::Register();
    RegisterHeroComponents();
    HeroWindowsPort::Register(std::make_shared<HeroWindows>());
}

}  // namespace game
