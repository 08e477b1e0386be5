/*
 * Runs the equipment workbench window: it draws one piece under four tabs and turns button clicks
 * into requests to EquipLogic. The piece is named by EquipLogic's enhanceEquipUid, and handlers
 * look it up again through Current() instead of keeping it. Selection and tab changes write the
 * shared uid or the tab state first and then call UpdateEquip, which redraws the header and side
 * panel and hands over to the active tab. Requests are sent without waiting; OnEquipChanged
 * rebuilds the list and starts the same redraw. Previews are painted over the side panel, so
 * UpdateSide has to run before them to wipe the previous one.
 */
#include "game/hero/UIEquipEnhance.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/Tweens.h"
#include "engine/core/Scheduler.h"
#include "game/config/ConstCost.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstText.h"
#include "game/config/PropAttr.h"
#include "game/config/PropElement.h"
#include "game/config/PropEquip.h"
#include "game/config/PropEquipLevel.h"
#include "game/config/PropEquipLevelUp.h"
#include "game/config/PropEquipStar.h"
#include "game/config/PropEquipStat.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/core/Paths.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipInfo.h"
#include "game/hero/EquipSorter.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/UIEquipSelect.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// Highest break count a piece can reach. The tests `breakTimes > 6` and `+ 1 < 8` further down
// express the same limit, so they have to change together with this value.
constexpr int32_t MAX_BREAKS = 7;
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

// OnLoadSuccess and the drawing methods dereference the bound fields they use without testing
// them, so a widget added to the header needs its line here before any of them may touch it.
void UIEquipEnhanceCtrl::Bind(ViewBinder& b) {
    b(equipList, "equipList");
    b(buttonBack, "buttonBack");
    b(elementState, "elementState");
    b(textName, "textName");
    b(buttonPrev, "buttonPrev");
    b(buttonNext, "buttonNext");
    b(buttonSelect, "buttonSelect");
    b(tabState, "tabState");
    b(typeState, "typeState");
    b(qualityState, "qualityState");
    b(levelUpEffect, "levelUpEffect");
    b(levelUpEffect2, "levelUpEffect2");
    b(levelUpEffect3, "levelUpEffect3");
    b(tabGroup, "tabGroup");
    b(textElementFormInfo, "textElementFormInfo");
    b(textHeroFormInfo, "textHeroFormInfo");
    b(textExtraAdd, "textExtraAdd");
    b(equipStatScrollView, "equipStatScrollView");
    b(identifyState_identify, "identifyState_identify");
    b(textStat_identify, "textStat_identify");
    b(textNextStat_identify, "textNextStat_identify");
    b(buttonIdentify_identify, "buttonIdentify_identify");
    b(buttonRefine_identify, "buttonRefine_identify");
    b(buttonSave_identify, "buttonSave_identify");
    b(buttonReset_identify, "buttonReset_identify");
    b(costList_identify, "costList_identify");
    b(refineState_identify, "refineState_identify");
    b(textStar_star, "textStar_star");
    b(textStar2_star, "textStar2_star");
    b(textNextStar_star, "textNextStar_star");
    b(textStat_star, "textStat_star");
    b(textNextStat_star, "textNextStat_star");
    b(costList_star, "costList_star");
    b(buttonUpStar_star, "buttonUpStar_star");
    b(starStat_star, "starStat_star");
    b(textAddStat_star, "textAddStat_star");
    b(buttonUpLevel_level, "buttonUpLevel_level");
    b(buttonAutoSelect_level, "buttonAutoSelect_level");
    b(textLevel_level, "textLevel_level");
    b(textAddLevel_level, "textAddLevel_level");
    b(textExp_level, "textExp_level");
    b(textAddExp_level, "textAddExp_level");
    b(imageExpBarPreview_level, "imageExpBarPreview_level");
    b(imageExpBar_level, "imageExpBar_level");
    b(materials_level, "materials_level");
    b(levelStat_level, "levelStat_level");
    b(textCost_level, "textCost_level");
    b(breakState_break, "breakState_break");
    b(textMaxLevel_break, "textMaxLevel_break");
    b(textMaxLevelAfter_break, "textMaxLevelAfter_break");
    b(material_break, "material_break");
    b(buttonBreakLimit_break, "buttonBreakLimit_break");
    b(textAddStatOther, "textAddStatOther");
    b(stats, "stats");
    b(textMainStat, "textMainStat");
    b(imageEquipedHero, "imageEquipedHero");
    b(lockedState, "lockedState");
    b(buttonLocked, "buttonLocked");
}

