/*
 * Shows one piece, either an owned one or a sample built from its kind, and offers to take it off,
 * replace it or enhance it. EquipLogic carries the input: a non-zero equipUid names an owned
 * piece, otherwise equipId names the kind. Draw turns this into shown and picks the button layout,
 * and it runs again whenever the equipment changes. The buttons pass their target to other windows
 * through the same shared fields.
 */
#include "game/hero/UIEquipInfo.h"

#include "game/config/PropEquip.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/UIEquipEquip.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Tab numbers for enhanceInitTab; 0 is the tab that PlayUpLevelEffect requires.
constexpr int32_t TAB_LEVEL_UP = 0;
constexpr int32_t TAB_IDENTIFY = 3;

}  // namespace

void UIEquipInfoCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(equipInfo, "equipInfo");
    b(attrState, "attrState");
    b(buttonIdentify, "buttonIdentify");
    b(buttonRefine, "buttonRefine");
    b(equipState, "equipState");
    b(buttonUnequip, "buttonUnequip");
    b(buttonUnequip2, "buttonUnequip2");
    b(buttonReplace, "buttonReplace");
    b(buttonEnhance, "buttonEnhance");
    b(buttonEnhance2, "buttonEnhance2");
}

void UIEquipInfo::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    heroview::EnsureStates(ctrl->attrState, 3);
    heroview::EnsureStates(ctrl->equipState, 4);
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    for (auto* button : {ctrl->buttonIdentify, ctrl->buttonRefine}) button->onClick.Add([this] { OpenEnhance(TAB_IDENTIFY); });
    for (auto* button : {ctrl->buttonEnhance, ctrl->buttonEnhance2}) button->onClick.Add([this] { OpenEnhance(TAB_LEVEL_UP); });
    ctrl->buttonUnequip->onClick.Add([this] { OnUnequipClick(); });
    ctrl->buttonUnequip2->onClick.Add([this] { OnUnequipFromSlotClick(); });
    ctrl->buttonReplace->onClick.Add([this] { OnReplaceClick(); });
    ctrl->Subscribe(Events::OnEquipChanged, [this] { Draw(); });
    Draw();
}

void UIEquipInfo::Draw() {
    const auto& logic = EquipLogic::Instance();
    if (logic.equipUid != 0) {
        shown = EquipDataManager::Instance().FindEquipShared(logic.equipUid);
    } else {
        // No owned piece is named, so a temporary one stands in at level 1, with the quality of
        // its row as its stars.
        shown = std::make_shared<Equip>();
        shown->equipId = logic.equipId;
        shown->level = 1;
        const PropEquip* row = PropEquip::Get(logic.equipId);
        shown->star = row ? row->quality : 0;
    }
    // An owned piece that is no longer found leaves the last drawing in place, and OnUnequipClick
    // then does nothing.
    if (!shown) return;
    ctrl->equipInfo->UpdateContent(shown);
    ctrl->attrState->SetCurrentState(UIEquipEquip::AttrStateOf(*shown));
    // The order decides: a sample comes first, then an opening from a hero's slot, then worn or
    // free. A worn piece opened with equipingSlot 2 gets state 2, not 1.
    if (logic.equipUid == 0)
        ctrl->equipState->SetCurrentState(3);
    else if (logic.equipingSlot != 0)
        ctrl->equipState->SetCurrentState(2);
    else
        ctrl->equipState->SetCurrentState(shown->equippedHeroUid != 0 ? 1 : 0);
}

void UIEquipInfo::OnUnequipClick() {
    auto& logic = EquipLogic::Instance();
    const PropEquip* row = shown ? PropEquip::Get(shown->equipId) : nullptr;
    if (!row) return;
    // Uid 0 empties the slot. The slot comes from the piece's own row, as this button also serves
    // openings where equipingSlot is 0.
    logic.EquipEquip(logic.equipingHero, row->slot, 0).Forget();
}

void UIEquipInfo::OnUnequipFromSlotClick() {
    auto& logic = EquipLogic::Instance();
    // Here the slot is the one the window was opened from, and the window closes after sending.
    logic.EquipEquip(logic.equipingHero, logic.equipingSlot, 0).Forget();
    Close();
}

// The enhancement window opens over the screen this information came up on (a hero's
// equipment, the bag, a reward), so that its back button returns there.
void UIEquipInfo::OpenEnhance(int32_t tab) {
    // The fields are set before the window opens, since OpenUI is given only its name.
    auto& logic = EquipLogic::Instance();
    logic.enhanceInitTab = tab;
    logic.enhanceEquipUid = logic.equipUid;
    Close();
    UIManager::Instance().OpenUI("UIEquipEnhance");
}

// Hero and slot stay in EquipLogic, where the equip window reads them.
void UIEquipInfo::OnReplaceClick() {
    Close();
    UIManager::Instance().OpenUI("UIEquipEquip");
}

}  // namespace game
