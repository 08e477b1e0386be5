/*
 * Fills the stage window from the selection held in DungeonLogic, where dungeonType is the kind
 * and dungeonSubType the chosen stone, 0 for none. Tab changes, a stone's challenge and the back
 * button change that selection first and then call UpdateTab, which decides between the stone list
 * and a ladder of stages. Rows are filled from config by id, and their clicks write the choice
 * back to DungeonLogic. The mask and circle queries look up a live row for the tutorial highlight.
 * The builders make the same parts in code that the Bind methods name.
 */
#include "game/explore/UIDungeonStage.h"

#include <algorithm>
#include <string>

#include "engine/text/Format.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/config/ConstFunctionality.h"
#include "game/config/PropDungeon.h"
#include "game/config/PropDungeonStage.h"
#include "game/config/PropDungeonStone.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/explore/ExploreViewParts.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/player/RewardLogic.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/RedDotDailyCheck.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/GuidePort.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Energy an entry costs, shown on every open stage row.
constexpr const char* kEntryCostText = "20";
// The kind whose ladders sit one level below a stone list; it has to agree with the id of "Stone"
// in the dungeon map's table.
constexpr int32_t kStoneKind = 3;
// Sizes both the built tab group and the badge loop in OnLoadSuccess. That loop's array has one
// entry per tab field, so raising this number alone would read past its end.
constexpr int32_t kTabCount = 4;
constexpr engine::Vec2 kListSize{1000, 600};
// In a list 600 high, rows of 180 leave room for three whole rows (540) before any spacing.
constexpr engine::Vec2 kRowSize{980, 180};

// Gives the same path as the map's icon, so the icon and the tab of kind 3 both follow
// "Explore/Dungeon/3".
std::string BadgePath(int32_t dungeonId) { return "Explore/Dungeon/" + std::to_string(dungeonId); }

RewardPreview& AddPreview(engine::GameObject& parent) {
    auto& object = parent.CreateChild("rewardPreview");
    object.UseTransform<engine::RectTransform>().SetSizeDelta({500, 120});
    auto& preview = object.AddComponent<RewardPreview>();
    DecorateViewElement(preview);
    return preview;
}

// The state counts must cover the indexes that UpdateContent sets: conditionState takes a count of
// 0 to 3, and difficultyState takes difficulty 1 to 3 as index 0 to 2.
void BuildStageRow(engine::GameObject& object) {
    auto& cell = AddCellFrame<DungeonStageCell>(object, kRowSize);
    cell.stageState = &AddBuiltStates(object, "stageState", 2);
    cell.textName = &AddBuiltLabel(object, "textName");
    cell.textTip = &AddBuiltLabel(object, "textTip");
    cell.costState = &AddBuiltStates(object, "costState", 2);
    cell.costIconState = &AddBuiltStates(object, "costIconState", 2);
    cell.textCost = &AddBuiltLabel(object, "textCost");
    cell.conditionState = &AddBuiltStates(object, "conditionState", 4);
    cell.difficultyState = &AddBuiltStates(object, "difficultyState", 3);
    cell.buttonChallenge = &AddBuiltButton(object, "buttonChallenge");
    cell.buttonQuickPass = &AddBuiltButton(object, "buttonQuickPass");
    auto& maxObj = object.CreateChild("maxObj");
    maxObj.UseTransform<engine::RectTransform>();
    cell.maxObj = &maxObj;
    cell.rewardPreview = &AddPreview(object);
}

// A stone row has no cost label or quick pass. Its five element states take element 1 to 5 as
// index 0 to 4.
void BuildStoneRow(engine::GameObject& object) {
    auto& cell = AddCellFrame<DungeonStoneCell>(object, kRowSize);
    cell.stageState = &AddBuiltStates(object, "stageState", 2);
    cell.textName = &AddBuiltLabel(object, "textName");
    cell.textTip = &AddBuiltLabel(object, "textTip");
    cell.costState = &AddBuiltStates(object, "costState", 2);
    cell.elementState = &AddBuiltStates(object, "elementState", 5);
    cell.buttonChallenge = &AddBuiltButton(object, "buttonChallenge");
    cell.rewardPreview = &AddPreview(object);
}

