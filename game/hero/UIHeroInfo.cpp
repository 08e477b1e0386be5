/*
 * Runs the hero window: a pager over HeroLogic::heroList, tabs for level, rank and equipment, a
 * constellation and a skill popup. HeroLogic::selectedHero is the shared state: a page turn writes
 * it, UpdateHero redraws the current tab from it, and UpdateHeroSelected points the red dots at
 * it. The action buttons check first, then start a task or open a window, and the redraw comes
 * with OnHeroChanged. Constellation art loads on its own time, and UpdateSkill lays the popup's
 * stars over it when present.
 */
#include "game/hero/UIHeroInfo.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/config/ConstCost.h"
#include "game/config/ConstFunctionality.h"
#include "game/config/PropHero.h"
#include "game/config/PropHeroLevel.h"
#include "game/config/PropHeroRank.h"
#include "game/config/PropSkill.h"
#include "game/config/PropSkillLevel.h"
#include "game/config/PropSkillSlot.h"
#include "game/config/PropSkillType.h"
#include "game/core/AudioManager.h"
#include "game/core/Paths.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HomeHeroPort.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/SkillLogic.h"
#include "game/player/Player.h"
#include "game/ui/RedDotRoot.h"
#include "game/config/ConstGuide.h"
#include "game/config/ConstText.h"
#include "game/ui/ExploreModesPort.h"
#include "game/ui/GuidePort.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr int32_t SOUND_HERO_LEVEL_UP = 20301;
constexpr int32_t GUIDE_INTERFACE_EVENT = 4;

// A null object is skipped, so a part the template lacks needs no check at the call.
void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
// Takes components and switches their object; a plain GameObject pointer prefers the overload
// above.
template <class C>
void Show(C* component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}

}  // namespace

void HeroPageCell::UpdateContent(const std::shared_ptr<HeroItemData>& item) {
    // A cell given no hero keeps the figure it had.
    if (heroFigure && item && item->hero) heroFigure->ShowHero(item->hero->heroId);
}

void HeroPageCell::UpdatePosition(float position) {
    CommonCell::UpdatePosition(position);
    // Only the page on screen keeps its figure.
    if (heroFigure) heroFigure->GetGameObject().SetActive(std::fabs(position - 0.5f) <= 0.49f);
}

void Constellation::Bind(ViewBinder& b) {
    b(elementState, "elementState");
    b(stars, "stars");
}

// Stars are filed by their own index, not by child order. An index outside the array is ignored
// and a slot without a star stays null, which is why readers of starList check each entry.
void Constellation::Awake() {
    starList.fill(nullptr);
    if (!stars) return;
    for (FortunaStar* star : stars->GetComponentsInChildren<FortunaStar>())
        if (star->index >= 0 && star->index < static_cast<int32_t>(starList.size()))
            starList[static_cast<size_t>(star->index)] = star;
}

void Constellation::UpdateHero(const Hero& hero) {
    // Elements count from 1 and states from 0. A missing config row skips only the element; the
    // stars are still updated.
    if (const PropHero* row = PropHero::Get(hero.heroId); row && elementState) elementState->SetCurrentState(row->element - 1);
    for (FortunaStar* star : starList)
        if (star) star->UpdateSkill(hero);
}

