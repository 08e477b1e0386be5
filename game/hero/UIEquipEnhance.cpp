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

constexpr int32_t ERROR_GOLD_SHORT = 804;
constexpr int32_t MAX_BREAKS = 7;
constexpr float kPi = std::numbers::pi_v<float>;

std::string AttrName(int32_t attr) {
    const PropAttr* row = PropAttr::Get(attr);
    return row ? row->name : std::string();
}
std::string Flat(int64_t value) { return TextUtils::GetText(ConstText::TEXT_SYSTEM_ATTR_ADD, std::to_string(value)); }

// A piece that was levelled, broken or starred above its quality is worth asking about.
bool Fresh(const Equip& e) {
    const PropEquip* row = PropEquip::Get(e.equipId);
    return e.level <= 1 && e.breakTimes == 0 && (!row || e.star <= row->quality);
}

}  // namespace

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

UIEquipEnhance::~UIEquipEnhance() {
    // The logic may already be gone when the process is reset.
    if (!EquipLogic::HasInstance()) return;
    auto& logic = EquipLogic::Instance();
    if (logic.enhanceEffects == this) logic.enhanceEffects = nullptr;
}

void UIEquipEnhance::OnClose() {
    auto& logic = EquipLogic::Instance();
    if (logic.enhanceEffects == this) logic.enhanceEffects = nullptr;
}

void UIEquipEnhance::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    heroview::EnsureStates({ctrl->tabState}, 4);
    heroview::EnsureStates({ctrl->typeState, ctrl->identifyState_identify}, 3);
    heroview::EnsureStates({ctrl->qualityState, ctrl->elementState}, 6);
    heroview::EnsureStates({ctrl->lockedState, ctrl->starStat_star, ctrl->refineState_identify, ctrl->levelStat_level,
                            ctrl->breakState_break},
                           2);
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
    const int32_t tab = std::clamp(EquipLogic::Instance().enhanceInitTab, 0, 3);
    ctrl->tabGroup->SetSelectedIndex(tab);
    ctrl->tabState->SetCurrentState(tab);
    ctrl->tabGroup->onSelectedChanged.Add([this](int32_t index) { OnTabGroupSelectedChanged(index); });
    StartPreviewPulse();
    for (EquipPlace* place : materialPlaces)
        if (place->buttonSelect) place->buttonSelect->onClick.Add([this] { OpenFoodChooser(); });
    if (ctrl->material_break->buttonSelect) ctrl->material_break->buttonSelect->onClick.Add([this] { OpenBreakChooser(); });
    EquipLogic::Instance().enhanceEffects = this;
    ctrl->Subscribe(Events::OnEquipChanged, [this] { UpdateEquipList(); });
    UpdateEquipList();
}

void UIEquipEnhance::StartPreviewPulse() {
    engine::Ref<engine::Image> bar(ctrl->imageExpBarPreview_level);
    auto value = std::make_shared<float>(0.0f);
    auto pulse = std::make_shared<engine::TweenPtr>();
    *pulse = engine::Tweens::To([value] { return *value; },
                                [value, bar, pulse](float v) {
                                    *value = v;
                                    if (!bar) {
                                        if (*pulse) (*pulse)->Kill();
                                        return;
                                    }
                                    bar->color = {1, 1, 1, 0.5f + 0.5f * std::sin(kPi * v - kPi / 2)};
                                },
                                2.0f, 2.0f)
                 ->SetEase(engine::Ease::Linear)
                 ->SetLoops(-1);
}

std::shared_ptr<Equip> UIEquipEnhance::Current() const {
    return EquipDataManager::Instance().FindEquipShared(EquipLogic::Instance().enhanceEquipUid);
}

int32_t UIEquipEnhance::Tab() const { return ctrl->tabState->CurrentState(); }

