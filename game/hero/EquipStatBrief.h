#pragma once
// One sub-stat line of the enhancement window's side panel, with the growth display after a
// star-up, level-up or limit break and the preview of a sub-stat the pending action adds; and
// the placement of a cell of the identify tab's sub-stat carousel.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "game/hero/Equip.h"
#include "game/ui/CompositeStateHolder.h"

namespace game {

class EquipStatBrief : public engine::Component {
public:
    static constexpr int64_t GROWTH_SHOW_MS = 1000;

    // 0 short name in textName, 1 long name in textName4.
    engine::Ref<CompositeStateHolder> nameState;
    engine::Ref<engine::Label> textName, textName4, textValue;
    bool hasStat = false;
    int32_t oldValue = 0;
    // Once a growth display put up a status text it stays set.
    bool unchangTag = false;
    std::shared_ptr<Equip> lastEquip;
    int32_t lastTab = -1;
    // The line's opacity (the view fades it).
    float alpha = 1;

    void UpdateEquipStat(std::shared_ptr<Equip> equip, int32_t index, int32_t tab);
    void PreviewNewStat();
    engine::Task<void> PlayUpEffect(std::shared_ptr<Equip> equip, int32_t index);

private:
    void Shown(bool shown);
    void SetName(const std::string& name);
};

class EquipStatCell : public engine::Component {
public:
    struct Placement {
        float x = 0;
        float scale = 1;
        bool selected = false;
    };
    // The carousel placement at `position` (0 to 1 across the view, 0.5 the centre) for cells
    // of size `cellSize`, in single precision.
    static Placement PlacementAt(float position, float cellSize);
};

}  // namespace game
