/*
 * Lists the free pieces for one slot, compares the picked one with the worn one and sends the
 * request to put it on. The hero, the slot and the pick all live in EquipLogic, so the opener must
 * set hero and slot first. Loading clears the pick and draws; a click on a cell stores the new
 * pick and redraws the panels from it. When the equipment changes, both list and panels are
 * rebuilt.
 */
#include "game/hero/UIEquipEquip.h"

#include "game/config/ConstAttr.h"
#include "game/config/ConstText.h"
#include "game/config/PropAttr.h"
#include "game/config/PropEquip.h"
#include "game/core/TextUtils.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/EquipSorter.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HeroViewUtils.h"
#include "game/ui/UIManager.h"

namespace game {

void UIEquipEquipCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(equipInfoSelected, "equipInfoSelected");
    b(equipInfoPlaceOld, "equipInfoPlaceOld");
    b(equipInfoPlaceNew, "equipInfoPlaceNew");
    b(equipedState, "equipedState");
    b(attrState, "attrState");
    b(buttonIdentify, "buttonIdentify");
    b(buttonRefine, "buttonRefine");
    b(equipList, "equipList");
    b(textWndTitle, "textWndTitle");
    b(buttonEquip, "buttonEquip");
    b(buttonEquip2, "buttonEquip2");
    // This label may be missing from the layout, so UpdatePanels tests it before use.
    b.Optional(textHeroGain, "textHeroGain");
}

// One inactive stat is enough for 0. The empty case is tested first, because the loop would
// otherwise fall through to 1 for a piece without stats.
int32_t UIEquipEquip::AttrStateOf(const Equip& equip) {
    if (equip.stats->empty()) return 2;
    for (const auto& stat : *equip.stats)
        if (!stat.active) return 0;
    return 1;
}

void UIEquipEquip::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    // The counts must cover the states set later: 0 to 3 in UpdatePanels, and 0 to 2 from
    // AttrStateOf for the next holder.
    heroview::EnsureStates(ctrl->equipedState, 4);
    heroview::EnsureStates(ctrl->attrState, 3);
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->buttonEquip->onClick.Add([this] { OnEquipClick(); });
    ctrl->buttonEquip2->onClick.Add([this] { OnEquipClick(); });
    ctrl->equipList->OnCellClicked([this](int32_t index) { OnCellClicked(index); });
    // Both buttons open the enhancement window on tab 3 with the picked piece. Tab and piece are
    // stored before OpenUI, as they are not passed to it, and this window stays open beneath.
    for (auto* button : {ctrl->buttonIdentify, ctrl->buttonRefine})
        button->onClick.Add([] {
            auto& logic = EquipLogic::Instance();
            logic.enhanceInitTab = 3;
            logic.enhanceEquipUid = logic.selectedEquipUid;
            UIManager::Instance().OpenUI("UIEquipEnhance");
        });
    ctrl->Subscribe(Events::OnEquipChanged, [this] {
        UpdateList();
        UpdatePanels();
    });
    // Cleared before the first draw; otherwise a pick left from an earlier opening would appear as
    // chosen.
    EquipLogic::Instance().selectedEquipUid = 0;
    UpdateList();
    UpdatePanels();
}

void UIEquipEquip::UpdateList() {
    equips.clear();
    const int32_t slot = EquipLogic::Instance().equipingSlot;
    for (const auto& [uid, piece] : EquipDataManager::Instance().Equips()) {
        const PropEquip* row = PropEquip::Get(piece->equipId);
        // Leaves out pieces without a row, pure material, other slots and anything worn, by this
        // hero or another.
        if (!row || row->material || row->slot != slot || piece->equippedHeroUid != 0) continue;
        auto entry = std::make_shared<EquipItemData>();
        entry->SetEquip(piece);
        equips.push_back(std::move(entry));
    }
    // Sorted before the list view gets it, because OnCellClicked uses the cell's index directly in
    // equips.
    EquipSorter::SortByType(equips, EquipSortType::SORT_BY_EQUIP);
    ctrl->equipList->UpdateContents(equips);
}