void UIHeroInfoCtrl::Bind(ViewBinder& b) {
    b(heroList, "heroList");
    b(buttonBack, "buttonBack");
    b(elementState, "elementState");
    b(imageHeroTag, "imageHeroTag");
    b(posState, "posState");
    b(usageState, "usageState");
    b(textTitle, "textTitle");
    b(buttonPrev, "buttonPrev");
    b(buttonNext, "buttonNext");
    b(buttonBiography, "buttonBiography");
    b(textHp, "textHp");
    b(textAttack, "textAttack");
    b(textDefense, "textDefense");
    b(textRecovery, "textRecovery");
    b(textSpeed, "textSpeed");
    b(tabState, "tabState");
    b(levelUpState, "levelUpState");
    b(rankUpState, "rankUpState");
    b(buttonLevelUp, "buttonLevelUp");
    b(buttonRankUp, "buttonRankUp");
    b(textNeedExp, "textNeedExp");
    b(needExpState, "needExpState");
    b(costCellRankUp, "costCellRankUp");
    b(textStageLimit, "textStageLimit");
    b(redDotTabAttr, "redDotTabAttr");
    b(redDotTabRank, "redDotTabRank");
    b(redDotRankUp, "redDotRankUp");
    b(redDotLevelUp, "redDotLevelUp");
    b(redDotEquip, "redDotEquip");
    b(redDotSkill, "redDotSkill");
    b(redDotBiography, "redDotBiography");
    b(textHeroStore, "textHeroStore");
    b(levelUpEffect, "levelUpEffect");
    b(levelUpEffect2, "levelUpEffect2");
    b(levelUpEffect3, "levelUpEffect3");
    b(tabGroup, "tabGroup");
    b(equipSlots, "equipSlots");
    b(buttonEquipAll, "buttonEquipAll");
    b(buttonUnequipAll, "buttonUnequipAll");
    b(buttonChangeHomeHero, "buttonChangeHomeHero");
    b(constellContainer, "constellContainer");
    b(buttonRank, "buttonRank");
    b(popupSkill, "popupSkill");
    b(buttonClosePopupSkill, "buttonClosePopupSkill");
    b(falseStars, "falseStars");
    b(imageSkillIcon, "imageSkillIcon");
    b(textSkillSlot, "textSkillSlot");
    b(textSkillName, "textSkillName");
    b(textSkillType, "textSkillType");
    b(textSkillLevel, "textSkillLevel");
    b(textSkillEffectThisLevel, "textSkillEffectThisLevel");
    b(partSkillNextLevelEffect, "partSkillNextLevelEffect");
    b(textSkillEffectNextLevel, "textSkillEffectNextLevel");
    b(partSkillTip, "partSkillTip");
    b(textSkillTip, "textSkillTip");
    b(textSkillInfo, "textSkillInfo");
    b(partActivateCost, "partActivateCost");
    b(activateCostList, "activateCostList");
    b(skillScrollState, "skillScrollState");
    b(partLevelUpCost, "partLevelUpCost");
    b(levelUpCostList, "levelUpCostList");
    b(buttonActivateSkill, "buttonActivateSkill");
    b(buttonLevelUpSkill, "buttonLevelUpSkill");
    b(redDotActivateSkill, "redDotActivateSkill");
    b(redDotLevelUpSkill, "redDotLevelUpSkill");
    b(buttonPrevSkill, "buttonPrevSkill");
    b(buttonNextSkill, "buttonNextSkill");
}

// Null when nothing is selected or the entry has no hero; callers test the result before using it.
std::shared_ptr<Hero> UIHeroInfo::SelectedHero() const {
    const auto& selected = HeroLogic::Instance().selectedHero;
    return selected ? selected->hero : nullptr;
}

// Compares list entries by pointer, not by hero, so an entry kept from before a list rebuild is
// not found and gives -1.
int32_t UIHeroInfo::SelectedIndex() const {
    const auto& logic = HeroLogic::Instance();
    for (size_t i = 0; i < logic.heroList.size(); ++i)
        if (logic.heroList[i] == logic.selectedHero) return static_cast<int32_t>(i);
    return -1;
}