// Covers a window that is destroyed while still registered for the success displays. The pointer
// is cleared only if it still names this window, so a window that registered later keeps its
// place.
UIEquipEnhance::~UIEquipEnhance() {
    // The logic may already be gone when the process is reset.
    if (!EquipLogic::HasInstance()) return;
    auto& logic = EquipLogic::Instance();
    if (logic.enhanceEffects == this) logic.enhanceEffects = nullptr;
}

// Unregisters on closing, ahead of the destructor, so that EquipLogic no longer calls for displays
// on a window that has closed.
void UIEquipEnhance::OnClose() {
    auto& logic = EquipLogic::Instance();
    if (logic.enhanceEffects == this) logic.enhanceEffects = nullptr;
}

// Wires the widgets once the view is loaded. The line and place vectors must be filled before the
// closing UpdateEquipList, because that call already draws through them.
void UIEquipEnhance::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    // The counts match the indices set later: tabs 0 to 3, formType and the identify state 0 to 2,
    // quality and element shifted down to start at 0, and plain 0/1 switches for the rest.
    heroview::EnsureStates({ctrl->tabState}, 4);
    heroview::EnsureStates({ctrl->typeState, ctrl->identifyState_identify}, 3);
    heroview::EnsureStates({ctrl->qualityState, ctrl->elementState}, 6);
    heroview::EnsureStates({ctrl->lockedState, ctrl->starStat_star, ctrl->refineState_identify, ctrl->levelStat_level,
                            ctrl->breakState_break},
                           2);
    // The order of this vector matters: UpdateSide passes a line's position as the index of the
    // sub-stat it shows.
    for (EquipStatBrief* line : ctrl->stats->GetComponentsInChildren<EquipStatBrief>(true)) statLines.push_back(line);
    for (EquipPlace* place : ctrl->materials_level->GetComponentsInChildren<EquipPlace>(true)) materialPlaces.push_back(place);
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->buttonPrev->onClick.Add([this] { ctrl->equipList->SelectPrevCell(); });
    ctrl->buttonNext->onClick.Add([this] { ctrl->equipList->SelectNextCell(); });
    ctrl->buttonSelect->onClick.Add([this] { OpenEquipChooser(); });
    ctrl->buttonIdentify_identify->onClick.Add([this] { OnIdentifyClick(); });
    ctrl->buttonRefine_identify->onClick.Add([this] { OnRefineClick(); });
    ctrl->buttonSave_identify->onClick.Add([this] { OnSaveClick(); });
    ctrl->buttonReset_identify->onClick.Add([this] { OnResetClick(); });
    ctrl->buttonUpStar_star->onClick.Add([this] { OnUpStarClick(); });
    ctrl->buttonUpLevel_level->onClick.Add([this] { OnUpLevelClick(); });
    ctrl->buttonAutoSelect_level->onClick.Add([this] { OnAutoSelectClick(); });
    ctrl->buttonBreakLimit_break->onClick.Add([this] { OnBreakLimitClick(); });
    ctrl->buttonLocked->onClick.Add([this] { OnLockClick(); });
    ctrl->equipList->OnSelectionChanged([this](int32_t index) { OnEquipSelectionChanged(index); });
    ctrl->equipStatScrollView->OnSelectionChanged([this](int32_t index) { OnEquipStatSelectionChanged(index); });
    // The opener chooses the first tab through enhanceInitTab; clamping keeps a value outside 0 to
    // 3 from selecting a tab that does not exist.
    const int32_t tab = std::clamp(EquipLogic::Instance().enhanceInitTab, 0, 3);
    ctrl->tabGroup->SetSelectedIndex(tab);
    ctrl->tabState->SetCurrentState(tab);
    // Added after the initial tab is set, so that opening the window does not run the tab handler;
    // the first draw comes from UpdateEquipList below.
    ctrl->tabGroup->onSelectedChanged.Add([this](int32_t index) { OnTabGroupSelectedChanged(index); });
    StartPreviewPulse();
    for (EquipPlace* place : materialPlaces)
        if (place->buttonSelect) place->buttonSelect->onClick.Add([this] { OpenFoodChooser(); });
    if (ctrl->material_break->buttonSelect) ctrl->material_break->buttonSelect->onClick.Add([this] { OpenBreakChooser(); });
    // From here on EquipLogic plays its success displays through this window, until OnClose or the
    // destructor takes the pointer back.
    EquipLogic::Instance().enhanceEffects = this;
    ctrl->Subscribe(Events::OnEquipChanged, [this] { UpdateEquipList(); });
    UpdateEquipList();
}

