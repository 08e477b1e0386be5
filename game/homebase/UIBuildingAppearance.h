#pragma once
// The looks of the selected building: each appearance row of a level above 0, locked until
// the building reaches that level; "use" selects it with command 1805.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"
#include "game/ui/UIBase.h"

namespace game {

struct BuildingAppearanceInfo {
    int32_t pos = 0;  // not filled
    int32_t appearance = 0;
    bool unlocked = false;
    bool selected = false;
};

class BuildingAppearanceCell : public GridViewCell<BuildingAppearanceInfo> {
public:
    static constexpr int32_t STATE_UNLOCKED = 0;
    static constexpr int32_t STATE_IN_USE = 1;
    static constexpr int32_t STATE_LOCKED = 2;

    engine::Ref<CompositeStateHolder> state;
    engine::Ref<engine::Image> icon;      // the preview of an unlocked look
    engine::Ref<engine::Image> iconLock;  // the preview of a locked one
    engine::Ref<engine::Button> buttonUse;
    BuildingAppearanceInfo data;
    // The state shown and the preview's address (in `icon` or `iconLock` by the state).
    int32_t shownState = STATE_UNLOCKED;
    std::string picture;

    void Initialize() override;
    void UpdateContent(const BuildingAppearanceInfo& info) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

class BuildingAppearanceGridView : public CellGridView<BuildingAppearanceInfo, BuildingAppearanceCell> {};

class UIBuildingAppearanceCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    BuildingAppearanceGridView* gridView = nullptr;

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
    // The cells shown, in list order.
    std::vector<BuildingAppearanceCell*> Cells() const;

    // Registers the list and its cell for the window's template (idempotent).
    static void RegisterComponents();

protected:
    void OnLoadSuccess() override;
    void OnClose() override;
};

}  // namespace game