void UIEquipEnhance::UpdateEquipList() {
    equipList.clear();
    for (const auto& [uid, piece] : EquipDataManager::Instance().Equips()) {
        const PropEquip* row = PropEquip::Get(piece->equipId);
        if (!row || row->material) continue;
        auto entry = std::make_shared<EquipItemData>();
        entry->SetEquip(piece);
        equipList.push_back(std::move(entry));
    }
    EquipSorter::SortByType(equipList, EquipSortType::SORT_BY_DEFAULT);
    auto& logic = EquipLogic::Instance();
    int32_t index = 0;
    for (size_t i = 0; i < equipList.size(); ++i)
        if (equipList[i]->equip->equipUid == logic.enhanceEquipUid) index = static_cast<int32_t>(i);
    ctrl->equipList->UpdateData(equipList);
    // Another index than the shown one counts as choosing another piece.
    ctrl->equipList->SelectCellNow(index);
    if (logic.enhanceEquipUid == 0) {
        if (equipList.empty()) return;
        logic.enhanceEquipUid = equipList.front()->equip->equipUid;
    }
    UpdateEquip();
}

void UIEquipEnhance::OnEquipSelectionChanged(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= equipList.size()) return;
    EquipLogic::Instance().enhanceEquipUid = equipList[static_cast<size_t>(index)]->equip->equipUid;
    selectedEquipStatIndex = 0;
    upLevelMaterials.clear();
    UpdateEquip();
}

void UIEquipEnhance::OnTabGroupSelectedChanged(int32_t index) {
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
    ctrl->textMainStat->SetText(AttrName(row->attr) + Flat(EquipLogic::GetEquipMainAttr(*piece)));
}

void UIEquipEnhance::UpdateSide() {
    UpdateSideMainStat();
    auto piece = Current();
    for (size_t i = 0; i < statLines.size(); ++i) statLines[i]->UpdateEquipStat(piece, static_cast<int32_t>(i), Tab());
}

void UIEquipEnhance::PreviewSideMainStat(int32_t next) {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return;
    const int32_t current = EquipLogic::GetEquipMainAttr(*piece);
    if (next == current) return UpdateSideMainStat();
    ctrl->textMainStat->SetText(AttrName(row->attr) + Flat(current) + "<size=43><color=#1a942c>" + Flat(next - current) +
                                "</color></size>");
}

void UIEquipEnhance::UpdateEquip() {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return;
    ctrl->textName->SetText(row->name);
    ctrl->qualityState->SetCurrentState(row->quality - 1);
    ctrl->typeState->SetCurrentState(piece->formType);
    const int32_t main = EquipLogic::GetEquipMainAttr(*piece);
    UpdateSide();
    ctrl->textAddStatOther->GetGameObject().SetActive(false);
    if (piece->equippedHeroUid != 0) {
        ctrl->imageEquipedHero->GetGameObject().SetActive(true);
        const Hero* wearer = HeroDataManager::Instance().FindHero(piece->equippedHeroUid);
        const PropHero* heroRow = wearer ? PropHero::Get(wearer->heroId) : nullptr;
        if (heroRow) heroview::LoadImage(std::string(Paths::BEAD_ROOT) + heroRow->token, ctrl->imageEquipedHero);
    } else {
        ctrl->imageEquipedHero->GetGameObject().SetActive(false);
    }
    ctrl->lockedState->SetCurrentState(piece->locked ? 1 : 0);
    if (piece->formType == 2) {
        const PropHero* bound = PropHero::Get(piece->formParam);
        ctrl->elementState->SetCurrentState(bound ? bound->element - 1 : 0);
        ctrl->textHeroFormInfo->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_INFO_PERSONAL, bound ? bound->name : std::string()));
        ctrl->textExtraAdd->SetText(
            TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_BASE, {AttrName(row->attr), Flat(EquipLogic::GetEquipPersonalAdditon(*row, main))}));
    } else if (piece->formType == 1) {
        ctrl->elementState->SetCurrentState(piece->formParam - 1);
        const PropElement* element = PropElement::Get(piece->formParam);
        ctrl->textElementFormInfo->SetText("      " +
                                           TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_INFO_ELEMENT, element ? element->name : std::string()));
        ctrl->textExtraAdd->SetText(
            TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_BASE, {AttrName(row->attr), Flat(EquipLogic::GetEquipElementAdditon(*row, main))}));
    }
    switch (Tab()) {
        case 0:
            UpdateEquipLevelBar();
            if (piece->level < piece->GetMaxLevel() && (!upLevelMaterials.empty() || !upLevelMaterialItems.empty()))
                PreviewSideUpLevel();
            UpdateEquipLevel();
            break;
        case 1:
            if (piece->star <= MAX_STAR - 1) PreviewSideUpStar();
            UpdateEquipStar();
            break;
        case 2:
            breakLimitMaterial.reset();
            UpdateEquipBreakMaxLevel();
            UpdateEquipBreak();
            break;
        case 3:
            ctrl->equipStatScrollView->UpdateData(*piece->stats);
            if (selectedEquipStatIndex >= static_cast<int32_t>(piece->stats->size())) selectedEquipStatIndex = 0;
            if (!piece->stats->empty()) ctrl->equipStatScrollView->SelectCellNow(selectedEquipStatIndex);
            UpdateEquipStat();
            break;
        default: break;
    }
}

