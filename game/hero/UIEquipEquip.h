#pragma once
// The equip window: the free pieces that fit one slot of one hero (EquipLogic::equipingHero,
// equipingSlot), the worn piece beside the picked one, and the button that puts it on.

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipInfo.h"
#include "game/hero/EquipItemData.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"

namespace game {

class UIEquipEquipCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    EquipInfo* equipInfoSelected = nullptr;
    EquipInfo* equipInfoPlaceOld = nullptr;
    EquipInfo* equipInfoPlaceNew = nullptr;
    // 0 empty slot no pick, 1 empty slot a pick, 2 worn no pick, 3 worn and a pick.
    CompositeStateHolder* equipedState = nullptr;
    // 0 some sub-stat unidentified, 1 all identified, 2 no sub-stats.
    CompositeStateHolder* attrState = nullptr;
    engine::Button* buttonIdentify = nullptr;
    engine::Button* buttonRefine = nullptr;
    EquipGridView* equipList = nullptr;
    engine::Label* textWndTitle = nullptr;
    engine::Button* buttonEquip = nullptr;
    engine::Button* buttonEquip2 = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIEquipEquip : public UIBase<UIEquipEquipCtrl> {
public:
    explicit UIEquipEquip(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIEquipEquip", std::move(param)) {}

    std::vector<std::shared_ptr<EquipItemData>> equips;

    void UpdateList();
    void UpdatePanels();
    void OnCellClicked(int32_t index);
    void OnEquipClick();

    // 2 no sub-stats, 1 all identified, else 0.
    static int32_t AttrStateOf(const Equip& equip);

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