// Makes the preview part of the experience bar fade in and out for as long as its image exists.
// The tween's value lives on the heap because the getter and setter run long after this method has
// returned.
void UIEquipEnhance::StartPreviewPulse() {
    engine::Ref<engine::Image> bar(ctrl->imageExpBarPreview_level);
    auto value = std::make_shared<float>(0.0f);
    auto pulse = std::make_shared<engine::TweenPtr>();
    *pulse = engine::Tweens::To([value] { return *value; },
                                [value, bar, pulse](float v) {
                                    *value = v;
                                    // The tween loops without end and is not tied to the window,
                                    // so it has to stop itself once the image is gone.
                                    if (!bar) {
                                        if (*pulse) (*pulse)->Kill();
                                        return;
                                    }
                                    // Alpha follows a sine shifted to start at its lowest point: v
                                    // = 0 gives 0, v = 1 gives 1 and v = 2 gives 0 again, so the
                                    // jump from 2 back to 0 at each loop is not visible.
                                    bar->color = {1, 1, 1, 0.5f + 0.5f * std::sin(kPi * v - kPi / 2)};
                                },
                                2.0f, 2.0f)
                 ->SetEase(engine::Ease::Linear)
                 ->SetLoops(-1);
}

// Looks the piece up by uid on each call, so a piece that has left the store yields null rather
// than a stale object. Callers have to handle null; the returned pointer keeps the piece alive
// while they work with it.
std::shared_ptr<Equip> UIEquipEnhance::Current() const {
    return EquipDataManager::Instance().FindEquipShared(EquipLogic::Instance().enhanceEquipUid);
}

// Read from tabState, not from tabGroup, so the state has to be switched before anything that
// redraws by tab.
int32_t UIEquipEnhance::Tab() const { return ctrl->tabState->CurrentState(); }

// Rebuilds the list from the store, finds the current piece in its new position and redraws. Runs
// on load and on every OnEquipChanged.
void UIEquipEnhance::UpdateEquipList() {
    equipList.clear();
    for (const auto& [uid, piece] : EquipDataManager::Instance().Equips()) {
        const PropEquip* row = PropEquip::Get(piece->equipId);
        // Pure material pieces cannot be enhanced and are left out, as are pieces without a config
        // row. OpenEquipChooser filters the same way, so its picks can be found in this list.
        if (!row || row->material) continue;
        auto entry = std::make_shared<EquipItemData>();
        entry->SetEquip(piece);
        equipList.push_back(std::move(entry));
    }
    EquipSorter::SortByType(equipList, EquipSortType::SORT_BY_DEFAULT);
    auto& logic = EquipLogic::Instance();
    // Searched after sorting, since a change to a piece may have moved it. If the uid is not in
    // the list, the first entry is selected.
    int32_t index = 0;
    for (size_t i = 0; i < equipList.size(); ++i)
        if (equipList[i]->equip->equipUid == logic.enhanceEquipUid) index = static_cast<int32_t>(i);
    ctrl->equipList->UpdateData(equipList);
    // Another index than the shown one counts as choosing another piece.
    ctrl->equipList->SelectCellNow(index);
    // No piece chosen yet: take the first of the sorted list. With an empty list there is nothing
    // to draw and the uid stays 0.
    if (logic.enhanceEquipUid == 0) {
        if (equipList.empty()) return;
        logic.enhanceEquipUid = equipList.front()->equip->equipUid;
    }
    // Needed even after SelectCellNow: when the index has not moved, the piece itself may still
    // have changed.
    UpdateEquip();
}

