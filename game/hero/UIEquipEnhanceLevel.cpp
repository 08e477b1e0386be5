// The enhancement window's level-up tab: the food places, the food choosers, the automatic
// pick (the rule is EquipLogic's) and the level-up request.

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
// Given to ShowError when the gold does not cover LevelUpGold; no request is sent in that case.
constexpr int32_t ERROR_GOLD_SHORT = 804;
}  // namespace

size_t UIEquipEnhance::FoodCount(const std::vector<std::shared_ptr<Equip>>& pieces,
                                 const std::map<int32_t, int32_t>& items) const {
    return EquipLogic::FoodPlaces(pieces, items);
}

// Tells whether the food already fills the piece. With no current piece it answers true, so the
// choosers refuse to add anything.
bool UIEquipEnhance::PreviewFull(const std::vector<std::shared_ptr<Equip>>& pieces,
                                 const std::map<int32_t, int32_t>& items) const {
    auto piece = Current();
    return !piece || EquipLogic::FoodFills(*piece, pieces, items);
}

// The cost follows the base experience of the saved choice, while the preview uses
// GetEquipMaterialExp; the two amounts come from separate calls and should not be swapped. Without
// a piece or its row the cost is 0.
int32_t UIEquipEnhance::LevelUpGold() const {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row) return 0;
    return row->LevelUpGold(EquipLogic::GetEquipMaterialBaseExp(upLevelMaterials, upLevelMaterialItems));
}

// Draws only from its arguments, not from the current piece, so that the level-up tween can pass
// values in between.
void UIEquipEnhance::ShowLevelBar(int32_t level, int32_t exp, int32_t cap) {
    ctrl->textLevel_level->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_LEVEL, {std::to_string(level), std::to_string(cap)}));
    // Above level 99 no further row is looked up: the text reads 0 of 0 and the bar is full.
    if (level > 99) {
        ctrl->textExp_level->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_EXP, {"0", "0"}));
        ctrl->imageExpBar_level->SetFillAmount(1);
        return;
    }
    // The row of the next level holds the experience needed to reach it. At level 4 with 30
    // experience, a row 5 asking 120 gives a fill of 0.25. Without a row the need is 0 and the bar
    // is shown full, which also avoids a division by zero.
    const PropEquipLevel* next = PropEquipLevel::Get(level + 1);
    const int32_t need = next ? next->exp : 0;
    ctrl->textExp_level->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_EXP, {std::to_string(exp), std::to_string(need)}));
    ctrl->imageExpBar_level->SetFillAmount(need > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(need), 0.0f, 1.0f) : 1.0f);
}

// Takes the bar back to the piece's real state by hiding every sign of a preview. Callers that
// want a preview run PreviewSideUpLevel after this, since the reverse order would hide it again.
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
    // At its maximum level the piece gets the other state, and the food places and the cost are
    // left undrawn.
    if (piece->level >= piece->GetMaxLevel()) {
        ctrl->levelStat_level->SetCurrentState(1);
        return;
    }
    ctrl->levelStat_level->SetCurrentState(0);
    // The chosen items in id order, then the chosen pieces, then empty places.
    size_t place = 0;
    // The counter place runs on through all three loops. With five places, two item kinds and one
    // piece, the items take places 0 and 1, the piece takes 2, and 3 and 4 are cleared. Each item
    // kind takes one place whatever its count, and food beyond the last place is not drawn.
    for (const auto& [itemId, count] : upLevelMaterialItems)
        if (place < materialPlaces.size()) materialPlaces[place++]->UpdateEquip(nullptr, itemId, count);
    for (const auto& food : upLevelMaterials)
        if (place < materialPlaces.size()) materialPlaces[place++]->UpdateEquip(food, 0, 0);
    for (; place < materialPlaces.size(); ++place) materialPlaces[place]->UpdateEquip(nullptr, 0, 0);
    ctrl->textCost_level->SetText(StringUtils::GetShowedNumber(LevelUpGold()) + "/" +
                                  StringUtils::GetShowedNumber(CurrencyDataManager::Instance().gold));
}

// Previews the saved choice; the food chooser uses the other overload for picks that are not
// confirmed yet.
void UIEquipEnhance::PreviewSideUpLevel() { PreviewSideUpLevel(upLevelMaterials, upLevelMaterialItems); }

