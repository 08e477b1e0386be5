#include "game/hero/UIEquipEnhance.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Scheduler.h"
#include "game/config/ConstCost.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstItem.h"
#include "game/config/PropAttr.h"
#include "game/config/PropElement.h"
#include "game/config/PropEquip.h"
#include "game/config/PropEquipLevel.h"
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

constexpr int32_t TEXT_FLAT = 9;
constexpr int32_t TEXT_STAR = 402;
constexpr int32_t TEXT_ELEMENT_FORM = 2204;
constexpr int32_t TEXT_PERSONAL_FORM = 2205;
constexpr int32_t TEXT_BONUS = 2209;
constexpr int32_t TEXT_LEVEL = 2210;
constexpr int32_t TEXT_EXP = 2211;
constexpr int32_t TEXT_ADD_STATS = 2212;
constexpr int32_t TEXT_NEW_STAT = 2213;
constexpr int32_t TEXT_FOOD_FULL = 2214;
constexpr int32_t TEXT_CONFIRM_VALUABLE = 2215;
constexpr int32_t TEXT_EXP_FULL = 2216;
constexpr int32_t TEXT_NO_AUTO_FOOD = 2217;
constexpr int32_t TEXT_ADD_EXP = 2218;
constexpr int32_t TEXT_MAX_LEVEL = 2220;
constexpr int32_t TEXT_MAX_LEVEL_AFTER = 2221;
constexpr int32_t TEXT_CONFIRM_BREAKS = 2222;
constexpr int32_t TEXT_NEED_MATERIAL = 2223;
constexpr int32_t TEXT_LOCKED = 2227;
constexpr int32_t ERROR_GOLD_SHORT = 804;
constexpr int32_t MAX_BREAKS = 7;

std::string AttrName(int32_t attr) {
    const PropAttr* row = PropAttr::Get(attr);
    return row ? row->name : std::string();
}
std::string Flat(int64_t value) { return TextUtils::GetText(TEXT_FLAT, std::to_string(value)); }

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
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->buttonPrev->onClick.Add([this] {
        for (size_t i = 1; i < equipList.size(); ++i)
            if (equipList[i]->equip->equipUid == EquipLogic::Instance().enhanceEquipUid)
                return OnEquipSelectionChanged(static_cast<int32_t>(i - 1));
    });
    ctrl->buttonNext->onClick.Add([this] {
        for (size_t i = 0; i + 1 < equipList.size(); ++i)
            if (equipList[i]->equip->equipUid == EquipLogic::Instance().enhanceEquipUid)
                return OnEquipSelectionChanged(static_cast<int32_t>(i + 1));
    });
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
    ctrl->materials_level->onClick.Add([this] { OpenFoodChooser(); });
    ctrl->material_break->onClick.Add([this] { OpenBreakChooser(); });
    const int32_t tab = std::clamp(EquipLogic::Instance().enhanceInitTab, 0, 3);
    ctrl->tabGroup->SetSelectedIndex(tab);
    ctrl->tabState->SetCurrentState(tab);
    ctrl->tabGroup->onSelectedChanged.Add([this](int32_t index) { OnTabGroupSelectedChanged(index); });
    EquipLogic::Instance().enhanceEffects = this;
    ctrl->Subscribe(Events::OnEquipChanged, [this] { UpdateEquipList(); });
    UpdateEquipList();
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
    const bool listed = std::any_of(equipList.begin(), equipList.end(),
                                    [&](const auto& e) { return e->equip->equipUid == logic.enhanceEquipUid; });
    if (!listed) {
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

void UIEquipEnhance::UpdateEquip() {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return;
    ctrl->textName->SetText(row->name);
    ctrl->qualityState->SetCurrentState(row->quality - 1);
    ctrl->typeState->SetCurrentState(piece->formType);
    const int32_t main = EquipLogic::GetEquipMainAttr(*piece);
    UpdateSideMainStat();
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
        ctrl->textHeroFormInfo->SetText(TextUtils::GetText(TEXT_PERSONAL_FORM, bound ? bound->name : std::string()));
        ctrl->textExtraAdd->SetText(
            TextUtils::GetText(TEXT_BONUS, {AttrName(row->attr), Flat(EquipLogic::GetEquipPersonalAdditon(*row, main))}));
    } else if (piece->formType == 1) {
        ctrl->elementState->SetCurrentState(piece->formParam - 1);
        const PropElement* element = PropElement::Get(piece->formParam);
        ctrl->textElementFormInfo->SetText("      " +
                                           TextUtils::GetText(TEXT_ELEMENT_FORM, element ? element->name : std::string()));
        ctrl->textExtraAdd->SetText(
            TextUtils::GetText(TEXT_BONUS, {AttrName(row->attr), Flat(EquipLogic::GetEquipElementAdditon(*row, main))}));
    }
    switch (Tab()) {
        case 0:
            if (piece->level < piece->GetMaxLevel() && (!upLevelMaterials.empty() || !upLevelMaterialItems.empty()))
                PreviewSideUpLevel();
            UpdateEquipLevel();
            break;
        case 1: UpdateEquipStar(); break;
        case 2:
            breakLimitMaterial.reset();
            UpdateEquipBreak();
            break;
        case 3:
            if (selectedEquipStatIndex >= static_cast<int32_t>(piece->stats->size())) selectedEquipStatIndex = 0;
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
        UpdateEquip();
    };
    UIManager::Instance().OpenUI("UIEquipSelect", param);
}

