/*
 * Keeps the roster screen in step with HeroLogic's shared heroList. A hero change or a filter
 * choice runs UpdateHeroList, which has HeroLogic rebuild that list for selectedElement and hands
 * it to the grid. A clicked cell's index is then looked up in the same list. The filter strip
 * slides between two x positions, and `moving` turns away fold and expand clicks until the slide
 * has ended.
 */
#include "game/hero/UIHeroList.h"

#include <algorithm>
#include <string>

#include "engine/anim/Tweens.h"
#include "engine/ui/ScrollRect.h"
#include "game/config/ConstText.h"
#include "game/config/PropElement.h"
#include "game/core/TextUtils.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HeroTeamPort.h"
#include "game/hero/HeroViewUtils.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

void UIHeroListCtrl::Bind(ViewBinder& b) {
    b(heroList, "heroList");
    b(elementFilterList, "elementFilterList");
    b(side, "side");
    b(buttonFold, "buttonFold");
    b(buttonExpand, "buttonExpand");
    b(buttonTeam, "buttonTeam");
    b(textHeroCount, "textHeroCount");
    b(textElement, "textElement");
    b(sideState, "sideState");
}

void UIHeroList::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    heroview::EnsureStates(ctrl->sideState, 2);
    ctrl->heroList->OnCellClicked([this](int32_t index) { OnHeroCellClicked(index); });
    // The list is rebuilt before OnHeroListChanged fires, so its listeners find the new heroList
    // and not the one from before the change.
    ctrl->Subscribe(Events::OnHeroChanged, [this] {
        UpdateHeroList();
        Events::OnHeroListChanged.Fire();
    });
    UpdateHeroList();
    // The screen opens folded without a slide: the cells' state, side state 1 and the x position
    // sideFoldX are set directly, and the cells' state is in place before UpdateData fills the
    // strip.
    ctrl->elementFilterList->SetCustomData(EFCellState::Fold);
    ctrl->sideState->SetCurrentState(1);
    ctrl->side->SetAnchoredPosition({sideFoldX, ctrl->side->AnchoredPosition().y});
    ctrl->elementFilterList->UpdateData(std::vector<int32_t>(elements.begin(), elements.end()));
    // The strip stands on "all", as the list does, before it reports changes.
    ctrl->elementFilterList->SelectCellNow(0);
    ctrl->elementFilterList->OnSelectionChanged([this](int32_t index) { OnSelementSelectChanged(index); });
    ShowElementName();
    ctrl->buttonExpand->onClick.Add([this] { OnExpandClick(); });
    ctrl->buttonFold->onClick.Add([this] { OnFoldClick(); });
    ctrl->buttonTeam->onClick.Add([this] {
        Close();
        HeroTeamPort::Get().OpenTeamSetting();
    });
    if (auto* main = UIManager::Instance().GetUI<UIMain>(); main && UIManager::Instance().IsLoaded<UIMain>() && main->Ctrl())
        main->Ctrl()->background->SetActive(false);
}

void UIHeroList::UpdateHeroList() {
    auto& logic = HeroLogic::Instance();
    logic.UpdateHeroList(selectedElement);
    ctrl->heroList->UpdateContents(logic.heroList);
    ctrl->textHeroCount->SetText(TextUtils::GetText(
        ConstText::TEXT_HERO_COLLECTION, {std::to_string(logic.GetHeroCount()), std::to_string(HeroLogic::GetHeroMaxCount())}));
}

// The index is a place in the strip, not an element id: place 1 gives element 4 and place 3 gives
// element 1. An index outside `elements` leaves the filter as it was.
void UIHeroList::OnSelementSelectChanged(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) return;
    selectedElement = elements[static_cast<size_t>(index)];
    UpdateHeroList();
    ShowElementName();
}

void UIHeroList::ShowElementName() {
    if (selectedElement == 0) {
        ctrl->textElement->SetText("金兰");
    } else {
        const PropElement* row = PropElement::Get(selectedElement);
        ctrl->textElement->SetText(row ? row->name : std::string());
    }
}

