#pragma once
// One sub-stat line of the enhancement window's side panel, with the growth display after a
// star-up, level-up or limit break and the preview of a sub-stat the pending action adds; and
// the placement of a cell of the identify tab's sub-stat carousel.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"
#include "game/hero/Equip.h"
#include "game/hero/HeroWidgets.h"
#include "game/ui/CommonScrollView.h"
#include "game/ui/CompositeStateHolder.h"

namespace game {

class EquipStatBrief : public BoundCell<engine::Component> {
public:
    static constexpr int64_t GROWTH_SHOW_MS = 1000;
    static constexpr float NEW_STAT_FADE_SECONDS = 1;

    // 0 short name in textName, 1 long name in textName4.
    CompositeStateHolder* nameState = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textName4 = nullptr;
    engine::Label* textValue = nullptr;
    bool hasStat = false;
    int32_t oldValue = 0;
    // Once a growth display put up a status text it stays set.
    bool unchangTag = false;
    std::shared_ptr<Equip> lastEquip;
    int32_t lastTab = -1;
    // The line's opacity, as shown.
    float alpha = 1;

    void Bind(ViewBinder& b) override;
    void UpdateEquipStat(std::shared_ptr<Equip> equip, int32_t index, int32_t tab);
    void PreviewNewStat();
    engine::Task<void> PlayUpEffect(std::shared_ptr<Equip> equip, int32_t index);

private:
    void Shown(bool shown);
    void SetName(const std::string& name);
    void SetOpacity(float value);
};

// A cell of the identify tab's sub-stat carousel: the middle cell is selected at full size,
// the others shrink towards the sides.
class EquipStatCell : public BoundCell<CommonCell<EquipStat>> {
public:
    // 1 at the centre
    CompositeStateHolder* selectState = nullptr;
    // 0 unidentified, 1 identified
    CompositeStateHolder* identState = nullptr;
    engine::Label* textStatName = nullptr;
    engine::Label* textStatValue = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const EquipStat& stat) override;
    void UpdatePosition(float position) override;
    using CommonCell<EquipStat>::UpdatePosition;

    struct Placement {
        float x = 0;
        float scale = 1;
        bool selected = false;
    };
    // The carousel placement at `position` (0 to 1 across the view, 0.5 the centre) for cells
    // of size `cellSize`, in single precision.
    static Placement PlacementAt(float position, float cellSize);
};

class EquipStatScrollView : public CommonScrollView<EquipStat> {};

}  // namespace game