// ---- star-up ------------------------------------------------------------------------------------

std::vector<CostInfo> UIEquipEnhance::StarCosts() const {
    std::vector<CostInfo> costs;
    auto piece = Current();
    const PropEquipStar* row = piece ? PropEquipStar::Get(piece->equipId, piece->star) : nullptr;
    if (!row) return costs;
    for (size_t i = 0; i < row->costType.size(); ++i)
        costs.push_back(CostInfo::ValueOf(row->costType[i], i < row->costParam.size() ? row->costParam[i] : 0,
                                          i < row->costNum.size() ? row->costNum[i] : 0));
    return costs;
}

void UIEquipEnhance::UpdateEquipStar() {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return;
    ctrl->textStar2_star->SetText(TextUtils::GetText(TEXT_STAR, StringUtils::ToChineseNum(piece->star)));
    if (piece->star >= MAX_STAR) {
        ctrl->starStat_star->SetCurrentState(1);
        return;
    }
    ctrl->starStat_star->SetCurrentState(0);
    ctrl->textStar_star->SetText(TextUtils::GetText(TEXT_STAR, StringUtils::ToChineseNum(piece->star)));
    ctrl->textNextStar_star->SetText(TextUtils::GetText(TEXT_STAR, StringUtils::ToChineseNum(piece->star + 1)));
    const int32_t next =
        EquipLogic::GetEquipAttrValue(row->attrValue, row->attrLvGrow, row->attrStarGrow, piece->level, piece->star + 1);
    ctrl->textStat_star->SetText(AttrName(row->attr) + " " + Flat(EquipLogic::GetEquipMainAttr(*piece)));
    ctrl->textNextStat_star->SetText(AttrName(row->attr) + " " + Flat(next));
    const bool lastStar = piece->star == MAX_STAR - 1;
    ctrl->textAddStat_star->GetGameObject().SetActive(!lastStar);
    if (!lastStar)
        ctrl->textAddStat_star->SetText(piece->stats->size() < 4 ? TextUtils::GetText(TEXT_NEW_STAT)
                                                                 : TextUtils::GetText(TEXT_ADD_STATS, std::string("1")));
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

void UIEquipEnhance::UpdateEquipLevel() {
    auto piece = Current();
    if (!piece) return;
    ctrl->textLevel_level->SetText(
        TextUtils::GetText(TEXT_LEVEL, {std::to_string(piece->level), std::to_string(piece->GetMaxLevel())}));
    const PropEquipLevel* next = PropEquipLevel::Get(piece->level + 1);
    ctrl->textExp_level->SetText(
        piece->level > 99 ? TextUtils::GetText(TEXT_EXP, {"0", "0"})
                          : TextUtils::GetText(TEXT_EXP, {std::to_string(piece->exp), std::to_string(next ? next->exp : 0)}));
    if (piece->level >= piece->GetMaxLevel()) {
        ctrl->levelStat_level->SetCurrentState(1);
        return;
    }
    ctrl->levelStat_level->SetCurrentState(0);
    ctrl->textCost_level->SetText(StringUtils::GetShowedNumber(LevelUpGold()) + "/" +
                                  StringUtils::GetShowedNumber(CurrencyDataManager::Instance().gold));
}

void UIEquipEnhance::PreviewSideUpLevel() {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row || piece->level > 99) return;
    const int32_t addExp = EquipLogic::GetEquipMaterialExp(upLevelMaterials, upLevelMaterialItems);
    const EquipLevelPreview preview = EquipLogic::PreviewEquipLevelUp(*piece, addExp);
    const int32_t current = EquipLogic::GetEquipMainAttr(*piece);
    const int32_t next =
        EquipLogic::GetEquipAttrValue(row->attrValue, row->attrLvGrow, row->attrStarGrow, preview.level, piece->star);
    if (next == current)
        UpdateSideMainStat();
    else
        ctrl->textMainStat->SetText(AttrName(row->attr) + Flat(current) + "<size=43><color=#1a942c>" + Flat(next - current) +
                                    "</color></size>");
    const bool added = addExp >= 1;
    ctrl->textAddExp_level->GetGameObject().SetActive(added);
    ctrl->imageExpBarPreview_level->GetGameObject().SetActive(added);
    if (added) ctrl->textAddExp_level->SetText(TextUtils::GetText(TEXT_ADD_EXP, std::to_string(addExp)));
    const bool levelled = preview.level > piece->level;
    ctrl->textAddLevel_level->GetGameObject().SetActive(levelled);
    if (levelled) ctrl->textAddLevel_level->SetText(Flat(preview.level - piece->level));
    // Sub-stats the new levels reveal beyond the four lines.
    const int32_t count = EquipLogic::GetStatAddCountWithLevel(piece->level, preview.level);
    const int32_t shown = std::min(count, 4 - static_cast<int32_t>(piece->stats->size()));
    ctrl->textAddStatOther->GetGameObject().SetActive(count - shown >= 1);
    if (count - shown >= 1) ctrl->textAddStatOther->SetText(TextUtils::GetText(TEXT_ADD_STATS, std::to_string(count - shown)));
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
        if (candidate->locked) return MessageUtils::ShowText(TEXT_LOCKED);
        if (FoodCount(*live->selectedEquips, *live->equipMaterialSelCount) >= MAX_FOOD)
            return MessageUtils::ShowText(TEXT_FOOD_FULL, {std::to_string(MAX_FOOD)});
        if (PreviewFull(*live->selectedEquips, *live->equipMaterialSelCount)) return MessageUtils::ShowText(TEXT_EXP_FULL);
        if (Fresh(*candidate)) return add();
        MessageUtils::ShowConfirm(TEXT_CONFIRM_VALUABLE, add);
    };
    param->addItemHandler = [this, weak](int32_t itemId, UIEquipSelectParam::Continue add) {
        auto live = weak.lock();
        if (!live) return;
        const auto& items = *live->equipMaterialSelCount;
        if (FoodCount(*live->selectedEquips, items) < MAX_FOOD || items.contains(itemId)) {
            if (PreviewFull(*live->selectedEquips, items)) return MessageUtils::ShowText(TEXT_EXP_FULL);
            return add();
        }
        MessageUtils::ShowText(TEXT_FOOD_FULL, {std::to_string(MAX_FOOD)});
    };
    engine::Ref<UIEquipEnhanceCtrl> view(ctrl.Get());
    param->confirmHandler = [this, view, weak](const std::vector<std::shared_ptr<Equip>>& picks) {
        auto live = weak.lock();
        if (!view || !live) return;
        upLevelMaterials = picks;
        upLevelMaterialItems = *live->equipMaterialSelCount;
        PreviewSideUpLevel();
        UpdateEquipLevel();
    };
    UIManager::Instance().OpenUI("UIEquipSelect", param);
}