// The index is checked against the current list because the cell view reports positions, not
// pieces. The sub-stat choice and the picked food belonged to the previous piece, so both are
// reset before the redraw.
void UIEquipEnhance::OnEquipSelectionChanged(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= equipList.size()) return;
    EquipLogic::Instance().enhanceEquipUid = equipList[static_cast<size_t>(index)]->equip->equipUid;
    selectedEquipStatIndex = 0;
    upLevelMaterials.clear();
    UpdateEquip();
}

void UIEquipEnhance::OnTabGroupSelectedChanged(int32_t index) {
    // Must come before UpdateEquip, which picks the tab to draw from this state.
    ctrl->tabState->SetCurrentState(index);
    upLevelMaterials.clear();
    UpdateEquip();
}

void UIEquipEnhance::OnEquipStatSelectionChanged(int32_t index) {
    selectedEquipStatIndex = index;
    UpdateEquipStat();
}

void UIEquipEnhance::UpdateSideMainStat() {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return;
    ctrl->textMainStat->SetText(heroview::AttrName(row->attr) + heroview::FlatAddition(EquipLogic::GetEquipMainAttr(*piece)));
}

// Draws the main attribute and the sub-stat lines as they are now, which also removes any preview
// text left on them.
void UIEquipEnhance::UpdateSide() {
    UpdateSideMainStat();
    auto piece = Current();
    for (size_t i = 0; i < statLines.size(); ++i) statLines[i]->UpdateEquipStat(piece, static_cast<int32_t>(i), Tab());
}

// Shows the current value followed by the gain in green. With 120 now and 150 next, the label gets
// the addition for 120 and then a green one for 30; with no change it falls back to the plain
// text.
void UIEquipEnhance::PreviewSideMainStat(int32_t next) {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return;
    const int32_t current = EquipLogic::GetEquipMainAttr(*piece);
    if (next == current) return UpdateSideMainStat();
    ctrl->textMainStat->SetText(heroview::AttrName(row->attr) + heroview::FlatAddition(current) + "<size=43><color=#1a942c>" + heroview::FlatAddition(next - current) +
                                "</color></size>");
}

// Redraws everything that depends on the current piece, then the active tab. Does nothing if the
// piece or its config row is missing, so the old display stays up.
void UIEquipEnhance::UpdateEquip() {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return;
    ctrl->textName->SetText(row->name);
    // Config qualities count from 1, state indices from 0.
    ctrl->qualityState->SetCurrentState(row->quality - 1);
    ctrl->typeState->SetCurrentState(piece->formType);
    const int32_t main = EquipLogic::GetEquipMainAttr(*piece);
    UpdateSide();
    ctrl->textAddStatOther->GetGameObject().SetActive(false);
    if (piece->equippedHeroUid != 0) {
        ctrl->imageEquipedHero->GetGameObject().SetActive(true);
        // The wearer or its config row may be missing; the portrait then stays visible with
        // whatever image it had.
        const Hero* wearer = HeroDataManager::Instance().FindHero(piece->equippedHeroUid);
        const PropHero* heroRow = wearer ? PropHero::Get(wearer->heroId) : nullptr;
        if (heroRow) heroview::LoadImage(std::string(Paths::BEAD_ROOT) + heroRow->token, ctrl->imageEquipedHero);
    } else {
        ctrl->imageEquipedHero->GetGameObject().SetActive(false);
    }
    ctrl->lockedState->SetCurrentState(piece->locked ? 1 : 0);
    // formParam changes its meaning with formType: for 2 it is the id of the hero the extra bonus
    // is bound to, for 1 it is an element counted from 1. Other types leave the bonus texts
    // untouched.
    if (piece->formType == 2) {
        const PropHero* bound = PropHero::Get(piece->formParam);
        ctrl->elementState->SetCurrentState(bound ? bound->element - 1 : 0);
        ctrl->textHeroFormInfo->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_INFO_PERSONAL, bound ? bound->name : std::string()));
        ctrl->textExtraAdd->SetText(
            TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_BASE, {heroview::AttrName(row->attr), heroview::FlatAddition(EquipLogic::GetEquipPersonalAdditon(*row, main))}));
    } else if (piece->formType == 1) {
        ctrl->elementState->SetCurrentState(piece->formParam - 1);
        const PropElement* element = PropElement::Get(piece->formParam);
        ctrl->textElementFormInfo->SetText("      " +
                                           TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_INFO_ELEMENT, element ? element->name : std::string()));
        ctrl->textExtraAdd->SetText(
            TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_BASE, {heroview::AttrName(row->attr), heroview::FlatAddition(EquipLogic::GetEquipElementAdditon(*row, main))}));
    }
    switch (Tab()) {
        case 0:
            UpdateEquipLevelBar();
            // At the level cap there is nothing to gain, so no preview is drawn. Below it, either
            // fed pieces or fed items are enough to ask for one.
            if (piece->level < piece->GetMaxLevel() && (!upLevelMaterials.empty() || !upLevelMaterialItems.empty()))
                PreviewSideUpLevel();
            UpdateEquipLevel();
            break;
        case 1:
            if (piece->star <= MAX_STAR - 1) PreviewSideUpStar();
            UpdateEquipStar();
            break;
        case 2:
            // Every full redraw on this tab forgets the chosen material, which may just have been
            // used up. Code that wants to keep it must not go through UpdateEquip; see the confirm
            // handler in OpenBreakChooser.
            breakLimitMaterial.reset();
            UpdateEquipBreakMaxLevel();
            UpdateEquipBreak();
            break;
        case 3:
            ctrl->equipStatScrollView->UpdateData(*piece->stats);
            // Pieces differ in how many sub-stats they have, so an index kept from before may lie
            // past the end; it then returns to the first.
            if (selectedEquipStatIndex >= static_cast<int32_t>(piece->stats->size())) selectedEquipStatIndex = 0;
            if (!piece->stats->empty()) ctrl->equipStatScrollView->SelectCellNow(selectedEquipStatIndex);
            UpdateEquipStat();
            break;
        default: break;
    }
}