// Undoes the scroll stop set by GetFisrtCellMaskRect. The window is looked up anew, and nothing
// happens if it, its view, the list or the scroll rect is absent.
void ReenableStageScroll() {
    auto* window = UIManager::Instance().GetUI<UIDungeonStage>();
    UIDungeonStageCtrl* view = window ? window->Ctrl() : nullptr;
    if (view && view->stageList && view->stageList->scrollRect) view->stageList->scrollRect->SetEnabled(true);
}

// A row counts as shown when it is active in the hierarchy and its Index is 0 or more; a null grid
// gives an empty list. Use a row's Index and not its place in the result to tell which item it
// shows.
template <class CellT>
std::vector<CellT*> ShownRows(engine::Component* grid) {
    std::vector<CellT*> rows;
    if (!grid) return rows;
    for (CellT* cell : grid->GetGameObject().GetComponentsInChildren<CellT>())
        if (cell->GetGameObject().ActiveInHierarchy() && cell->Index >= 0) rows.push_back(cell);
    return rows;
}

// The index is a position in the list given to UpdateContents, not a stage or stone id. The result
// is null when no shown row carries it, so callers must test it.
template <class CellT>
CellT* ShownRowAt(engine::Component* grid, int32_t index) {
    for (CellT* cell : ShownRows<CellT>(grid))
        if (cell->Index == index) return cell;
    return nullptr;
}

}  // namespace

void ShowRewardWithoutExp(RewardPreview* preview, int32_t rewardId) {
    if (!preview) return;
    std::vector<RewardPreviewInfo> list = RewardLogic::Instance().GetRewardPreviewList(rewardId);
    // Filters the local list only: a group with types 1, 2 and 6 previews as 2 and 6, and other
    // users of the group still get all three.
    std::erase_if(list, [](const RewardPreviewInfo& info) { return info.rewardType == 1; });
    preview->SetRewards(list);
}

// ---- rows ---------------------------------------------------------------------------------

void DungeonCell::UpdateContent(const int32_t& dungeonId) {
    // Alternates two looks by id: kind 1 gives 0, kind 2 gives 1, kind 3 gives 0 again.
    if (auto* state = indexState.Get()) state->SetCurrentState((dungeonId + 1) % 2);
    const PropDungeon* kind = PropDungeon::Get(dungeonId);
    if (!kind) return;
    if (auto* label = textName.Get()) label->SetText(kind->name);
    // The config tip is the format string and the current energy its argument, so the number shown
    // is as recent as the last UpdateContent call.
    if (auto* label = textTip.Get()) label->SetText(engine::Format(kind->tip, ExploreCampaignPort::Get().CurrentEnergy()));
    // The image load is started and not awaited, so the texts can be on screen before the art is.
    if (imageBackground)
        ResourceUtils::LoadImage(std::string(Paths::DUNGEON_IMAGE_ROOT) + kind->image, false, std::vector{imageBackground.Get()})
            .Forget();
    if (imageTitle)
        ResourceUtils::LoadImage(std::string(Paths::DUNGEON_IMAGE_ROOT) + kind->titleImage, false, std::vector{imageTitle.Get()})
            .Forget();
    if (auto* badge = redDot.Get()) badge->Bind(RedDotRoot::Instance().Path(BadgePath(dungeonId)));
}

void DungeonCell::Bind(ViewBinder& b) {
    b(indexState, "indexState");
    b(imageTitle, "imageTitle");
    b(textName, "textName");
    b(textTip, "textTip");
    b(imageBackground, "imageBackground");
    b(redDot, "redDot");
}

// The handlers capture a Ref instead of this and resolve it at click time. They read stageId only
// then, so a row given another stage needs no new handler. Run this once per row, because a second
// call would add each handler again.
void DungeonStageCell::Initialize() {
    GridViewCell<int32_t>::Initialize();
    if (auto* b = buttonChallenge.Get())
        b->onClick.Add([ref = engine::Ref<DungeonStageCell>(this)] {
            if (auto* cell = ref.Get()) cell->OnButtonChallengeClick();
        });
    if (auto* b = buttonQuickPass.Get())
        b->onClick.Add([ref = engine::Ref<DungeonStageCell>(this)] {
            if (auto* cell = ref.Get()) cell->OnButtonQuickPassClick();
        });
}