void UIHeroInfo::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    heroview::EnsureStates({ctrl->tabState, ctrl->levelUpState}, 3);
    heroview::EnsureStates({ctrl->rankUpState, ctrl->needExpState, ctrl->skillScrollState}, 2);
    heroview::EnsureStates({ctrl->elementState, ctrl->posState, ctrl->usageState}, 6);
    for (EquipSlot* slot : ctrl->equipSlots->GetComponentsInChildren<EquipSlot>(true)) equipSlotList.push_back(slot);
    // The popup's own star copies, filed by index like the constellation's so that the same number
    // finds both.
    for (FortunaStar* star : ctrl->falseStars->GetComponentsInChildren<FortunaStar>(true))
        if (star->index >= 0 && star->index < static_cast<int32_t>(falseStarList.size()))
            falseStarList[static_cast<size_t>(star->index)] = star;
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->buttonPrev->onClick.Add([this] { ctrl->heroList->SelectPrevCell(); });
    ctrl->buttonNext->onClick.Add([this] { ctrl->heroList->SelectNextCell(); });
    ctrl->heroList->OnSelectionChanged([this](int32_t index) { OnPageSelected(index); });
    ctrl->tabGroup->onSelectedChanged.Add([this](int32_t index) {
        // The state must change before UpdateHero, which reads it to decide which tab to fill.
        ctrl->tabState->SetCurrentState(index);
        UpdateHero();
        if (index == TAB_EQUIP)
            GuidePort::Get().CheckNextStep(ConstGuide::NEXT_STEP_UI_STATE, std::string("UIHeroInfo,Equip"));
    });
    // The window opens on its level tab, shown selected, unless the template chose another.
    if (ctrl->tabGroup->SelectedIndex() < 0) ctrl->tabGroup->SetSelectedIndex(0);
    ctrl->buttonLevelUp->onClick.Add([this] { OnLevelUpClick(); });
    ctrl->buttonRankUp->onClick.Add([this] { OnRankUpClick(); });
    ctrl->buttonEquipAll->onClick.Add([] { EquipLogic::Instance().EquipAll().Forget(); });
    ctrl->buttonUnequipAll->onClick.Add([] { EquipLogic::Instance().UnequipAll().Forget(); });
    ctrl->buttonChangeHomeHero->onClick.Add([this] {
        auto hero = SelectedHero();
        if (hero) HomeHeroPort::Get().ChangeHomeHero(hero->heroId);
    });
    ctrl->buttonBiography->onClick.Add([] { UIManager::Instance().OpenUI("UIHeroBiography"); });
    ctrl->buttonClosePopupSkill->onClick.Add([this] { ctrl->popupSkill->SetActive(false); });
    ctrl->buttonPrevSkill->onClick.Add([this] {
        // Stops at the first slot; UpdateSkill also hides this button there.
        if (selectedSkillIndex > 0) {
            --selectedSkillIndex;
            UpdateSkill();
        }
    });
    ctrl->buttonNextSkill->onClick.Add([this] {
        // The last step taken is from 5 to 6. UpdateSkill hides the button on slot SLOT_COUNT - 1.
        if (selectedSkillIndex <= 5) {
            ++selectedSkillIndex;
            UpdateSkill();
        }
    });
    ctrl->buttonActivateSkill->onClick.Add([this] { OnActivateSkillClick(); });
    ctrl->buttonLevelUpSkill->onClick.Add([this] { OnLevelUpSkillClick(); });
    ctrl->popupSkill->SetActive(false);
    // The pager gets its data first, since SelectedIndex answers with a position in that same
    // list.
    ctrl->heroList->UpdateData(HeroLogic::Instance().heroList);
    ctrl->heroList->SelectCellNow(SelectedIndex());

    ctrl->Subscribe(Events::OnHeroChanged, [this] {
        UpdateHero();
        // A closed popup is not redrawn; OpenSkillPopup draws it afresh.
        if (ctrl->popupSkill->ActiveSelf()) UpdateSkill();
    });
    ctrl->Subscribe(Events::OnHeroListChanged, [this] { OnHeroListChanged(); });
    // Draws the first hero directly, without relying on the pager to report the cell selected
    // above.
    UpdateHero();
    UpdateHeroSelected();
    Show(ctrl->buttonRank, ExploreModesPort::Get().IsUnlock(ConstFunctionality::FUNC_HERO_RANK_UP));
}