// Opens the picker with the current piece preselected. Confirming makes the first pick the current
// piece.
void UIEquipEnhance::OpenEquipChooser() {
    auto param = std::make_shared<UIEquipSelectParam>();
    if (auto piece = Current()) param->selectedEquips->push_back(piece);
    param->filter = [](const Equip& e) {
        const PropEquip* row = PropEquip::Get(e.equipId);
        return row && !row->material;
    };
    const auto comparison = EquipSorter::GetComparisonByType(EquipSortType::SORT_BY_DEFAULT);
    param->sorter = [comparison](const EquipItemData& a, const EquipItemData& b) { return comparison(a, b); };
    // The picker may outlive this window, and its handler captures a bare `this`. The reference to
    // the view is tested first, before any member is used.
    engine::Ref<UIEquipEnhanceCtrl> view(ctrl.Get());
    param->confirmHandler = [this, view](const std::vector<std::shared_ptr<Equip>>& picks) {
        if (!view || picks.empty()) return;
        EquipLogic::Instance().enhanceEquipUid = picks.front()->equipUid;
        // Moves the page view to the picked piece, matched by object rather than uid. UpdateEquip
        // follows in any case, so the piece is drawn even if no cell matched.
        for (size_t i = 0; i < equipList.size(); ++i)
            if (equipList[i]->equip == picks.front()) ctrl->equipList->SelectCellNow(static_cast<int32_t>(i));
        UpdateEquip();
    };
    UIManager::Instance().OpenUI("UIEquipSelect", param);
}

// ---- star-up ------------------------------------------------------------------------------------

std::vector<CostInfo> UIEquipEnhance::StarCosts() const {
    auto piece = Current();
    const PropEquipStar* row = piece ? PropEquipStar::Get(piece->equipId, piece->star) : nullptr;
    if (!row) return {};
    return CostInfo::ListOf(row->costType, row->costParam, row->costNum);
}

void UIEquipEnhance::PreviewSideUpStar() {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return;
    // Same formula as the current value, with the level kept and one star added.
    PreviewSideMainStat(
        EquipLogic::GetEquipAttrValue(row->attrValue, row->attrLvGrow, row->attrStarGrow, piece->level, piece->star + 1));
    const auto count = piece->stats->size();
    // A star adds a sub-stat while there are fewer than four, except on the step from 4 to 5. The
    // new one goes to the first free line: a piece with 2 sub-stats previews on statLines[2].
    if (count <= 3 && piece->star <= 3 && count < statLines.size()) statLines[count]->PreviewNewStat();
    ctrl->textAddStatOther->GetGameObject().SetActive(false);
}