void DungeonStageCell::UpdateContent(const int32_t& id) {
    // Kept for the challenge click, which has no other way to know which stage the row shows.
    stageId = id;
    const PropDungeonStage* stage = PropDungeonStage::Get(id);
    if (!stage) return;
    const DungeonLogic& logic = DungeonLogic::Instance();
    if (auto* label = textName.Get()) label->SetText(DungeonLogic::StageNameText(stage->name));
    if (auto* state = difficultyState.Get()) state->SetCurrentState(stage->difficulty - 1);
    if (auto* state = conditionState.Get()) state->SetCurrentState(logic.GetConditionCount(id));
    if (auto* label = textTip.Get()) {
        // The level tip is a separate test from IsUnlock below. With needLevel 20, a player of
        // level 19 sees the tip and one of level 20 does not.
        const bool below = FunctionalityLogic::PlayerLevel() < stage->needLevel;
        label->GetGameObject().SetActive(below);
        if (below) label->SetText("角色等级" + std::to_string(stage->needLevel) + "级开启");
    }
    // Shown when the next id has no stage or is still locked: with stage 5 open and 6 locked, row
    // 5 shows it. This counts on the ids of a ladder being consecutive.
    if (auto* max = maxObj.Get()) max->SetActive(!PropDungeonStage::Get(id + 1) || !logic.IsUnlock(id + 1));
    // Both branches set stageState and costState, so a row refilled with another stage does not
    // keep the old look. A locked row leaves the cost text and icon state as they were.
    if (logic.IsUnlock(id)) {
        if (auto* state = stageState.Get()) state->SetCurrentState(1);
        if (auto* state = costState.Get()) state->SetCurrentState(1);
        if (auto* label = textCost.Get()) label->SetText(kEntryCostText);
        if (auto* state = costIconState.Get()) state->SetCurrentState(1);
    } else {
        if (auto* state = stageState.Get()) state->SetCurrentState(0);
        if (auto* state = costState.Get()) state->SetCurrentState(0);
    }
    ShowRewardWithoutExp(rewardPreview.Get(), stage->reward);
}

// OpenUI gets no parameter here, so the stage id travels through DungeonLogic and has to be stored
// before the popup opens.
void DungeonStageCell::OnButtonChallengeClick() {
    DungeonLogic::Instance().dungeonStageId = stageId;
    UIManager::Instance().OpenUI("UIDungeonEnter");
    ReenableStageScroll();
}

void DungeonStageCell::Bind(ViewBinder& b) {
    b(stageState, "stageState");
    b(textName, "textName");
    b(textTip, "textTip");
    b(costState, "costState");
    b(costIconState, "costIconState");
    b(textCost, "textCost");
    b(conditionState, "conditionState");
    b(difficultyState, "difficultyState");
    b(buttonChallenge, "buttonChallenge");
    b(buttonQuickPass, "buttonQuickPass");
    b(maxObj, "maxObj");
    b(rewardPreview, "rewardPreview");
}

void DungeonStoneCell::Initialize() {
    GridViewCell<int32_t>::Initialize();
    if (auto* b = buttonChallenge.Get())
        b->onClick.Add([ref = engine::Ref<DungeonStoneCell>(this)] {
            if (auto* cell = ref.Get()) cell->OnButtonChallengeClick();
        });
}

// The weekday decides the look of a stone row, where a stage row goes by IsUnlock. One test drives
// both stageState and costState: 1 on a day the stone is open, 0 on other days.
void DungeonStoneCell::UpdateContent(const int32_t& stoneId) {
    subType = stoneId;
    const PropDungeonStone* stone = PropDungeonStone::Get(stoneId);
    if (!stone) return;
    if (auto* label = textName.Get()) label->SetText(stone->name);
    if (auto* state = elementState.Get()) state->SetCurrentState(stone->element - 1);
    ShowRewardWithoutExp(rewardPreview.Get(), stone->reward);
    if (auto* label = textTip.Get()) label->SetText(DungeonLogic::StoneTipText(*stone));
    const int32_t open = stone->IsOpenOn(DungeonLogic::TodayWeekday()) ? 1 : 0;
    if (auto* state = stageState.Get()) state->SetCurrentState(open);
    if (auto* state = costState.Get()) state->SetCurrentState(open);
}

