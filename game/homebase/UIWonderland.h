#pragma once
// The screen over the home-base scene: the base's production per hour of player experience,
// hero experience and gold; the receive-all button while a building is ready; and the
// operation panel of the focused building (level up, appearance, and by the building's
// function craft or shop, and when its next collect comes), which follows the building on
// screen while the map moves.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/RedDot.h"
#include "game/ui/UIBase.h"

namespace game {

class BuildingIcon;

class UIWonderlandCtrl : public UICtrlBase {
public:
    engine::Label* textAddPlayerExp = nullptr;
    engine::Label* textAddHeroExp = nullptr;
    engine::Label* textAddGold = nullptr;
    engine::Button* buttonReceiveAll = nullptr;
    engine::GameObject* buildingOp = nullptr;
    engine::Button* buttonLevelUp = nullptr;
    engine::Button* buttonAppearance = nullptr;
    engine::Button* buttonCraft = nullptr;
    engine::Button* buttonShop = nullptr;
    RedDot* redDotLevelUp = nullptr;
    // The panel's heading: which building it acts on.
    engine::Label* textBuildingName = nullptr;
    engine::Label* textBuildingLevel = nullptr;
    // When the building's collect comes: the time left, or that it has come.
    engine::Label* textBuildingCollect = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIWonderland : public UIBase<UIWonderlandCtrl> {
public:
    static constexpr int32_t CRAFT_ENERGY = 40;
    // Craft is offered only while the player holds at most this many stone tickets.
    static constexpr int32_t CRAFT_MAX_TICKETS = 4;

    explicit UIWonderland(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIWonderland", std::move(param)) {}

    // The icon whose operation panel is shown.
    engine::Ref<BuildingIcon> buildingIcon;

    // Per-hour sums of the built buildings' main rewards (32-bit, truncating).
    struct Production {
        int32_t playerExp = 0;
        int32_t heroExp = 0;
        int32_t gold = 0;
    };
    static Production ProductionPerHour();

    void UpdateBuildingReward();
    void OnBuildingLevelChanged() { UpdateBuildingReward(); }
    void OnBuildingRewardReceived();
    void OnReceiveAllClick();
    // The tutorial's part "ReceiveAll": the collect button.
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override { return GetMaskRect(partName); }
    void ShowBuildingOp(BuildingIcon& icon);
    void UpdateBuildingOpPos();
    // The panel's line of when the building's collect comes (the ready test of the building
    // icons, one hour after the last collection); hidden for a building that makes nothing.
    // The map control calls it every frame with the panel's position.
    void UpdateBuildingCollect();
    void HideBuildingOp();
    void OnLevelUpClick();
    void OnAppearanceClick();
    void OnShopClick();
    void OnCraftClick();
    engine::Task<void> StartCraft();
    // What the craft makes: the stone ticket whose count the offer is limited by.
    static std::string CraftProductName();

protected:
    void OnLoadSuccess() override;

private:
    bool craftInFlight = false;
};

}  // namespace game