void UIEquipEnhance::UpdateEquipStar() {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return;
    ctrl->textStar2_star->SetText(TextUtils::GetText(ConstText::TEXT_HERO_STAR, StringUtils::ToChineseNum(piece->star)));
    // At full star there is no next step to price or compare, so only the state for the maximum is
    // shown.
    if (piece->star >= MAX_STAR) {
        ctrl->starStat_star->SetCurrentState(1);
        return;
    }
    ctrl->starStat_star->SetCurrentState(0);
    ctrl->textStar_star->SetText(TextUtils::GetText(ConstText::TEXT_HERO_STAR, StringUtils::ToChineseNum(piece->star)));
    ctrl->textNextStar_star->SetText(TextUtils::GetText(ConstText::TEXT_HERO_STAR, StringUtils::ToChineseNum(piece->star + 1)));
    const int32_t next =
        EquipLogic::GetEquipAttrValue(row->attrValue, row->attrLvGrow, row->attrStarGrow, piece->level, piece->star + 1);
    ctrl->textStat_star->SetText(heroview::AttrName(row->attr) + " " + heroview::FlatAddition(EquipLogic::GetEquipMainAttr(*piece)));
    ctrl->textNextStat_star->SetText(heroview::AttrName(row->attr) + " " + heroview::FlatAddition(next));
    std::vector<CostInfo> costs = StarCosts();
    LayOutGrid(*ctrl->costList_star, false, static_cast<int32_t>(costs.size()));
    ctrl->costList_star->UpdateContents(std::move(costs));
    // The step from 4 to 5 stars brings no sub-stat bonus, so its text is hidden. On earlier steps
    // the text announces a new sub-stat below four of them and a strengthened one from four on.
    const bool lastStar = piece->star == MAX_STAR - 1;
    ctrl->textAddStat_star->GetGameObject().SetActive(!lastStar);
    if (!lastStar)
        ctrl->textAddStat_star->SetText(piece->stats->size() < 4 ? TextUtils::GetText(ConstText::TEXT_EQUIP_STAT_NEW)
                                                                 : TextUtils::GetText(ConstText::TEXT_EQUIP_STAT_STRENTHEN, std::string("1")));
}

// The star limit is checked before the cost, because an empty cost list would not stop the request
// by itself.
void UIEquipEnhance::OnUpStarClick() {
    auto piece = Current();
    if (!piece || piece->star >= MAX_STAR) return;
    if (CostLogic::Instance().CanCostWithMessage(StarCosts())) EquipLogic::Instance().UpStarEquip(piece->equipUid).Forget();
}

// ---- identify and refine ----------------------------------------------------------------------

void UIEquipEnhance::UpdateEquipStat() {
    auto piece = Current();
    if (!piece) return;
    if (piece->stats->empty()) {
        ctrl->identifyState_identify->SetCurrentState(2);
        return;
    }
    const EquipStat* stat = piece->Stat(selectedEquipStatIndex);
    if (!stat) return;
    if (!stat->active) {
        ctrl->identifyState_identify->SetCurrentState(0);
        LayOutGrid(*ctrl->costList_identify, false, 1);
        ctrl->costList_identify->UpdateContents({CostInfo::ValueOf(ConstCost::COST_ITEM, ConstItem::ITEM_ID_IDENTIFY, 1)});
        return;
    }
    ctrl->identifyState_identify->SetCurrentState(1);
    auto line = [](int32_t statId, int32_t value) {
        const PropEquipStat* row = PropEquipStat::Get(statId);
        return heroview::AttrName(row ? row->attr : 0) + " " + EquipInfo::FormatStatValue(statId, value);
    };
    ctrl->textStat_identify->SetText(line(stat->statId, stat->value));
    // A nonzero reStatId means a refine result is pending. It is shown next to the present value
    // until OnSaveClick or OnResetClick settles it.
    if (stat->reStatId != 0) {
        ctrl->refineState_identify->SetCurrentState(1);
        ctrl->textNextStat_identify->SetText(line(stat->reStatId, stat->reValue));
    } else {
        ctrl->refineState_identify->SetCurrentState(0);
    }
    LayOutGrid(*ctrl->costList_identify, false, 1);
    ctrl->costList_identify->UpdateContents({CostInfo::ValueOf(ConstCost::COST_ITEM, ConstItem::ITEM_ID_REFINE, 1)});
}