// Storing a nonzero sub type before UpdateTab is what makes the window swap the stone list for
// that stone's ladder; in the other order it would draw the stones again.
void DungeonStoneCell::OnButtonChallengeClick() {
    DungeonLogic::Instance().dungeonSubType = subType;
    if (auto* window = UIManager::Instance().GetUI<UIDungeonStage>(); window && window->Ctrl()) window->UpdateTab();
    RedDotDailyChecks::Instance().dungeonStoneDailyCheck.MarkChecked();
    // The guide is told last, when the ladder is already filled.
    GuidePort::Get().CheckNextStep(4, std::string("UIDungeonStage,SubStage"));
}

void DungeonStoneCell::Bind(ViewBinder& b) {
    b(stageState, "stageState");
    b(textName, "textName");
    b(textTip, "textTip");
    b(costState, "costState");
    b(elementState, "elementState");
    b(buttonChallenge, "buttonChallenge");
    b(rewardPreview, "rewardPreview");
}

// Leaves redDot unset, which UpdateContent allows for.
void DecorateViewElement(DungeonCell& cell) {
    engine::GameObject& object = cell.GetGameObject();
    if (auto* rect = engine::RectOf(object)) rect->SetSizeDelta(kRowSize);
    cell.indexState = &AddBuiltStates(object, "indexState", 2);
    cell.imageTitle = &object.CreateChild("imageTitle").AddComponent<engine::Image>();
    cell.textName = &AddBuiltLabel(object, "textName");
    cell.textTip = &AddBuiltLabel(object, "textTip");
    cell.imageBackground = &object.CreateChild("imageBackground").AddComponent<engine::Image>();
}

void DecorateViewElement(DungeonStageGridView& grid) {
    BuildCellGrid<DungeonStageGridView, DungeonStageCell>(grid.GetGameObject(), grid, &BuildStageRow, kListSize);
}

void DecorateViewElement(DungeonStoneGridView& grid) {
    BuildCellGrid<DungeonStoneGridView, DungeonStoneCell>(grid.GetGameObject(), grid, &BuildStoneRow, kListSize);
}

// ---- the window ---------------------------------------------------------------------------

void UIDungeonStageCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(stageList, "stageList");
    b(stoneList, "stoneList");
    b(header, "header");
    b(textTitle, "textTitle");
    b(viewState, "viewState");
    b(tabGroup, "tabGroup");
    b(redDotTab1, "redDotTab1");
    b(redDotTab2, "redDotTab2");
    b(redDotTab3, "redDotTab3");
    b(redDotTab4, "redDotTab4");
    b(objTabStone, "objTabStone");
    b(objTabEquip, "objTabEquip");
    // These calls follow the bindings because they take the pointers the bindings fill. The two
    // view states are 0 for a ladder and 1 for the stone list.
    BuildStates(b, viewState, 2);
    BuildTabs(b, tabGroup, kTabCount);
    RelayoutBuilt(b, buttonClose);
}

void UIDungeonStage::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIDungeonStageCtrl& view = *ctrl;
    view.buttonClose->onClick.Add([this] { OnCloseClick(); });
    view.buttonBack->onClick.Add([this] { OnBackClick(); });
    // The initial selection is made before the subscription, so it raises no change.
    view.tabGroup->SetSelectedIndex(DungeonLogic::Instance().dungeonType - 1);
    view.tabGroup->onSelectedChanged.Add([this](int32_t index) { OnTabGroupSelectedChanged(index); });
    RedDot* tabs[] = {view.redDotTab1, view.redDotTab2, view.redDotTab3, view.redDotTab4};
    // Tab index i stands for kind i + 1, so the third tab (index 2) binds "Explore/Dungeon/3".
    for (int32_t i = 0; i < kTabCount; ++i)
        if (tabs[i]) tabs[i]->Bind(RedDotRoot::Instance().Path(BadgePath(i + 1)));
    // The initial selection raised no event, so the first fill has to be asked for here.
    UpdateTab();
    UpdateFunctionality();
}

