/*
 * Draws and drives the start window on top of the shared MissionLogic: the chosen heroes live in
 * its missionHeros, while the window itself keeps the filtered hero list, the cursor and whether
 * the player has moved it. Whenever a click here changes a place, UpdateHeroList follows; it
 * rebuilds the list and redraws the three grids and the start button, and the cells ask
 * MissionLogic for their looks as they are drawn. Clicks on heroes arrive as indexes into the list
 * of the last rebuild. The texts depend on startingMissionIndex naming a mission when the window
 * loads.
 */
#include "game/explore/UIMissionStart.h"

#include <algorithm>
#include <string>

#include "game/config/ConstGuide.h"
#include "game/config/ConstText.h"
#include "game/config/PropElement.h"
#include "game/config/PropHero.h"
#include "game/config/PropMission.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/core/TextUtils.h"
#include "game/explore/MissionDataManager.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroSorter.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/ButtonEnhance.h"
#include "game/ui/GuidePort.h"
#include "game/ui/MessageUtils.h"

namespace game {

namespace {

constexpr int32_t kSecondsPerHour = 3600;

void SetLook(CompositeStateHolder* holder, int32_t state) {
    if (holder) holder->SetCurrentState(state);
}

// Takes the vector by value so that missing images can be dropped before the load. Without a
// config row or a target nothing is loaded, and an image keeps what it showed.
void LoadCard(const PropHero* hero, std::vector<engine::Image*> images) {
    std::erase(images, nullptr);
    if (!hero || images.empty()) return;
    ResourceUtils::LoadImage(std::string(Paths::CHARACTER_CARD_ROOT) + hero->iconTeam, images).Forget();
}

// A missing group, or one with nothing selected (negative index), counts as 0, which filters
// nothing.
int32_t Selected(const StateButtonGroup* group) { return group ? std::max(0, group->SelectedIndex()) : 0; }

// A grid laid out as one row of `count` cells.
template <class Grid>
void OneRow(Grid& grid, size_t count) {
    // An empty list still gets one column, so the grid is never given a width of zero. The width
    // is set before ForceInitialize and the callers pass the contents afterwards.
    grid.MaxCellCount(std::max<int32_t>(1, static_cast<int32_t>(count)));
    grid.ForceInitialize();
}

// Null when the starting index names no mission or its id has no config row; callers must check.
const PropMission* PreparedMission() {
    const Mission* slot = MissionDataManager::Instance().GetMission(MissionLogic::Instance().startingMissionIndex);
    return slot ? PropMission::Get(slot->missionId) : nullptr;
}

}  // namespace

// ---- cells --------------------------------------------------------------------------------

void MissionHeroCell::Bind(ViewBinder& b) {
    b(inState, "inState");
    b(elementState, "elementState");
    b(imageBody, "imageBody");
}

void MissionHeroCell::UpdateContent(const MissionHeroItemData& item) {
    const PropHero* hero = item.hero ? PropHero::Get(item.hero->heroId) : nullptr;
    SetLook(inState, item.hero ? 0 : 1);
    // An empty place changes only inState; the element and card of an earlier hero stay set
    // beneath it.
    if (!item.hero) return;
    // Elements count from 1 and looks from 0, so element 3 takes look 2. A hero without a config
    // row falls back to look 0.
    SetLook(elementState, hero ? hero->element - 1 : 0);
    LoadCard(hero, {imageBody});
}

void MissionSendHeroCell::Bind(ViewBinder& b) {
    b(elementState, "elementState");
    b(selectState, "selectState");
    b(imageBody, "imageBody");
    b(imageCover, "imageCover");
}

void MissionSendHeroCell::UpdateContent(const std::shared_ptr<HeroItemData>& item) {
    const Hero* owned = item ? item->hero.get() : nullptr;
    const PropHero* hero = owned ? PropHero::Get(owned->heroId) : nullptr;
    SetLook(elementState, hero ? hero->element - 1 : 0);
    // Read from MissionLogic at draw time, so a new choice shows only once the list is drawn
    // again.
    SetLook(selectState, owned && MissionLogic::Instance().IsHeroSelected(owned->heroUid) ? 1 : 0);
    LoadCard(hero, {imageBody, imageCover});
}

void MissionElementCell::Bind(ViewBinder& b) {
    b(elementState, "elementState");
    b(activeState, "activeState");
}

void MissionElementCell::UpdateContent(const MissionElementItemData& item) {
    SetLook(elementState, item.element - 1);
    // With a count of 2, one placed hero of the element leaves the cell lit (1); the second turns
    // it to 0.
    SetLook(activeState, MissionLogic::Instance().GetElementCount(item.element) < item.count ? 1 : 0);
}

// ---- the window ---------------------------------------------------------------------------

void UIMissionStartCtrl::Bind(ViewBinder& b) {
    b(missionGridView, "missionGridView");
    b(missionSendGridView, "missionSendGridView");
    b(elementGridView, "elementGridView");
    b(buttonBack, "buttonBack");
    b(buttonQuickSet, "buttonQuickSet");
    b(buttonStart, "buttonStart");
    b(elementGroup, "elementGroup");
    b(posGroup, "posGroup");
    b(usageGroup, "usageGroup");
    b(textTitle, "textTitle");
    b(textDescription, "textDescription");
    b(textTime, "textTime");
}

void UIMissionStart::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIMissionStartCtrl& view = *ctrl;
    view.buttonStart->onClick.Add([this] { OnStartClick(); });
    view.buttonBack->onClick.Add([this] { Close(); });
    view.buttonQuickSet->onClick.Add([this] { OnQuickSetClick(); });
    for (StateButtonGroup* group : {view.elementGroup, view.posGroup, view.usageGroup}) {
        // The default is set before the handler is added, so it cannot start a list update through
        // it; the explicit UpdateHeroList below does the first fill for all three groups.
        if (group->SelectedIndex() < 0) group->SetSelectedIndex(0);
        group->onSelectedChanged.Add([this](int32_t) { UpdateHeroList(); });
    }
    view.missionGridView->OnCellClicked([this](int32_t index) { OnMissionCellClick(index); });
    view.missionSendGridView->OnCellClicked([this](int32_t index) { OnMissionSendCellClick(index); });
    UpdateHeroList();
    UpdateMission();
}