void UIEquipEnhance::OnAutoSelectClick() {
    auto piece = Current();
    if (!piece) return;
    if (FoodCount(upLevelMaterials, upLevelMaterialItems) >= MAX_FOOD)
        return MessageUtils::ShowText(TEXT_FOOD_FULL, {std::to_string(MAX_FOOD)});
    if (PreviewFull(upLevelMaterials, upLevelMaterialItems)) return MessageUtils::ShowText(TEXT_EXP_FULL);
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
    if (pieces.empty() && items.empty()) return MessageUtils::ShowText(TEXT_NO_AUTO_FOOD);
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
    if (upLevelMaterials.empty() && upLevelMaterialItems.empty()) return MessageUtils::ShowText(TEXT_NEED_MATERIAL);
    if (CurrencyDataManager::Instance().gold < LevelUpGold()) return MessageUtils::ShowError(ERROR_GOLD_SHORT);
    EquipLogic::Instance().UpLevelEquip(piece->equipUid, upLevelMaterials, upLevelMaterialItems).Forget();
}

// ---- limit break --------------------------------------------------------------------------------

void UIEquipEnhance::UpdateEquipBreak() {
    auto piece = Current();
    if (!piece) return;
    ctrl->textMaxLevel_break->SetText(TextUtils::GetText(TEXT_MAX_LEVEL, std::to_string(piece->GetMaxLevel())));
    const bool maxed = piece->breakTimes > 6;
    ctrl->textMaxLevelAfter_break->GetGameObject().SetActive(!maxed);
    if (!maxed)
        ctrl->textMaxLevelAfter_break->SetText(
            TextUtils::GetText(TEXT_MAX_LEVEL_AFTER, std::to_string(Equip::GetMaxLevel(piece->breakTimes + 1))));
    ctrl->breakState_break->SetCurrentState(maxed ? 1 : 0);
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
        if (candidate->locked) return MessageUtils::ShowText(TEXT_LOCKED);
        if (candidate->breakTimes + enhanced.breakTimes + 1 < 8) {
            if (candidate->level <= 1 && Fresh(*candidate)) return take();
            return MessageUtils::ShowConfirm(TEXT_CONFIRM_VALUABLE, take);
        }
        MessageUtils::ShowConfirm(TEXT_CONFIRM_BREAKS, take);
    };
    engine::Ref<UIEquipEnhanceCtrl> view(ctrl.Get());
    param->confirmHandler = [this, view](const std::vector<std::shared_ptr<Equip>>& picks) {
        if (!view) return;
        breakLimitMaterial = picks.empty() ? nullptr : picks.front();
        if (auto current = Current(); current && breakLimitMaterial) {
            const int32_t breaks = std::min(current->breakTimes + breakLimitMaterial->breakTimes + 1, MAX_BREAKS);
            ctrl->textMaxLevelAfter_break->SetText(
                TextUtils::GetText(TEXT_MAX_LEVEL_AFTER, std::to_string(Equip::GetMaxLevel(breaks))));
        }
    };
    UIManager::Instance().OpenUI("UIEquipSelect", param);
}

void UIEquipEnhance::OnBreakLimitClick() {
    auto piece = Current();
    if (!piece) return;
    if (!breakLimitMaterial) return MessageUtils::ShowText(TEXT_NEED_MATERIAL);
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
    try {
        co_await engine::Delay(EFFECT_MS / 2, token);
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

engine::Task<void> UIEquipEnhance::PlayUpLevelEffect(std::shared_ptr<Equip> equip, int32_t, int32_t, bool, int32_t addLevel,
                                                     int32_t, int32_t) {
    if (Closed() || !ctrl || !equip || equip->equipUid != EquipLogic::Instance().enhanceEquipUid || Tab() != 0) co_return;
    upLevelMaterials.clear();
    upLevelMaterialItems.clear();
    ctrl->textAddLevel_level->GetGameObject().SetActive(addLevel >= 1);
    if (addLevel >= 1) ctrl->textAddLevel_level->SetText(Flat(addLevel));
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