// Hides the stone and equipment tabs until their gates unlock. Gold and experience have no gate in
// the dungeon map's table, so their tabs are left alone.
void UIDungeonStage::UpdateFunctionality() {
    if (!ctrl) return;
    const FunctionalityLogic& gates = FunctionalityLogic::Instance();
    if (ctrl->objTabStone) ctrl->objTabStone->SetActive(gates.IsUnlock(ConstFunctionality::FUNC_DUNGEON_STONE));
    if (ctrl->objTabEquip) ctrl->objTabEquip->SetActive(gates.IsUnlock(ConstFunctionality::FUNC_DUNGEON_EQUIP));
}

// SelectDungeon also drops the chosen stone, so returning to the stone tab starts at the stone
// list and not at the last ladder.
void UIDungeonStage::OnTabGroupSelectedChanged(int32_t index) {
    DungeonLogic::Instance().SelectDungeon(index + 1);
    UpdateTab();
}

// Draws the window for the current selection and does nothing before the view exists. A weekly
// kind with sub type 0 shows its stones; a weekly kind with a stone chosen, or any other kind,
// shows a ladder.
void UIDungeonStage::UpdateTab() {
    if (!ctrl) return;
    const DungeonLogic& logic = DungeonLogic::Instance();
    const PropDungeon* kind = PropDungeon::Get(logic.dungeonType);
    if (kind && kind->week && logic.dungeonSubType == 0) {
        ctrl->viewState->SetCurrentState(1);
        UpdateDungeonStone();
        return;
    }
    ctrl->viewState->SetCurrentState(0);
    UpdateDungeonStage();
    auto& checks = RedDotDailyChecks::Instance();
    // Showing the ladder counts as the day's visit for these kinds. The stone check is marked in
    // DungeonStoneCell::OnButtonChallengeClick instead, so merely opening the stone list does not
    // mark it.
    switch (logic.dungeonType) {
        case 1: checks.dungeonGoldDailyCheck.MarkChecked(); break;
        case 2: checks.dungeonExpDailyCheck.MarkChecked(); break;
        case 4: checks.dungeonEquipDailyCheck.MarkChecked(); break;
        default: break;
    }
}

void UIDungeonStage::ShowHeader(int32_t dungeonId) {
    if (ctrl->header) ctrl->header->UpdateContent(dungeonId);
    const PropDungeon* kind = PropDungeon::Get(dungeonId);
    // A kind without a config row gives an empty title, so the previous kind's name does not stay
    // up.
    if (ctrl->textTitle) ctrl->textTitle->SetText(kind ? kind->name : std::string());
}

void UIDungeonStage::UpdateDungeonStone() {
    const int32_t type = DungeonLogic::Instance().dungeonType;
    ShowHeader(type);
    std::vector<const PropDungeonStone*> stones;
    for (const PropDungeonStone* stone : PropDungeonStone::GetByType(type))
        if (stone) stones.push_back(stone);
    // Sorting comes before both the id list and the open index are made, so a position means the
    // same stone in each.
    std::sort(stones.begin(), stones.end(), [](auto* a, auto* b) { return a->id < b->id; });
    dungeonStoneList.clear();
    for (const PropDungeonStone* stone : stones) dungeonStoneList.push_back(stone->id);
    // Computed from the same sorted stones that fill the grid, so the result serves directly as a
    // row Index in FindStoneCell and JumpTo. The previous value is passed in as the third
    // argument.
    openStoneIndex = DungeonLogic::OpenStoneIndex(stones, DungeonLogic::TodayWeekday(), openStoneIndex);
    ctrl->stoneList->UpdateContents(dungeonStoneList);
}