void UIMissionStart::UpdateHeroList() {
    if (!ctrl) return;
    const MissionLogic& logic = MissionLogic::Instance();
    const int32_t element = Selected(ctrl->elementGroup);
    const int32_t position = Selected(ctrl->posGroup);
    const int32_t usage = Selected(ctrl->usageGroup);
    list.clear();
    if (const HeroMap* heroes = HeroDataManager::Instance().Heroes()) {
        for (const auto& [uid, hero] : *heroes) {
            const PropHero* row = hero ? PropHero::Get(hero->heroId) : nullptr;
            // Heroes placed in this mission stay in the list and are shown as selected; just those
            // taken by another mission, or without a config row, are left out.
            if (!row || logic.IsHeroSelectedOther(uid)) continue;
            // The three filters must all agree, and 0 lets everything through: element 2, position
            // 0, usage 1 keeps heroes of element 2 and usage 1 in either position.
            if ((element != 0 && element != row->element) || (position != 0 && position != row->position) ||
                (usage != 0 && usage != row->usage))
                continue;
            auto item = std::make_shared<HeroItemData>(hero);
            item->UpdateSort();
            list.push_back(std::move(item));
        }
    }
    // The order matters beyond display: quick set walks this list from the front, and clicks index
    // into it, so the grid must receive the same sorted list.
    HeroItemSorter::SortByType(list, HeroSortType::SORT_BY_SCORE);
    ctrl->missionSendGridView->UpdateContents(list);
    OneRow(*ctrl->missionGridView, logic.missionHeros.size());
    ctrl->missionGridView->UpdateContents(logic.missionHeros);
    const std::vector<MissionElementItemData> needs = logic.ElementItems();
    OneRow(*ctrl->elementGridView, needs.size());
    ctrl->elementGridView->UpdateContents(needs);
    // Drawn grey while a place wants its hero, and still pressed to hear which.
    ShowDimmed(*ctrl->buttonStart, !logic.IsElementEnough());
}

void UIMissionStart::UpdateMission() {
    if (!ctrl) return;
    const PropMission* mission = PreparedMission();
    if (!mission) return;
    SetText(ctrl->textTitle, mission->name);
    SetText(ctrl->textDescription, mission->description);
    // costTime is in seconds and shown in hours: 28800 gives 8.
    SetText(ctrl->textTime,
            TextUtils::GetText(ConstText::TEXT_SYSTEM_HOUR_OF, {std::to_string(mission->costTime / kSecondsPerHour)}));
}