// The one place here where browsing changes the shared selection. The red dots are bound again
// because their paths carry the hero's uid.
void UIHeroInfo::OnPageSelected(int32_t index) {
    auto& logic = HeroLogic::Instance();
    if (index < 0 || static_cast<size_t>(index) >= logic.heroList.size()) return;
    logic.selectedHero = logic.heroList[static_cast<size_t>(index)];
    UpdateHero();
    UpdateHeroSelected();
}

void UIHeroInfo::OnHeroListChanged() {
    // The rebuild made new entries; the selection follows its hero (HeroLogic::UpdateHeroList).
    auto& logic = HeroLogic::Instance();
    // A copy, not a reference: if UpdateData reports a page, OnPageSelected overwrites
    // selectedHero. It is put back before SelectedIndex searches for it.
    const auto remembered = logic.selectedHero;
    ctrl->heroList->UpdateData(logic.heroList);
    logic.selectedHero = remembered;
    ctrl->heroList->SelectCellNow(SelectedIndex());
    UpdateHero();
}

// Redraws the common parts and only the tab that is open; the other tabs are filled when they are
// chosen. Without a hero or its config row it returns early and leaves the window as it was.
void UIHeroInfo::UpdateHero() {
    auto& logic = HeroLogic::Instance();
    auto hero = SelectedHero();
    if (!hero) return;
    // Runs before GetSortData is read further down, so the stat labels show the entry's refreshed
    // values.
    logic.selectedHero->UpdateSort();
    const PropHero* row = PropHero::Get(hero->heroId);
    if (!row) return;
    // Heroes of quality 1 get no biography button.
    Show(ctrl->buttonBiography, row->quality > 1);
    // Element, usage and position all count from 1 in the table, hence the - 1 for each holder.
    ctrl->elementState->SetCurrentState(row->element - 1);
    heroview::LoadImage(std::string(Paths::CHARACTER_TAG_ROOT) + row->image, ctrl->imageHeroTag);
    ctrl->usageState->SetCurrentState(row->usage - 1);
    ctrl->posState->SetCurrentState(row->position - 1);

    const auto& store = HeroDataManager::Instance();
    switch (ctrl->tabState->CurrentState()) {
        case 0: {
            ctrl->textTitle->SetText("等级：" + std::to_string(hero->level));
            const PropHeroLevel* level = PropHeroLevel::Get(hero->level);
            // The price of the next level stands in the current level's row and depends on
            // quality. A level without a row asks for 0.
            const int32_t need = level ? HeroLogic::ExpOf(*level, row->quality) : 0;
            // Having exactly enough counts as enough: with 300 needed, 299 gives state 1 and 300
            // gives state 0.
            ctrl->needExpState->SetCurrentState(store.HeroExp() < need ? 1 : 0);
            ctrl->textNeedExp->SetText(StringUtils::GetShowedNumber(store.HeroExp()) + "/" +
                                       StringUtils::GetShowedNumber(need));
            // The top level is known by the missing row after it, so raising the limit takes only
            // more table rows.
            const PropHeroLevel* next = PropHeroLevel::Get(hero->level + 1);
            Show(ctrl->buttonLevelUp, next != nullptr);
            const Player* me = Player::Me();
            // The top level is tested first because the next test reads the next row. If that row
            // unlocks at player level 15, a player at 14 gets state 1 with the limit text, and at
            // 15 state 0. With no player object the limit is not applied.
            if (!next) {
                ctrl->levelUpState->SetCurrentState(2);
            } else if (me && me->level < next->unlockPlayerLevel) {
                ctrl->levelUpState->SetCurrentState(1);
                ctrl->textStageLimit->SetText(TextUtils::GetText(ConstText::TEXT_HERO_NEED_STAGE, std::to_string(next->unlockPlayerLevel)));
            } else {
                ctrl->levelUpState->SetCurrentState(0);
            }
            break;
        }
        case 1: {
            ctrl->textTitle->SetText(HeroLogic::GetRankString(hero->rankLv));
            const PropHeroRank* current = PropHeroRank::Get(hero->rankLv);
            // Both rows are needed: the next one proves there is a rank to reach, the current one
            // holds its cost. At the last rank the holder shows state 1 and no cost is filled.
            if (PropHeroRank::Get(hero->rankLv + 1) && current) {
                ctrl->rankUpState->SetCurrentState(0);
                ctrl->costCellRankUp->UpdateContent(CostInfo::ValueOf(ConstCost::COST_ITEM,
                                                                      HeroLogic::GetRankUpItemId(row->element),
                                                                      HeroLogic::GetRankUpItemNum(*current, row->quality)));
                // A current row with needItemN 0 turns the button off even though a next rank
                // exists.
                ctrl->buttonRankUp->SetInteractable(current->needItemN != 0);
            } else {
                ctrl->rankUpState->SetCurrentState(1);
            }
            break;
        }
        case 2:
            for (EquipSlot* slot : equipSlotList) slot->UpdateContent();
            break;
        default: break;
    }
    const HeroSortData& keys = logic.selectedHero->GetSortData();
    ctrl->textAttack->SetText(std::to_string(keys.attack));
    ctrl->textDefense->SetText(std::to_string(keys.defense));
    ctrl->textHp->SetText(std::to_string(keys.hp));
    ctrl->textRecovery->SetText(std::to_string(keys.recovery));
    ctrl->textSpeed->SetText(std::to_string(keys.speed));
    ctrl->textHeroStore->SetText("评分 " + std::to_string(keys.score));
    // Started without waiting, so the labels above are already set while the art loads.
    UpdateConstellation(hero, std::string(Paths::CONSTELLATION_ROOT) + row->constellation + ".prefab").Forget();
}