void UIDungeonStage::UpdateDungeonStage() {
    const DungeonLogic& logic = DungeonLogic::Instance();
    ShowHeader(logic.dungeonType);
    const PropDungeon* kind = PropDungeon::Get(logic.dungeonType);
    // The stages of a weekly kind are filed under the stone, those of other kinds under the kind
    // itself. Kind 1 looks up ladder 1, while a weekly kind with stone 12 chosen looks up ladder
    // 12.
    const int32_t ladder = kind && kind->week ? logic.dungeonSubType : logic.dungeonType;
    dungeonStageList.clear();
    // Unlike the stones, the stages are not sorted here: rows keep the order of GetByType, and
    // "FirstRow" means the first of that order.
    for (const PropDungeonStage* stage : PropDungeonStage::GetByType(ladder))
        if (stage) dungeonStageList.push_back(stage->id);
    ctrl->stageList->UpdateContents(dungeonStageList);
}

// Goes back one level at a time. In a stone's ladder it clears the sub type, which UpdateTab then
// reads to draw the stones again; from the stone list or another kind it closes the window. The
// close button skips this step.
void UIDungeonStage::OnBackClick() {
    DungeonLogic& logic = DungeonLogic::Instance();
    if (logic.dungeonType == kStoneKind && logic.dungeonSubType != 0) {
        logic.dungeonSubType = 0;
        UpdateTab();
        return;
    }
    Close();
}

DungeonStageCell* UIDungeonStage::FindFirstCell() const {
    return ctrl ? ShownRowAt<DungeonStageCell>(ctrl->stageList, 0) : nullptr;
}

DungeonStoneCell* UIDungeonStage::FindStoneCell() const {
    return ctrl ? ShownRowAt<DungeonStoneCell>(ctrl->stoneList, openStoneIndex) : nullptr;
}

// Besides giving the rect, this stops the stage list from scrolling, so the button stays under the
// highlight; the row's challenge click turns scrolling on again. The stop comes after the button
// is found, so an empty result does not lock the list.
UIRect UIDungeonStage::GetFisrtCellMaskRect() {
    DungeonStageCell* cell = FindFirstCell();
    if (!cell || !cell->buttonChallenge) return {};
    if (ctrl->stageList->scrollRect) ctrl->stageList->scrollRect->SetEnabled(false);
    return RectOfPart(&cell->buttonChallenge->GetGameObject());
}

UIRect UIDungeonStage::GetFisrtCellCircleRect() {
    DungeonStageCell* cell = FindFirstCell();
    return cell && cell->buttonChallenge ? RectOfPart(&cell->buttonChallenge->GetGameObject()) : UIRect{};
}

UIRect UIDungeonStage::GetStoneCellMaskRect() {
    if (!ctrl) return {};
    // The jump comes first so that the open stone's row is among the shown rows when FindStoneCell
    // looks for it. The circle query does not jump and finds the row only while it is shown.
    ctrl->stoneList->JumpTo(openStoneIndex, Alignment::Middle);
    DungeonStoneCell* cell = FindStoneCell();
    if (!cell || !cell->buttonChallenge) return {};
    if (ctrl->stoneList->scrollRect) ctrl->stoneList->scrollRect->SetEnabled(false);
    return RectOfPart(&cell->buttonChallenge->GetGameObject());
}

UIRect UIDungeonStage::GetStoneCellCircleRect() {
    DungeonStoneCell* cell = FindStoneCell();
    return cell && cell->buttonChallenge ? RectOfPart(&cell->buttonChallenge->GetGameObject()) : UIRect{};
}

// Not a plain query: "FirstRow" stops the stage list and "OpenStone" moves and stops the stone
// list, while GetCircleRect changes nothing. Other names give an empty rect.
UIRect UIDungeonStage::GetMaskRect(const std::string& partName) {
    if (partName == "FirstRow") return GetFisrtCellMaskRect();
    if (partName == "OpenStone") return GetStoneCellMaskRect();
    return {};
}

UIRect UIDungeonStage::GetCircleRect(const std::string& partName) {
    if (partName == "FirstRow") return GetFisrtCellCircleRect();
    if (partName == "OpenStone") return GetStoneCellCircleRect();
    return {};
}

}  // namespace game
