#pragma once
// The looks of the selected building: each appearance row of a level above 0, locked until
// the building reaches that level; "use" selects it with command 1805.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/UIBase.h"

namespace game {

struct BuildingAppearanceInfo {
    int32_t pos = 0;  // not filled
    int32_t appearance = 0;
    bool unlocked = false;
    bool selected = false;
};

class BuildingAppearanceCell : public engine::Component {
public:
    static constexpr int32_t STATE_UNLOCKED = 0;
    static constexpr int32_t STATE_IN_USE = 1;
    static constexpr int32_t STATE_LOCKED = 2;

    int32_t state = STATE_UNLOCKED;
    std::string picture;  // the preview's address, in `icon` or `iconLock` by the state
    engine::Ref<engine::Button> buttonUse;
    BuildingAppearanceInfo data;

    void Show(const BuildingAppearanceInfo& info);
};

class UIBuildingAppearanceCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::GameObject* gridView = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIBuildingAppearance : public UIBase<UIBuildingAppearanceCtrl> {
public:
    explicit UIBuildingAppearance(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase("UIBuildingAppearance", std::move(param)) {}

    std::vector<BuildingAppearanceInfo> entries;
    // More than three entries scroll sideways with one cell on the start axis; otherwise the
    // list is vertical with one cell per entry on it.
    bool horizontal = false;
    int32_t maxCellCount = 1;

    // The entries of the selected building.
    static std::vector<BuildingAppearanceInfo> Entries();
    void UpdateBuilding();
    std::vector<BuildingAppearanceCell*> Cells() const;

protected:
    void OnLoadSuccess() override;
    void OnClose() override;
};

}  // namespace game