void UIEquipEnhance::OpenEquipChooser() {
    auto param = std::make_shared<UIEquipSelectParam>();
    if (auto piece = Current()) param->selectedEquips->push_back(piece);
    param->filter = [](const Equip& e) {
        const PropEquip* row = PropEquip::Get(e.equipId);
        return row && !row->material;
    };
    const auto comparison = EquipSorter::GetComparisonByType(EquipSortType::SORT_BY_DEFAULT);
    param->sorter = [comparison](const EquipItemData& a, const EquipItemData& b) { return comparison(a, b); };
    engine::Ref<UIEquipEnhanceCtrl> view(ctrl.Get());
    param->confirmHandler = [this, view](const std::vector<std::shared_ptr<Equip>>& picks) {
        if (!view || picks.empty()) return;
        EquipLogic::Instance().enhanceEquipUid = picks.front()->equipUid;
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
    PreviewSideMainStat(
        EquipLogic::GetEquipAttrValue(row->attrValue, row->attrLvGrow, row->attrStarGrow, piece->level, piece->star + 1));
    const auto count = piece->stats->size();
    if (count <= 3 && piece->star <= 3 && count < statLines.size()) statLines[count]->PreviewNewStat();
    ctrl->textAddStatOther->GetGameObject().SetActive(false);
}

void UIEquipEnhance::UpdateEquipStar() {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return;
    ctrl->textStar2_star->SetText(TextUtils::GetText(ConstText::TEXT_HERO_STAR, StringUtils::ToChineseNum(piece->star)));
    if (piece->star >= MAX_STAR) {
        ctrl->starStat_star->SetCurrentState(1);
        return;
    }
    ctrl->starStat_star->SetCurrentState(0);
    ctrl->textStar_star->SetText(TextUtils::GetText(ConstText::TEXT_HERO_STAR, StringUtils::ToChineseNum(piece->star)));
    ctrl->textNextStar_star->SetText(TextUtils::GetText(ConstText::TEXT_HERO_STAR, StringUtils::ToChineseNum(piece->star + 1)));
    const int32_t next =
        EquipLogic::GetEquipAttrValue(row->attrValue, row->attrLvGrow, row->attrStarGrow, piece->level, piece->star + 1);
    ctrl->textStat_star->SetText(AttrName(row->attr) + " " + Flat(EquipLogic::GetEquipMainAttr(*piece)));
    ctrl->textNextStat_star->SetText(AttrName(row->attr) + " " + Flat(next));
    std::vector<CostInfo> costs = StarCosts();
    LayOutGrid(*ctrl->costList_star, false, static_cast<int32_t>(costs.size()));
    ctrl->costList_star->UpdateContents(std::move(costs));
    const bool lastStar = piece->star == MAX_STAR - 1;
    ctrl->textAddStat_star->GetGameObject().SetActive(!lastStar);
    if (!lastStar)
        ctrl->textAddStat_star->SetText(piece->stats->size() < 4 ? TextUtils::GetText(ConstText::TEXT_EQUIP_STAT_NEW)
                                                                 : TextUtils::GetText(ConstText::TEXT_EQUIP_STAT_STRENTHEN, std::string("1")));
}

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
        return AttrName(row ? row->attr : 0) + " " + EquipInfo::FormatStatValue(statId, value);
    };
    ctrl->textStat_identify->SetText(line(stat->statId, stat->value));
    if (stat->reStatId != 0) {
        ctrl->refineState_identify->SetCurrentState(1);
        ctrl->textNextStat_identify->SetText(line(stat->reStatId, stat->reValue));
    } else {
        ctrl->refineState_identify->SetCurrentState(0);
    }
    LayOutGrid(*ctrl->costList_identify, false, 1);
    ctrl->costList_identify->UpdateContents({CostInfo::ValueOf(ConstCost::COST_ITEM, ConstItem::ITEM_ID_REFINE, 1)});
}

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