// Checks for one identify item before sending. The sub-stat is named by its index in the piece, so
// selectedEquipStatIndex has to match what the list shows.
void UIEquipEnhance::OnIdentifyClick() {
    auto piece = Current();
    if (!piece || !CostLogic::Instance().CanCostWithMessage(ConstCost::COST_ITEM, ConstItem::ITEM_ID_IDENTIFY, 1)) return;
    EquipLogic::Instance().IdentifyEquip(piece->equipUid, selectedEquipStatIndex).Forget();
}

void UIEquipEnhance::OnRefineClick() {
    auto piece = Current();
    if (!piece || !CostLogic::Instance().CanCostWithMessage(ConstCost::COST_ITEM, ConstItem::ITEM_ID_REFINE, 1)) return;
    EquipLogic::Instance().RefineEquip(piece->equipUid, selectedEquipStatIndex).Forget();
}

void UIEquipEnhance::OnSaveClick() {
    if (auto piece = Current()) EquipLogic::Instance().RefineEquipSave(piece->equipUid, selectedEquipStatIndex).Forget();
}

void UIEquipEnhance::OnResetClick() {
    if (auto piece = Current()) EquipLogic::Instance().RefineEquipReset(piece->equipUid, selectedEquipStatIndex).Forget();
}

void UIEquipEnhance::OnLockClick() {
    if (auto piece = Current()) EquipLogic::Instance().LockEquip(piece->equipUid, !piece->locked).Forget();
}

// ---- limit break --------------------------------------------------------------------------------

void UIEquipEnhance::UpdateEquipBreakMaxLevel() {
    auto piece = Current();
    if (!piece) return;
    ctrl->textMaxLevel_break->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_MAX_LEVEL, std::to_string(piece->GetMaxLevel())));
    // Equal to having reached MAX_BREAKS. The next cap is hidden then, because one more break is
    // not possible.
    const bool maxed = piece->breakTimes > 6;
    ctrl->textMaxLevelAfter_break->GetGameObject().SetActive(!maxed);
    if (!maxed)
        ctrl->textMaxLevelAfter_break->SetText(
            TextUtils::GetText(ConstText::TEXT_EQUIP_MAX_LEVEL_AFTER, std::to_string(Equip::GetMaxLevel(piece->breakTimes + 1))));
}

void UIEquipEnhance::UpdateEquipBreak() {
    auto piece = Current();
    if (!piece) return;
    if (piece->breakTimes > 6) {
        ctrl->breakState_break->SetCurrentState(1);
        return;
    }
    ctrl->breakState_break->SetCurrentState(0);
    ctrl->material_break->UpdateEquip(breakLimitMaterial, 0, 0);
}

// Shows what the chosen material would give: a higher level cap, plus the levels its experience
// buys under that cap.
void UIEquipEnhance::PreviewSideUpBreak() {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row || !breakLimitMaterial) return;
    const int32_t addExp = EquipLogic::GetEquipMaterialExp(*breakLimitMaterial);
    // The material's own breaks carry over, plus one for the break itself: 2 + 1 + 1 gives 4.
    // Anything above the limit is lost: 5 + 3 + 1 is 9 and counts as 7.
    const int32_t breaks = std::min(piece->breakTimes + breakLimitMaterial->breakTimes + 1, MAX_BREAKS);
    // The preview uses the raised cap, not the present one; otherwise a piece already at its cap
    // would show no gain in level.
    const EquipLevelPreview preview = EquipLogic::PreviewEquipLevelUp(*piece, addExp, Equip::GetMaxLevel(breaks));
    PreviewSideMainStat(
        EquipLogic::GetEquipAttrValue(row->attrValue, row->attrLvGrow, row->attrStarGrow, preview.level, piece->star));
    ctrl->textMaxLevelAfter_break->GetGameObject().SetActive(true);
    ctrl->textMaxLevelAfter_break->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_MAX_LEVEL_AFTER, std::to_string(Equip::GetMaxLevel(breaks))));
    PreviewNewStats(*piece, preview.level);
}

