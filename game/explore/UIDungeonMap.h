#pragma once
// The dungeon map: one icon per dungeon kind, the later kinds behind their feature gates,
// opened by the explore hub's dungeon icon. A kind opens the stage window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/explore/FeatureGateView.h"
#include "game/explore/ExploreComponents.h"
#include "game/explore/UIIconMap.h"
#include "game/ui/ViewBinder.h"

namespace game {

// One kind icon; its fields are set by the window's layout.
class DungeonIcon : public ModeIcon {
public:
    // `func`: "Gold", "Exp", "Stone", "Equip", "Book" or "Good".
    // The kind of the key (0 for an unknown key).
    int32_t GetDungeonId() const;
    // "Stone" 1701, "Equip" 1702, "Book" 1703, "Good" 1704; gold and experience have no gate (0).
    int32_t GetFuncId() const;
    void InitializeDungeon();
    // Selects the kind (no stone) and opens the stage window.
    void OnClick();
};

inline void DecorateViewElement(DungeonIcon& icon) { DecorateModeIcon(icon); }

class UIDungeonMapCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonBack = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    DungeonIcon* iconGold = nullptr;
    DungeonIcon* iconExp = nullptr;
    DungeonIcon* iconStone = nullptr;
    DungeonIcon* iconEquip = nullptr;
    DungeonIcon* iconBook = nullptr;
    DungeonIcon* iconGood = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIDungeonMap : public UIIconMap<UIDungeonMapCtrl, DungeonIcon, &DungeonIcon::func> {
public:
    explicit UIDungeonMap(std::shared_ptr<UIOpenUIParamBase> param);

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