void UIMissionStart::OnStartClick() {
    MissionLogic& logic = MissionLogic::Instance();
    if (logic.IsElementEnough()) {
        logic.StartMission().Forget();
        return;
    }
    std::string wanted;
    // Collects the names of elements still short of their count, joined by "、". A name already in
    // the text is not added again, so two requirements of one element name it once.
    for (const MissionElementItemData& need : logic.ElementItems()) {
        const PropElement* element = PropElement::Get(need.element);
        if (!element || logic.GetElementCount(need.element) >= need.count || wanted.find(element->name) != std::string::npos) continue;
        wanted += (wanted.empty() ? "" : "、") + element->name;
    }
    MessageUtils::ShowText(ConstText::TEXT_MISSION_NEED_ELEMENT, {wanted});
}

void UIMissionStart::OnMissionSendCellClick(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) return;
    const Hero* hero = list[static_cast<size_t>(index)]->hero.get();
    MissionLogic& logic = MissionLogic::Instance();
    // A hero already placed is ignored, so one hero cannot hold two places.
    if (!hero || logic.IsHeroSelected(hero->heroUid)) return;
    // The cursor is stored unchecked by OnMissionCellClick, so its range is tested here before it
    // is used.
    if (editingIndex < 0 || static_cast<size_t>(editingIndex) >= logic.missionHeros.size()) return;
    // Must be counted before the place is overwritten, or there would be nothing to compare with.
    // Once the player has picked a place the value is not needed, and 0 stands in.
    const int32_t before = changeDefaulted ? 0 : logic.ElementFitCount();
    // The ids are copied into the place before UpdateHeroList clears the list that `hero` was
    // reached through; do not use `hero` after that call.
    logic.missionHeros[static_cast<size_t>(editingIndex)].hero = MissionHeroItemData::Hero{hero->heroUid, hero->heroId};
    UpdateHeroList();
    const int32_t last = static_cast<int32_t>(logic.missionHeros.size()) - 1;
    // With three places and the cursor at 0, a fitting hero raises the count from 0 to 1 and the
    // cursor goes to 1. A hero that does not help leaves it there, so the next choice replaces
    // him. It stops at the last place.
    if (!changeDefaulted && editingIndex < last && logic.ElementFitCount() > before) ++editingIndex;
}

void UIMissionStart::OnMissionCellClick(int32_t index) {
    editingIndex = index;
    // Stays set for the rest of the window's life, so the cursor no longer moves by itself.
    changeDefaulted = true;
}

void UIMissionStart::OnQuickSetClick() {
    MissionLogic& logic = MissionLogic::Instance();
    // All places are emptied first, so heroes chosen earlier are free again for the search below.
    for (auto& place : logic.missionHeros) place.hero.reset();
    const std::vector<MissionElementItemData> needs = logic.ElementItems();
    // Place i is matched with requirement i. For elements 2, 2, 3 and listed heroes A (2), B (3),
    // C (2), the places get A, C and B: A is already selected when the second place is searched.
    // Only heroes passing the current filters are considered, and a place without a match stays
    // empty.
    for (size_t i = 0; i < logic.missionHeros.size() && i < needs.size(); ++i) {
        for (const auto& item : list) {
            const Hero* hero = item ? item->hero.get() : nullptr;
            const PropHero* row = hero ? PropHero::Get(hero->heroId) : nullptr;
            if (!row || row->element != needs[i].element || logic.IsHeroSelected(hero->heroUid)) continue;
            logic.missionHeros[i].hero = MissionHeroItemData::Hero{hero->heroUid, hero->heroId};
            break;
        }
    }
    UpdateHeroList();
    GuidePort::Get().CheckNextStep(ConstGuide::NEXT_STEP_UI_STATE, std::string("UIMissionStart,QuickSet"));
}

// Null for an unknown name or before the view exists; both rect methods then return an empty rect.
engine::Button* UIMissionStart::Part(const std::string& partName) const {
    if (!ctrl) return nullptr;
    if (partName == "OneClick") return ctrl->buttonQuickSet;
    if (partName == "Go") return ctrl->buttonStart;
    return nullptr;
}

UIRect UIMissionStart::GetMaskRect(const std::string& partName) {
    engine::Button* part = Part(partName);
    return part ? RectOfPart(&part->GetGameObject()) : UIRect{};
}

UIRect UIMissionStart::GetCircleRect(const std::string& partName) {
    engine::Button* part = Part(partName);
    return part ? RectOfPart(&part->GetGameObject(), 0, CIRCLE_GROW) : UIRect{};
}

}  // namespace game