// selectedHero must be set before the window opens, because the window takes its hero from there
// and gets no parameter.
void UIHeroList::OnHeroCellClicked(int32_t index) {
    auto& logic = HeroLogic::Instance();
    if (index < 0 || static_cast<size_t>(index) >= logic.heroList.size()) return;
    logic.selectedHero = logic.heroList[static_cast<size_t>(index)];
    UIManager::Instance().OpenUI("UIHeroInfo");
}

// Searches just the cells the grid now shows, so a hero that is in the list but scrolled out of
// view gives null.
HeroCell* UIHeroList::FindCell(int32_t heroId) const {
    for (auto* cell : ctrl->heroList->VisibleCells()) {
        auto* heroCell = static_cast<HeroCell*>(cell);
        if (heroCell->GetGameObject().ActiveInHierarchy() && heroCell->GetHeroId() == heroId) return heroCell;
    }
    return nullptr;
}

UIRect UIHeroList::GetHeroMaskRect(int32_t heroId) {
    auto& list = HeroLogic::Instance().heroList;
    auto it = std::find_if(list.begin(), list.end(), [heroId](const auto& e) { return e->hero && e->hero->heroId == heroId; });
    if (it != list.end()) {
        // Moves the one entry to the front and keeps the order of the rest: A B C D with C wanted
        // becomes C A B D. This reorders HeroLogic's own list, so the grid's indices still match
        // it in OnHeroCellClicked. A hero the current filter leaves out is not found, and nothing
        // moves.
        std::rotate(list.begin(), it, it + 1);
        ctrl->heroList->UpdateContents(list);
    }
    ctrl->heroList->JumpTo(0, Alignment::Upper);
    // The highlighted cell stays where it is from now on.
    scrollLocked = true;
    // Movement is stopped before both axes are locked, so no leftover speed carries the cell away
    // from the rectangle returned below.
    if (engine::ScrollRect* scroll = ctrl->heroList->scrollRect.Get()) {
        scroll->StopMovement();
        scroll->vertical = false;
        scroll->horizontal = false;
    }
    HeroCell* cell = FindCell(heroId);
    return RectOfPart(cell ? &cell->GetGameObject() : &ctrl->heroList->GetGameObject());
}

// Neither reorders nor scrolls; it finds the cell where GetHeroMaskRect has put it, so the mask is
// to be asked for first.
UIRect UIHeroList::GetHeroCircleRect(int32_t heroId) {
    HeroCell* cell = FindCell(heroId);
    return RectOfPart(cell ? &cell->GetGameObject() : &ctrl->heroList->GetGameObject(), -50, -100);
}

// Slides the strip to x in expandTime and, at the end, gives the cells their resting state and
// frees the buttons. A negative endSideState leaves sideState alone.
void UIHeroList::MoveSide(float x, EFCellState end, int32_t endSideState) {
    heroview::SlideSide(ctrl->side, x, expandTime, [this, end, endSideState] {
        ctrl->elementFilterList->SetCustomData(end);
        if (endSideState >= 0) ctrl->sideState->SetCurrentState(endSideState);
        moving = false;
    });
}

// sideState turns to 0 before the slide here, while OnFoldClick leaves the change to 1 until its
// slide is over; the unfolded look thus holds during both movements.
void UIHeroList::OnExpandClick() {
    if (moving) return;
    ctrl->sideState->SetCurrentState(0);
    moving = true;
    ctrl->elementFilterList->StopScroll();
    ctrl->elementFilterList->SetCustomData(EFCellState::Expanding);
    ctrl->elementFilterList->RefreshData();
    MoveSide(sideExpandX, EFCellState::Expand, -1);
}

void UIHeroList::OnFoldClick() {
    if (moving) return;
    moving = true;
    ctrl->elementFilterList->StopScroll();
    ctrl->elementFilterList->SetCustomData(EFCellState::Folding);
    ctrl->elementFilterList->RefreshData();
    MoveSide(sideFoldX, EFCellState::Fold, 1);
}

}  // namespace game