// Shows what the given food would do to the piece without changing it: the main stat, the added
// experience, the levels gained and the new stats. The lists are passed in so that the open
// chooser can preview its own picks.
void UIEquipEnhance::PreviewSideUpLevel(const std::vector<std::shared_ptr<Equip>>& pieces,
                                        const std::map<int32_t, int32_t>& items) {
    auto piece = Current();
    const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
    if (!row || piece->level > 99) return;
    const int32_t addExp = EquipLogic::GetEquipMaterialExp(pieces, items);
    const EquipLevelPreview preview = EquipLogic::PreviewEquipLevelUp(*piece, addExp);
    // Only the level is previewed here; the star stays as it is.
    PreviewSideMainStat(
        EquipLogic::GetEquipAttrValue(row->attrValue, row->attrLvGrow, row->attrStarGrow, preview.level, piece->star));
    const bool added = addExp >= 1;
    ctrl->textAddExp_level->GetGameObject().SetActive(added);
    ctrl->imageExpBarPreview_level->GetGameObject().SetActive(added);
    if (added) ctrl->textAddExp_level->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_ADD_EXP, std::to_string(addExp)));
    const bool levelled = preview.level > piece->level;
    ctrl->textAddLevel_level->GetGameObject().SetActive(levelled);
    if (levelled) {
        ctrl->textAddLevel_level->SetText(heroview::FlatAddition(preview.level - piece->level));
        // A gained level means the added experience runs past the end of the current bar, so the
        // preview bar is filled completely.
        ctrl->imageExpBarPreview_level->SetFillAmount(1);
    } else {
        const PropEquipLevel* next = PropEquipLevel::Get(piece->level + 1);
        // The fallback of 1 keeps the division below valid when there is no next row or it asks
        // for nothing. With a need of 100, a previewed experience of 75 fills 0.75.
        const float need = next && next->exp > 0 ? static_cast<float>(next->exp) : 1.0f;
        ctrl->imageExpBarPreview_level->SetFillAmount(std::clamp(static_cast<float>(preview.exp) / need, 0.0f, 1.0f));
    }
    PreviewNewStats(*piece, preview.level);
}

// Splits the stat additions between the two levels into new lines, up to four stats in all, and
// strengthenings of stats. With 3 stats held and 2 additions, one line is previewed as new and the
// text counts 1 strengthening.
void UIEquipEnhance::PreviewNewStats(const Equip& piece, int32_t toLevel) {
    const int32_t count = EquipLogic::GetStatAddCountWithLevel(piece.level, toLevel);
    const auto held = static_cast<int32_t>(piece.stats->size());
    // The lower bound of 0 matters when the piece already holds four stats or more: every addition
    // then counts as a strengthening.
    const int32_t shown = std::max(0, std::min(count, 4 - held));
    // Starts after the lines of the held stats, which stay as drawn. Lines past the new ones are
    // hidden, which also clears an earlier, larger preview.
    for (int32_t i = held; i < static_cast<int32_t>(statLines.size()); ++i) {
        if (i < held + shown)
            statLines[static_cast<size_t>(i)]->PreviewNewStat();
        else
            statLines[static_cast<size_t>(i)]->GetGameObject().SetActive(false);
    }
    ctrl->textAddStatOther->GetGameObject().SetActive(count - shown >= 1);
    if (count - shown >= 1) ctrl->textAddStatOther->SetText(TextUtils::GetText(ConstText::TEXT_EQUIP_STAT_STRENTHEN, std::to_string(count - shown)));
}