void UIEquipEnhance::OpenBreakChooser() {
    auto piece = Current();
    if (!piece) return;
    auto param = std::make_shared<UIEquipSelectParam>();
    if (breakLimitMaterial) param->selectedEquips->push_back(breakLimitMaterial);
    // A copy, so the filter, sorter and select handler keep judging by the piece as it was when
    // the picker opened.
    const Equip enhanced = *piece;
    param->filter = [enhanced](const Equip& e) {
        // Only an unworn copy of the same equipment qualifies, never the piece itself, and never
        // one with more stars than the piece being raised.
        return e.equippedHeroUid == 0 && e.equipUid != enhanced.equipUid && e.equipId == enhanced.equipId &&
               e.star <= enhanced.star;
    };
    param->sorter = [enhanced](const EquipItemData& a, const EquipItemData& b) {
        const Equip& ea = *a.equip;
        const Equip& eb = *b.equip;
        // Lower groups come first. 1 is an untouched plain piece whose breaks fit, 2 a piece with
        // something to lose, 3 an untouched plain one that would overflow. For a piece with 4
        // breaks, an untouched plain copy with 2 gives 7 and lands in group 1, while one with 3
        // gives 8 and lands in group 3.
        auto group = [&](const Equip& e) {
            if (!EquipLogic::IsUntouched(e) || e.formType != 0) return 2;
            return e.breakTimes + enhanced.breakTimes + 1 >= 8 ? 3 : 1;
        };
        // Locked pieces go last whatever their group, since they cannot be selected.
        if (ea.locked != eb.locked) return ea.locked ? 1 : -1;
        const int ga = group(ea), gb = group(eb);
        if (ga != gb) return ga < gb ? -1 : 1;
        if (ea.star != eb.star) return ea.star < eb.star ? -1 : 1;
        // In groups 1 and 2 more breaks come first, as they raise the cap further. In group 3
        // fewer come first, because every extra one is wasted.
        if (ea.breakTimes != eb.breakTimes) return (ea.breakTimes < eb.breakTimes) == (ga == 3) ? -1 : 1;
        if (ea.level != eb.level) return ea.level < eb.level ? -1 : 1;
        if (ea.equipId != eb.equipId) return ea.equipId > eb.equipId ? -1 : 1;
        return ea.equipUid < eb.equipUid ? -1 : 1;
    };
    param->disableLocked = true;
    // Decides whether a tapped piece may be taken. Locked ones are refused; a fresh piece that
    // fits is taken at once; a levelled or touched one needs a confirmation. An overflow has its
    // own confirmation, which then covers the other reasons too. `take` is handed on, so the
    // selection waits for the answer.
    param->selectHandler = [enhanced](std::shared_ptr<Equip> candidate, UIEquipSelectParam::Continue take) {
        if (candidate->locked) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NOT_SELECTABLE_LOCK);
        if (candidate->breakTimes + enhanced.breakTimes + 1 < 8) {
            if (candidate->level <= 1 && EquipLogic::IsUntouched(*candidate)) return take();
            return MessageUtils::ShowConfirm(ConstText::TEXT_EQUIP_ENHANCE_EQUIP_MATERIAL_CONFIRM, take);
        }
        MessageUtils::ShowConfirm(ConstText::TEXT_EQUIP_BREAK_TIMES_OVERFLOW_CONFIRM, take);
    };
    engine::Ref<UIEquipEnhanceCtrl> view(ctrl.Get());
    param->confirmHandler = [this, view](const std::vector<std::shared_ptr<Equip>>& picks) {
        if (!view) return;
        breakLimitMaterial = picks.empty() ? nullptr : picks.front();
        // Redraws in parts, because UpdateEquip would drop the material just chosen. UpdateSide
        // comes first to clear the old preview, which also leaves the plain values when the choice
        // was emptied.
        UpdateSide();
        PreviewSideUpBreak();
        UpdateEquipBreak();
    };
    UIManager::Instance().OpenUI("UIEquipSelect", param);
}

// The material is passed as the object itself, not as a uid, and there is no further question
// here: the confirmations were given when it was selected.
void UIEquipEnhance::OnBreakLimitClick() {
    auto piece = Current();
    if (!piece) return;
    if (!breakLimitMaterial) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NEED_MATERIAL);
    EquipLogic::Instance().BreakLimitEquip(piece->equipUid, breakLimitMaterial).Forget();
}

}  // namespace game