// Takes its arguments by value because the coroutine outlives the caller's statement; a reference
// to the address built there would dangle after the first suspension.
engine::Task<void> UIHeroInfo::UpdateConstellation(std::shared_ptr<Hero> hero, std::string address) {
    // The container is held weakly and the window strongly across the wait. Once the load returns,
    // the first tells whether there is still a place to draw and the second whether the window has
    // closed.
    engine::Ref<GOContainer> slot(ctrl->constellContainer);
    auto self = std::static_pointer_cast<UIHeroInfo>(shared_from_this());
    try {
        co_await slot->LoadInstance(std::move(address));
    } catch (const std::exception& e) {
        // Missing art is only logged. The rest of the window works without it, and `constellation`
        // keeps its earlier value.
        engine::LogWarning("hero {}: no constellation art ({})", hero->heroId, e.what());
        co_return;
    }
    if (!slot || self->Closed()) co_return;
    engine::GameObject* shown = slot->containedObject.Get();
    Constellation* widget = shown ? shown->GetComponent<Constellation>() : nullptr;
    // Set even when the loaded object has no Constellation; the reference is then empty and
    // UpdateSkill leaves the overlay stars where they are.
    self->constellation = engine::Ref<Constellation>(widget);
    if (widget) widget->UpdateHero(*hero);
}

void UIHeroInfo::BindBadge(RedDot* badge, const std::string& path) {
    if (badge) badge->Bind(RedDotRoot::Instance().Path(path));
}