// ---- level-up -----------------------------------------------------------------------------------

size_t UIEquipEnhance::FoodCount(const std::vector<std::shared_ptr<Equip>>& pieces,
                                 const std::map<int32_t, int32_t>& items) const {
    return pieces.size() + items.size();
}

bool UIEquipEnhance::PreviewFull(const std::vector<std::shared_ptr<Equip>>& pieces,
                                 const std::map<int32_t, int32_t>& items) const {
    auto piece = Current();
    if (!piece) return true;
    return EquipLogic::PreviewEquipLevelUp(*piece, EquipLogic::GetEquipMaterialExp(pieces, items)).full;
}

int32_t UIEquipEnhance::LevelUpGold() const {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return 0;
    return row->LevelUpGold(EquipLogic::GetEquipMaterialBaseExp(upLevelMaterials, upLevelMaterialItems));
}

void UIEquipEnhance::ShowLevelBar(int32_t level, int32_t exp, int32_t cap) {
    ctrl->textLevel_level->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_LEVEL, {std::to_string(level), std::to_string(cap)}));
    if (level > 99) {
        ctrl->textExp_level->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_EXP, {"0", "0"}));
        ctrl->imageExpBar_level->SetFillAmount(1);
        return;
    }
    const PropEquipLevel* next = PropEquipLevel::Get(level + 1);
    const int32_t need = next ? next->exp : 0;
    ctrl->textExp_level->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_EXP, {std::to_string(exp), std::to_string(need)}));
    ctrl->imageExpBar_level->SetFillAmount(need > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(need), 0.0f, 1.0f) : 1.0f);
}

void UIEquipEnhance::UpdateEquipLevelBar() {
    auto piece = Current();
    if (!piece) return;
    ctrl->textAddLevel_level->GetGameObject().SetActive(false);
    ctrl->textAddExp_level->GetGameObject().SetActive(false);
    ctrl->imageExpBarPreview_level->GetGameObject().SetActive(false);
    ShowLevelBar(piece->level, piece->exp, piece->GetMaxLevel());
}

void UIEquipEnhance::UpdateEquipLevel() {
    auto piece = Current();
    if (!piece) return;
    if (piece->level >= piece->GetMaxLevel()) {
        ctrl->levelStat_level->SetCurrentState(1);
        return;
    }
    ctrl->levelStat_level->SetCurrentState(0);
    // The chosen items in id order, then the chosen pieces, then empty places.
    size_t place = 0;
    for (const auto& [itemId, count] : upLevelMaterialItems)
        if (place < materialPlaces.size()) materialPlaces[place++]->UpdateEquip(nullptr, itemId, count);
    for (const auto& food : upLevelMaterials)
        if (place < materialPlaces.size()) materialPlaces[place++]->UpdateEquip(food, 0, 0);
    for (; place < materialPlaces.size(); ++place) materialPlaces[place]->UpdateEquip(nullptr, 0, 0);
    ctrl->textCost_level->SetText(StringUtils::GetShowedNumber(LevelUpGold()) + "/" +
                                  StringUtils::GetShowedNumber(CurrencyDataManager::Instance().gold));
}

void UIEquipEnhance::PreviewSideUpLevel() { PreviewSideUpLevel(upLevelMaterials, upLevelMaterialItems); }

