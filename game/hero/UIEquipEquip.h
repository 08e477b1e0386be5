#pragma once
// The equip window: the free pieces that fit one slot of one hero (EquipLogic::equipingHero,
// equipingSlot), the worn piece beside the picked one, and the button that puts it on.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipInfo.h"
#include "game/hero/EquipItemData.h"
#include "game/hero/Hero.h"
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
    // What the hero's attributes become with the pick on, the hero's own shares included.
    engine::Label* textHeroGain = nullptr;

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
    // "攻击 170→321、…" for each attribute of `hero` that piece `pickUid` in `slot` changes,
    // every share counted (skills, element bonus); empty when none changes.
    static std::string HeroGainText(const Hero& hero, int32_t slot, int64_t pickUid);

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