// Binds the red dots to the selected hero. For uid 42, "Hero/42/LevelUp" serves both the tab and
// its button, and equipment slot 3 listens to "Hero/42/Equip/3". It runs at load and on a page
// turn, not on each redraw, because the paths depend only on the uid and slot.
void UIHeroInfo::UpdateHeroSelected() {
    auto hero = SelectedHero();
    if (!hero) return;
    const std::string prefix = "Hero/" + std::to_string(hero->heroUid);
    BindBadge(ctrl->redDotTabAttr, prefix + "/LevelUp");
    BindBadge(ctrl->redDotLevelUp, prefix + "/LevelUp");
    BindBadge(ctrl->redDotTabRank, prefix + "/RankUp");
    BindBadge(ctrl->redDotRankUp, prefix + "/RankUp");
    BindBadge(ctrl->redDotEquip, prefix + "/Equip");
    BindBadge(ctrl->redDotSkill, prefix + "/Skill");
    BindBadge(ctrl->redDotBiography, prefix + "/Gift");
    for (EquipSlot* slot : equipSlotList) BindBadge(slot->redDot, prefix + "/Equip/" + std::to_string(slot->slotId));
}

void UIHeroInfo::OpenSkillPopup(int32_t index) {
    ctrl->popupSkill->SetActive(true);
    // Brings a stray index into range, so -1 opens slot 0; UpdateSkill uses the value to index
    // arrays.
    selectedSkillIndex = std::clamp(index, 0, SkillLogic::SLOT_COUNT - 1);
    UpdateSkill();
}