void UIEquipEnhance::PreviewSideUpLevel(const std::vector<std::shared_ptr<Equip>>& pieces,
                                        const std::map<int32_t, int32_t>& items) {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row || piece->level > 99) return;
    const int32_t addExp = EquipLogic::GetEquipMaterialExp(pieces, items);
    const EquipLevelPreview preview = EquipLogic::PreviewEquipLevelUp(*piece, addExp);
    PreviewSideMainStat(
        EquipLogic::GetEquipAttrValue(row->attrValue, row->attrLvGrow, row->attrStarGrow, preview.level, piece->star));
    const bool added = addExp >= 1;
    ctrl->textAddExp_level->GetGameObject().SetActive(added);
    ctrl->imageExpBarPreview_level->GetGameObject().SetActive(added);
    if (added) ctrl->textAddExp_level->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_ADD_EXP, std::to_string(addExp)));
    const bool levelled = preview.level > piece->level;
    ctrl->textAddLevel_level->GetGameObject().SetActive(levelled);
    if (levelled) {
        ctrl->textAddLevel_level->SetText(Flat(preview.level - piece->level));
        ctrl->imageExpBarPreview_level->SetFillAmount(1);
    } else {
        const PropEquipLevel* next = PropEquipLevel::Get(piece->level + 1);
        const float need = next && next->exp > 0 ? static_cast<float>(next->exp) : 1.0f;
        ctrl->imageExpBarPreview_level->SetFillAmount(std::clamp(static_cast<float>(preview.exp) / need, 0.0f, 1.0f));
    }
    PreviewNewStats(*piece, preview.level);
}

void UIEquipEnhance::PreviewNewStats(const Equip& piece, int32_t toLevel) {
    const int32_t count = EquipLogic::GetStatAddCountWithLevel(piece.level, toLevel);
    const auto held = static_cast<int32_t>(piece.stats->size());
    const int32_t shown = std::max(0, std::min(count, 4 - held));
    for (int32_t i = held; i < static_cast<int32_t>(statLines.size()); ++i) {
        if (i < held + shown)
            statLines[static_cast<size_t>(i)]->PreviewNewStat();
        else
            statLines[static_cast<size_t>(i)]->GetGameObject().SetActive(false);
    }
    ctrl->textAddStatOther->GetGameObject().SetActive(count - shown >= 1);
    if (count - shown >= 1) ctrl->textAddStatOther->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_STAT_STRENTHEN, std::to_string(count - shown)));
}

void UIEquipEnhance::OpenFoodChooser() {
    auto piece = Current();
    if (!piece) return;
    auto param = std::make_shared<UIEquipSelectParam>();
    param->mulSelect = true;
    *param->selectedEquips = upLevelMaterials;
    *param->equipMaterialSelCount = upLevelMaterialItems;
    const int64_t enhanced = piece->equipUid;
    param->filter = [enhanced](const Equip& e) { return e.equippedHeroUid == 0 && e.equipUid != enhanced; };
    const auto comparison = EquipSorter::GetComparisonByType(EquipSortType::SORT_BY_UPLEVEL_MATERIAL);
    param->sorter = [comparison](const EquipItemData& a, const EquipItemData& b) { return comparison(a, b); };
    param->materialItem = true;
    param->disableLocked = true;
    std::weak_ptr<UIEquipSelectParam> weak = param;
    param->selectHandler = [this, weak](std::shared_ptr<Equip> candidate, UIEquipSelectParam::Continue add) {
        auto live = weak.lock();
        if (!live) return;
        if (candidate->locked) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NOT_SELECTABLE_LOCK);
        if (FoodCount(*live->selectedEquips, *live->equipMaterialSelCount) >= MAX_FOOD)
            return MessageUtils::ShowText(ConstText::TEXT_EQUIP_MATERIAL_NUM_LIMIT, {std::to_string(MAX_FOOD)});
        if (PreviewFull(*live->selectedEquips, *live->equipMaterialSelCount)) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_EXP_OVERFLOW);
        if (Fresh(*candidate)) return add();
        MessageUtils::ShowConfirm(ConstText::TEXT_EQUIP_ENHANCE_EQUIP_MATERIAL_CONFIRM, add);
    };
    param->addItemHandler = [this, weak](int32_t itemId, UIEquipSelectParam::Continue add) {
        auto live = weak.lock();
        if (!live) return;
        const auto& items = *live->equipMaterialSelCount;
        if (FoodCount(*live->selectedEquips, items) < MAX_FOOD || items.contains(itemId)) {
            if (PreviewFull(*live->selectedEquips, items)) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_EXP_OVERFLOW);
            return add();
        }
        MessageUtils::ShowText(ConstText::TEXT_EQUIP_MATERIAL_NUM_LIMIT, {std::to_string(MAX_FOOD)});
    };
    engine::Ref<UIEquipEnhanceCtrl> view(ctrl.Get());
    param->selectUpdateHandler = [this, view, weak] {
        auto live = weak.lock();
        if (!view || !live) return;
        UpdateEquipLevelBar();
        UpdateSide();
        PreviewSideUpLevel(*live->selectedEquips, *live->equipMaterialSelCount);
    };
    param->cancelHandler = [this, view] {
        if (!view) return;
        UpdateEquipLevelBar();
        UpdateSide();
        if (!upLevelMaterials.empty() || !upLevelMaterialItems.empty()) PreviewSideUpLevel();
    };
    param->confirmHandler = [this, view, weak](const std::vector<std::shared_ptr<Equip>>& picks) {
        auto live = weak.lock();
        if (!view || !live) return;
        upLevelMaterials = picks;
        upLevelMaterialItems = *live->equipMaterialSelCount;
        UpdateEquipLevelBar();
        UpdateSide();
        PreviewSideUpLevel();
        UpdateEquipLevel();
    };
    UIManager::Instance().OpenUI("UIEquipSelect", param);
}