// Chooses one of four layouts from two questions: is a piece worn, and is one picked. A uid that
// the store does not find counts as none. States 0 and 1 use buttonEquip, 2 and 3 use
// buttonEquip2, and the button can be pressed only with a pick.
void UIEquipEquip::UpdatePanels() {
    const auto& logic = EquipLogic::Instance();
    const auto& store = EquipDataManager::Instance();
    const Hero* hero = HeroDataManager::Instance().FindHero(logic.equipingHero);
    std::shared_ptr<Equip> current;
    if (hero)
        if (auto it = hero->equips.find(logic.equipingSlot); it != hero->equips.end()) current = store.FindEquipShared(it->second);
    std::shared_ptr<Equip> pick = logic.selectedEquipUid != 0 ? store.FindEquipShared(logic.selectedEquipUid) : nullptr;
    if (current && !pick) {
        ctrl->equipInfoPlaceOld->UpdateContent(current);
        ctrl->equipedState->SetCurrentState(2);
        ctrl->buttonEquip2->SetInteractable(false);
    } else if (current && pick) {
        ctrl->equipInfoPlaceOld->UpdateContent(current);
        ctrl->equipInfoPlaceNew->UpdateContent(pick);
        ctrl->equipedState->SetCurrentState(3);
        ctrl->buttonEquip2->SetInteractable(true);
    } else if (!pick) {
        ctrl->equipedState->SetCurrentState(0);
        ctrl->buttonEquip->SetInteractable(false);
    } else {
        ctrl->equipInfoSelected->UpdateContent(pick);
        ctrl->equipedState->SetCurrentState(1);
        ctrl->buttonEquip->SetInteractable(true);
    }
    // Without a pick the state is left as it was.
    if (pick) ctrl->attrState->SetCurrentState(AttrStateOf(*pick));
    if (ctrl->textHeroGain) {
        // Without a hero or a pick the text is empty, and the label is hidden below.
        const std::string gain = hero && pick ? HeroGainText(*hero, logic.equipingSlot, pick->equipUid) : std::string();
        ctrl->textHeroGain->SetText(gain.empty() ? gain : TextUtils::GetText(ConstText::TEXT_EQUIP_HERO_ATTR_AFTER, {gain}));
        ctrl->textHeroGain->GetGameObject().SetActive(!gain.empty());
    }
}

// Works out the hero's attributes twice, as they are and with the pick in the slot of a copy, and
// lists the differences. If attack goes from 100 to 130 and the rest stay equal, only attack is
// named.
std::string UIEquipEquip::HeroGainText(const Hero& hero, int32_t slot, int64_t pickUid) {
    Hero wearing = hero;
    wearing.equips[slot] = pickUid;
    const ObjAttribute now = HeroLogic::Instance().GetHeroAttribute(hero);
    const ObjAttribute then = HeroLogic::Instance().GetHeroAttribute(wearing);
    std::string changes;
    for (int32_t attr : {ConstAttr::ATTR_ATTACK, ConstAttr::ATTR_DEFENSE, ConstAttr::ATTR_MAX_HP, ConstAttr::ATTR_SPEED,
                         ConstAttr::ATTR_RECOVERY}) {
        const int32_t before = now.GetAttrValue(attr), after = then.GetAttrValue(attr);
        if (before == after) continue;
        const PropAttr* row = PropAttr::Get(attr);
        // The separator goes before every entry but the first. An attribute without a row still
        // shows its numbers, with an empty name.
        changes += (changes.empty() ? "" : "、") + (row ? row->name : std::string()) + " " + std::to_string(before) + "→" +
                   std::to_string(after);
    }
    return changes;
}

void UIEquipEquip::OnCellClicked(int32_t index) {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= equips.size()) return;
    ctrl->equipList->UpdateSelection(index);
    EquipLogic::Instance().selectedEquipUid = equips[static_cast<size_t>(index)]->equip->equipUid;
    UpdatePanels();
}

void UIEquipEquip::OnEquipClick() {
    auto& logic = EquipLogic::Instance();
    // Nothing picked: the grey button sends nothing.
    if (logic.selectedEquipUid == 0) return;
    // The request is started without waiting for its result, and the window closes at once.
    logic.EquipEquip(logic.equipingHero, logic.equipingSlot, logic.selectedEquipUid).Forget();
    Close();
}

}  // namespace game