// Redraws the whole popup for selectedSkillIndex, including which buttons, costs and hints apply.
// It is called on opening, on stepping between slots and on hero changes while the popup is open.
void UIHeroInfo::UpdateSkill() {
    auto hero = SelectedHero();
    if (!hero) return;
    const int32_t s = selectedSkillIndex;
    // The overlay copies sit on the constellation's stars; only the chosen one shows.
    Constellation* shownArt = constellation.Get();
    for (int32_t i = 0; i < SkillLogic::SLOT_COUNT; ++i) {
        FortunaStar* copy = falseStarList[static_cast<size_t>(i)];
        if (!copy) continue;
        copy->index = i;
        // Positions are copied on each redraw, since the art may arrive or be replaced after the
        // popup opened.
        if (FortunaStar* star = shownArt ? shownArt->starList[static_cast<size_t>(i)] : nullptr)
            copy->GetTransform().SetPosition(star->GetTransform().Position());
        if (i == s) copy->UpdateSkill(*hero);
        Show(copy->starObj, i == s);
    }
    Show(ctrl->buttonPrevSkill, s != 0);
    Show(ctrl->buttonNextSkill, s != SkillLogic::SLOT_COUNT - 1);
    const int32_t skillId = hero->GetSkillId(s);
    const int32_t level = hero->GetSkillLevel(s);
    const bool unlocked = hero->IsSkillUnlock(s);
    const PropHero* row = PropHero::Get(hero->heroId);
    const PropSkill* skill = PropSkill::Get(skillId);
    // Without a config row the icon is asked for with element 0.
    heroview::LoadImage(SkillLogic::GetSkillIcon(skillId, row ? row->element : 0), ctrl->imageSkillIcon);
    const PropSkillSlot* slot = PropSkillSlot::Get(s);
    ctrl->textSkillSlot->SetText(slot ? slot->name : std::string());
    ctrl->textSkillName->SetText(skill ? skill->name : std::string());
    const PropSkillType* type = skill ? PropSkillType::Get(skill->type) : nullptr;
    ctrl->textSkillType->SetText(type ? type->typeName : std::string());
    ctrl->textSkillLevel->SetText(TextUtils::GetText(ConstText::TEXT_SKILL_LEVEL, std::to_string(level)));

    // The tip starts hidden and the cases below turn it on. The later ones win: a locked skill
    // with no further level ends with the activation text, not the top-level one.
    Show(ctrl->partSkillTip, false);
    auto& skills = SkillLogic::Instance();
    ctrl->textSkillEffectThisLevel->SetText(skills.GetSkillEffectString(*hero, skillId, level));
    // The next level's row decides whether there is anything to raise, as with hero levels.
    const bool hasNext = PropSkillLevel::Get(skillId, level + 1) != nullptr;
    Show(ctrl->partSkillNextLevelEffect, hasNext);
    if (hasNext) {
        ctrl->textSkillEffectNextLevel->SetText(skills.GetSkillEffectString(*hero, skillId, level + 1));
    } else {
        Show(ctrl->partSkillTip, true);
        ctrl->textSkillTip->SetText(TextUtils::GetText(ConstText::TEXT_SKILL_MAX_LEVEL));
    }
    // Everything is switched off first, then at most one case turns on its own cost and button. An
    // unlocked skill at its top level matches no case and keeps just the tip.
    Show(ctrl->buttonActivateSkill, false);
    Show(ctrl->buttonLevelUpSkill, false);
    Show(ctrl->partActivateCost, false);
    Show(ctrl->partLevelUpCost, false);
    ctrl->skillScrollState->SetCurrentState(0);
    if (!unlocked) {
        // Skills open in order: slot 3 can be activated only once slot 2 is unlocked. Slot 0 has
        // no slot before it, and testing s == 0 first avoids asking about slot -1.
        if (s == 0 || hero->IsSkillUnlock(s - 1)) {
            Show(ctrl->partSkillTip, true);
            ctrl->textSkillTip->SetText(TextUtils::GetText(ConstText::TEXT_SKILL_NEED_ACTIVATE));
            Show(ctrl->partActivateCost, true);
            ctrl->skillScrollState->SetCurrentState(1);
            LayOutGrid(*ctrl->activateCostList, false, 1);
            // Activation costs one item whose item id is the hero's own id.
            ctrl->activateCostList->UpdateContents({CostInfo::ValueOf(ConstCost::COST_ITEM, hero->heroId, 1)});
            Show(ctrl->buttonActivateSkill, true);
        } else {
            // The tip names the slot and skill that must come first; a missing row leaves its name
            // blank.
            const PropSkillSlot* previousSlot = PropSkillSlot::Get(s - 1);
            const PropSkill* previousSkill = PropSkill::Get(hero->GetSkillId(s - 1));
            Show(ctrl->partSkillTip, true);
            ctrl->textSkillTip->SetText(TextUtils::GetText(
                ConstText::TEXT_SKILL_NEED_PREVIOUS, {previousSlot ? previousSlot->name : std::string(),
                                                      previousSkill ? previousSkill->name : std::string()}));
        }
    } else if (hasNext) {
        Show(ctrl->partLevelUpCost, true);
        ctrl->skillScrollState->SetCurrentState(1);
        std::vector<CostInfo> costs = SkillLogic::LevelUpCosts(*hero, s);
        const auto count = static_cast<int32_t>(costs.size());
        // Up to three costs pass false with their count, more pass true with 1: two costs give
        // false and 2, five give true and 1. The max keeps an empty list at 1.
        LayOutGrid(*ctrl->levelUpCostList, count > 3, count > 3 ? 1 : std::max(1, count));
        ctrl->levelUpCostList->UpdateContents(std::move(costs));
        Show(ctrl->buttonLevelUpSkill, true);
    }
    ctrl->textSkillInfo->SetText(skill ? skill->description : std::string());
    // The slot is part of the path, so these two dots are bound again at each redraw: slot 3 of
    // hero 42 uses "Hero/42/Skill/3/Activate" and "Hero/42/Skill/3/LevelUp".
    const std::string prefix = "Hero/" + std::to_string(hero->heroUid) + "/Skill/" + std::to_string(s);
    BindBadge(ctrl->redDotActivateSkill, prefix + "/Activate");
    BindBadge(ctrl->redDotLevelUpSkill, prefix + "/LevelUp");
}