void UIEquipEnhance::OnAutoSelectClick() {
    auto piece = Current();
    if (!piece) return;
    if (FoodCount(upLevelMaterials, upLevelMaterialItems) >= MAX_FOOD)
        return MessageUtils::ShowText(ConstText::TEXT_EQUIP_MATERIAL_NUM_LIMIT, {std::to_string(MAX_FOOD)});
    if (PreviewFull(upLevelMaterials, upLevelMaterialItems)) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_EXP_OVERFLOW);
    std::vector<std::shared_ptr<Equip>> pieces;
    for (const auto& [uid, candidate] : EquipDataManager::Instance().Equips()) {
        const PropEquip* row = PropEquip::Get(candidate->equipId);
        if (!row || uid == piece->equipUid || candidate->equippedHeroUid != 0 || candidate->locked ||
            candidate->formType != 0 || !Fresh(*candidate))
            continue;
        if (std::find(upLevelMaterials.begin(), upLevelMaterials.end(), candidate) != upLevelMaterials.end()) continue;
        if (row->quality == 5 && !row->material) continue;
        pieces.push_back(candidate);
    }
    std::vector<int32_t> items;
    for (int32_t id = ConstItem::MAX_EQUIP_MATERIAL_ITEM_ID; id >= ConstItem::MIN_EQUIP_MATERIAL_ITEM_ID; --id) {
        auto chosen = upLevelMaterialItems.find(id);
        if (ItemDataManager::Instance().GetItemNum(id) > (chosen == upLevelMaterialItems.end() ? 0 : chosen->second))
            items.push_back(id);
    }
    if (pieces.empty() && items.empty()) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NO_AUTO_SELECT);
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
        const PropEquip* ra = PropEquip::Get(a->equipId);
        const PropEquip* rb = PropEquip::Get(b->equipId);
        if (ra->material != rb->material) return !ra->material;
        if (ra->quality != rb->quality) return ra->quality < rb->quality;
        return a->equipId < b->equipId;
    });
    bool full = false;
    for (const auto& candidate : pieces) {
        upLevelMaterials.push_back(candidate);
        if (FoodCount(upLevelMaterials, upLevelMaterialItems) > MAX_FOOD - 1) break;
        if (PreviewFull(upLevelMaterials, upLevelMaterialItems)) {
            full = true;
            break;
        }
    }
    for (auto it = items.rbegin(); !full && it != items.rend(); ++it) {
        const int32_t id = *it;
        if (FoodCount(upLevelMaterials, upLevelMaterialItems) >= MAX_FOOD && !upLevelMaterialItems.contains(id)) break;
        const int32_t owned = ItemDataManager::Instance().GetItemNum(id);
        while (upLevelMaterialItems[id] < owned) {
            upLevelMaterialItems[id] += 1;
            if (PreviewFull(upLevelMaterials, upLevelMaterialItems)) {
                full = true;
                break;
            }
        }
    }
    PreviewSideUpLevel();
    UpdateEquipLevel();
}