// Opens the chooser on copies of the saved food, so picks made there do not touch the window's
// lists. Only the confirm handler writes them back.
void UIEquipEnhance::OpenFoodChooser() {
    auto piece = Current();
    if (!piece) return;
    auto param = std::make_shared<UIEquipSelectParam>();
    param->mulSelect = true;
    *param->selectedEquips = upLevelMaterials;
    *param->equipMaterialSelCount = upLevelMaterialItems;
    const int64_t enhanced = piece->equipUid;
    // Worn pieces and the piece being enhanced are not offered as food. The uid is captured by
    // value, so the filter does not hold the piece itself.
    param->filter = [enhanced](const Equip& e) { return e.equippedHeroUid == 0 && e.equipUid != enhanced; };
    const auto comparison = EquipSorter::GetComparisonByType(EquipSortType::SORT_BY_UPLEVEL_MATERIAL);
    param->sorter = [comparison](const EquipItemData& a, const EquipItemData& b) { return comparison(a, b); };
    param->materialItem = true;
    param->disableLocked = true;
    // The handlers are stored inside param, so a strong capture would make it own itself and never
    // be freed.
    std::weak_ptr<UIEquipSelectParam> weak = param;
    // A piece is picked only when add is called. The tests run in order: locked, no place left,
    // experience already full, and last a question if the piece is not untouched.
    param->selectHandler = [this, weak](std::shared_ptr<Equip> candidate, UIEquipSelectParam::Continue add) {
        auto live = weak.lock();
        if (!live) return;
        if (candidate->locked) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NOT_SELECTABLE_LOCK);
        if (FoodCount(*live->selectedEquips, *live->equipMaterialSelCount) >= EquipLogic::MAX_FOOD)
            return MessageUtils::ShowText(ConstText::TEXT_EQUIP_MATERIAL_NUM_LIMIT, {std::to_string(EquipLogic::MAX_FOOD)});
        if (PreviewFull(*live->selectedEquips, *live->equipMaterialSelCount)) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_EXP_OVERFLOW);
        if (EquipLogic::IsUntouched(*candidate)) return add();
        MessageUtils::ShowConfirm(ConstText::TEXT_EQUIP_ENHANCE_EQUIP_MATERIAL_CONFIRM, add);
    };
    param->addItemHandler = [this, weak](int32_t itemId, UIEquipSelectParam::Continue add) {
        auto live = weak.lock();
        if (!live) return;
        const auto& items = *live->equipMaterialSelCount;
        // An item kind already chosen needs no new place, so one more of it may pass when the
        // places are full. If item 7 is chosen and item 8 is not, 7 goes on to the experience test
        // and 8 gets the limit message.
        if (FoodCount(*live->selectedEquips, items) < EquipLogic::MAX_FOOD || items.contains(itemId)) {
            if (PreviewFull(*live->selectedEquips, items)) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_EXP_OVERFLOW);
            return add();
        }
        MessageUtils::ShowText(ConstText::TEXT_EQUIP_MATERIAL_NUM_LIMIT, {std::to_string(EquipLogic::MAX_FOOD)});
    };
    engine::Ref<UIEquipEnhanceCtrl> view(ctrl.Get());
    // Returns to the real values and then previews the chooser's own lists. The food places behind
    // it keep showing the saved choice.
    param->selectUpdateHandler = [this, view, weak] {
        auto live = weak.lock();
        if (!view || !live) return;
        UpdateEquipLevelBar();
        UpdateSide();
        PreviewSideUpLevel(*live->selectedEquips, *live->equipMaterialSelCount);
    };
    // The saved lists were not changed, so their preview is simply drawn again, if there is
    // anything in them.
    param->cancelHandler = [this, view] {
        if (!view) return;
        UpdateEquipLevelBar();
        UpdateSide();
        if (!upLevelMaterials.empty() || !upLevelMaterialItems.empty()) PreviewSideUpLevel();
    };
    // The pieces come from the argument but the item counts come from param, so nothing is saved
    // once param is gone.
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
    // The pick works on a copy, so the outcomes that return with a message leave the saved choice
    // as it was.
    EquipFood food{upLevelMaterials, upLevelMaterialItems};
    const auto& items = ItemDataManager::Instance();
    switch (EquipLogic::PickAutoFood(*piece, food, EquipDataManager::Instance().Equips(),
                                     [&items](int32_t id) { return items.GetItemNum(id); })) {
        case AutoFoodPick::PlacesFull:
            return MessageUtils::ShowText(ConstText::TEXT_EQUIP_MATERIAL_NUM_LIMIT, {std::to_string(EquipLogic::MAX_FOOD)});
        case AutoFoodPick::ExpFull:
            return MessageUtils::ShowText(ConstText::TEXT_EQUIP_EXP_OVERFLOW);
        case AutoFoodPick::NothingToAdd:
            return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NO_AUTO_SELECT);
        case AutoFoodPick::Added:
            break;
    }
    // Both lists are replaced together before the preview and the places are drawn, since both
    // read them.
    upLevelMaterials = std::move(food.pieces);
    upLevelMaterialItems = std::move(food.items);
    PreviewSideUpLevel();
    UpdateEquipLevel();
}

// Checks for food first, then for gold, and asks about high-star food last, so the player is not
// asked about a request that would be refused here.
void UIEquipEnhance::OnUpLevelClick() {
    auto piece = Current();
    if (!piece) return;
    if (upLevelMaterials.empty() && upLevelMaterialItems.empty()) return MessageUtils::ShowText(ConstText::TEXT_EQUIP_NEED_MATERIAL);
    if (CurrencyDataManager::Instance().gold < LevelUpGold()) return MessageUtils::ShowError(ERROR_GOLD_SHORT);
    const int64_t uid = piece->equipUid;
    // The uid is fixed now, but the food lists are read when send runs.
    auto send = [this, uid] { EquipLogic::Instance().UpLevelEquip(uid, upLevelMaterials, upLevelMaterialItems).Forget(); };
    // Food of three stars or more, which the automatic choice may take as it is fresh, is named
    // before it is used up.
    const bool starred = std::any_of(upLevelMaterials.begin(), upLevelMaterials.end(),
                                     [](const auto& food) { return food && food->star >= HIGH_STAR_FOOD; });
    if (!starred) return send();
    // The question may be answered after the window has closed. As send holds a plain this, it
    // runs only if the window still exists and is open.
    std::weak_ptr<IUIView> keep = shared_from_this();
    MessageUtils::ShowConfirm(ConstText::TEXT_EQUIP_HIGH_STAR_MATERIAL_CONFIRM, [keep, send] {
        if (auto window = keep.lock(); window && !window->Closed()) send();
    },
                              {std::to_string(HIGH_STAR_FOOD)});
}

}  // namespace game