void UIHeroInfo::LevelUpEffect() {
    // An effect that is absent or has no animation state yet is skipped; the sound plays
    // regardless.
    for (auto* effect : {ctrl->levelUpEffect, ctrl->levelUpEffect2, ctrl->levelUpEffect3})
        if (effect && effect->State()) effect->State()->SetAnimation(0, "animation", false);
    AudioManager::Instance().PlaySound(SOUND_HERO_LEVEL_UP);
}

void UIHeroInfo::OnLevelUpClick() {
    // The check comes before the request, and nothing is redrawn here; OnHeroChanged does that.
    if (auto hero = SelectedHero(); hero && HeroLogic::CanLevelUpWithMessage(*hero))
        HeroLogic::Instance().LevelUpHero(hero).Forget();
    // Reported for each click, whether or not the level-up was started, and without waiting for
    // its result.
    GuidePort::Get().CheckNextStep(GUIDE_INTERFACE_EVENT, std::string("UIHeroInfo,LevelUp"));
}

void UIHeroInfo::OnRankUpClick() {
    auto hero = SelectedHero();
    // Ranking up is not done here; passing the check only opens the window for it.
    if (hero && HeroLogic::CanRankUpWithMessage(*hero)) UIManager::Instance().OpenUI("UIHeroRankUp");
}

void UIHeroInfo::OnActivateSkillClick() {
    auto hero = SelectedHero();
    // The check looks at the hero alone, while the request names the slot. UpdateSkill offers the
    // button only for a locked slot whose predecessor is open.
    if (hero && SkillLogic::CanActivateWithMessage(*hero))
        SkillLogic::Instance().ActivateSkill(hero, selectedSkillIndex).Forget();
}

void UIHeroInfo::OnLevelUpSkillClick() {
    auto hero = SelectedHero();
    // Unlike activation, the check takes the slot too, and both calls use the slot shown in the
    // popup.
    if (hero && SkillLogic::CanLevelUpWithMessage(*hero, selectedSkillIndex))
        SkillLogic::Instance().LevelUpSkill(hero, selectedSkillIndex).Forget();
}

UIRect UIHeroInfo::GetMaskRect(const std::string& partName) {
    if (partName == "LevelUp") return RectOfPart(&ctrl->buttonLevelUp->GetGameObject());
    if (partName == "Back") return RectOfPart(&ctrl->buttonBack->GetGameObject());
    // EquipPart answers null for names it does not know, which then fall through to the base
    // class.
    if (const engine::GameObject* part = EquipPart(partName)) return RectOfPart(part);
    return UIBase::GetMaskRect(partName);
}

UIRect UIHeroInfo::GetCircleRect(const std::string& partName) {
    // Same names and same order as GetMaskRect, so a part resolves to the same object in both; the
    // two buttons only pass extra values to RectOfPart.
    if (partName == "LevelUp") return RectOfPart(&ctrl->buttonLevelUp->GetGameObject(), 0, 50);
    if (partName == "Back") return RectOfPart(&ctrl->buttonBack->GetGameObject(), 0, 50);
    if (const engine::GameObject* part = EquipPart(partName)) return RectOfPart(part);
    return UIBase::GetCircleRect(partName);
}

// Finds the equipment tab's button or the button of slot 1 by part name. Null means the name is
// unknown or the part is not there, and callers go on to the base class.
const engine::GameObject* UIHeroInfo::EquipPart(const std::string& partName) const {
    if (!ctrl) return nullptr;
    if (partName == "Equip") {
        const auto& tabs = ctrl->tabGroup->stateButtons;
        // The size is tested before the element is read, since the tab group may hold fewer
        // buttons.
        return tabs.size() > static_cast<size_t>(TAB_EQUIP) && tabs[TAB_EQUIP] ? &tabs[TAB_EQUIP]->GetGameObject() : nullptr;
    }
    if (partName == "Slot1")
        for (const EquipSlot* slot : equipSlotList)
            if (slot && slot->slotId == 1 && slot->buttonSlot) return &slot->buttonSlot->GetGameObject();
    return nullptr;
}

}  // namespace game