void UIEquipEnhance::OnUpLevelClick() {
    auto piece = Current();
    if (!piece) return;
    if (upLevelMaterials.empty() && upLevelMaterialItems.empty()) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NEED_MATERIAL);
    if (CurrencyDataManager::Instance().gold < LevelUpGold()) return MessageUtils::ShowError(ERROR_GOLD_SHORT);
    EquipLogic::Instance().UpLevelEquip(piece->equipUid, upLevelMaterials, upLevelMaterialItems).Forget();
}

// ---- limit break --------------------------------------------------------------------------------

void UIEquipEnhance::UpdateEquipBreakMaxLevel() {
    auto piece = Current();
    if (!piece) return;
    ctrl->textMaxLevel_break->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_MAX_LEVEL, std::to_string(piece->GetMaxLevel())));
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

void UIEquipEnhance::PreviewSideUpBreak() {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row || !breakLimitMaterial) return;
    const int32_t addExp = EquipLogic::GetEquipMaterialExp(*breakLimitMaterial);
    const int32_t breaks = std::min(piece->breakTimes + breakLimitMaterial->breakTimes + 1, MAX_BREAKS);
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
    const Equip enhanced = *piece;
    param->filter = [enhanced](const Equip& e) {
        return e.equippedHeroUid == 0 && e.equipUid != enhanced.equipUid && e.equipId == enhanced.equipId &&
               e.star <= enhanced.star;
    };
    param->sorter = [enhanced](const EquipItemData& a, const EquipItemData& b) {
        const Equip& ea = *a.equip;
        const Equip& eb = *b.equip;
        auto group = [&](const Equip& e) {
            if (!Fresh(e) || e.formType != 0) return 2;
            return e.breakTimes + enhanced.breakTimes + 1 >= 8 ? 3 : 1;
        };
        if (ea.locked != eb.locked) return ea.locked ? 1 : -1;
        const int ga = group(ea), gb = group(eb);
        if (ga != gb) return ga < gb ? -1 : 1;
        if (ea.star != eb.star) return ea.star < eb.star ? -1 : 1;
        if (ea.breakTimes != eb.breakTimes) return (ea.breakTimes < eb.breakTimes) == (ga == 3) ? -1 : 1;
        if (ea.level != eb.level) return ea.level < eb.level ? -1 : 1;
        if (ea.equipId != eb.equipId) return ea.equipId > eb.equipId ? -1 : 1;
        return ea.equipUid < eb.equipUid ? -1 : 1;
    };
    param->disableLocked = true;
    param->selectHandler = [enhanced](std::shared_ptr<Equip> candidate, UIEquipSelectParam::Continue take) {
        if (candidate->locked) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NOT_SELECTABLE_LOCK);
        if (candidate->breakTimes + enhanced.breakTimes + 1 < 8) {
            if (candidate->level <= 1 && Fresh(*candidate)) return take();
            return MessageUtils::ShowConfirm(ConstText::TEXT_EQUIP_ENHANCE_EQUIP_MATERIAL_CONFIRM, take);
        }
        MessageUtils::ShowConfirm(ConstText::TEXT_EQUIP_BREAK_TIMES_OVERFLOW_CONFIRM, take);
    };
    engine::Ref<UIEquipEnhanceCtrl> view(ctrl.Get());
    param->confirmHandler = [this, view](const std::vector<std::shared_ptr<Equip>>& picks) {
        if (!view) return;
        breakLimitMaterial = picks.empty() ? nullptr : picks.front();
        UpdateSide();
        PreviewSideUpBreak();
        UpdateEquipBreak();
    };
    UIManager::Instance().OpenUI("UIEquipSelect", param);
}

void UIEquipEnhance::OnBreakLimitClick() {
    auto piece = Current();
    if (!piece) return;
    if (!breakLimitMaterial) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NEED_MATERIAL);
    EquipLogic::Instance().BreakLimitEquip(piece->equipUid, breakLimitMaterial).Forget();
}

// ---- success displays ---------------------------------------------------------------------------

void UIEquipEnhance::LevelUpEffect() {
    for (auto* effect : {ctrl->levelUpEffect, ctrl->levelUpEffect2, ctrl->levelUpEffect3})
        if (effect && effect->State()) effect->State()->SetAnimation(0, "animation", false);
}

engine::Task<void> UIEquipEnhance::CommonSuccessDisplay() {
    auto self = std::static_pointer_cast<UIEquipEnhance>(shared_from_this());
    InputBlock block = UIManager::Instance().BlockInteraction();
    engine::CancelToken token = ctrl->GetGameObject().LifetimeToken();
    auto piece = Current();
    for (size_t i = 0; i < statLines.size(); ++i) statLines[i]->PlayUpEffect(piece, static_cast<int32_t>(i)).Forget();
    try {
        co_await engine::Delay(EFFECT_MS / 2, token);
        // The green increase of the preview stays until now.
        self->UpdateSideMainStat();
        co_await engine::Delay(EFFECT_MS / 2, token);
    } catch (const engine::OperationCanceled&) {
        // The window closed during the display: input is given back all the same.
    }
}

engine::Task<void> UIEquipEnhance::PlayUpStarEffect(std::shared_ptr<Equip> equip) {
    if (Closed() || !ctrl || !equip || equip->equipUid != EquipLogic::Instance().enhanceEquipUid || Tab() != 1) co_return;
    LevelUpEffect();
    UpdateEquipStar();
    co_await CommonSuccessDisplay();
}

engine::Task<void> UIEquipEnhance::PlayUpLevelEffect(std::shared_ptr<Equip> equip, int32_t oldLevel, int32_t oldExp,
                                                     int32_t success, int32_t addLevel, int32_t addExp, int32_t addExpTotal) {
    if (Closed() || !ctrl || !equip || equip->equipUid != EquipLogic::Instance().enhanceEquipUid || Tab() != 0) co_return;
    upLevelMaterials.clear();
    upLevelMaterialItems.clear();
    ctrl->textAddLevel_level->GetGameObject().SetActive(addLevel >= 1);
    if (addLevel >= 1) ctrl->textAddLevel_level->SetText(Flat(addLevel));
    const PropEquipLevelUp* grade = PropEquipLevelUp::Get(success);
    const int32_t rate = grade ? grade->rate : 0;
    ctrl->textAddExp_level->GetGameObject().SetActive(true);
    ctrl->textAddExp_level->SetText(TextUtils::GetText(
        ConstText::TEXT_EQUIP_ADD_EXP_SUCCESS, {std::to_string(rate != 0 ? addExpTotal / rate : 0), std::to_string(rate),
                              std::to_string(addExpTotal), grade ? grade->name : std::string()}));
    ctrl->imageExpBarPreview_level->GetGameObject().SetActive(false);
    // The bar counts up from where it stood over a second.
    const int32_t cap = equip->GetMaxLevel();
    engine::Ref<UIEquipEnhanceCtrl> view(ctrl.Get());
    auto counted = std::make_shared<float>(0.0f);
    engine::Tweens::To([counted] { return *counted; },
                       [this, view, counted, oldLevel, oldExp, cap](float v) {
                           *counted = v;
                           if (!view) return;
                           const auto shown = EquipLogic::PreviewEquipLevelUp(oldLevel, oldExp, static_cast<int32_t>(v), cap);
                           ShowLevelBar(shown.level, shown.exp, cap);
                       },
                       static_cast<float>(addExp), 1.0f)
        ->SetEase(engine::Ease::Linear)
        ->LinkTo(ctrl->GetGameObject().LifetimeToken())
        ->OnComplete([this, view] {
            if (view) UpdateEquipLevelBar();
        });
    LevelUpEffect();
    UpdateEquipLevel();
    co_await CommonSuccessDisplay();
}

engine::Task<void> UIEquipEnhance::PlayBreakLimitEffect(std::shared_ptr<Equip> equip) {
    if (Closed() || !ctrl || !equip || equip->equipUid != EquipLogic::Instance().enhanceEquipUid || Tab() != 2) co_return;
    breakLimitMaterial.reset();
    LevelUpEffect();
    UpdateEquipBreak();
    co_await CommonSuccessDisplay();
}

}  // namespace game
