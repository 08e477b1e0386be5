/*
 * Lists the story chapters and, for the selected one, its stages, each of which can be replayed.
 * Loading fills the chapter grid and selects the first entry; every selection then rebuilds the
 * stage grid from the config tables. Cells are given only an id and look up their texts, images
 * and lock state themselves, measuring progress against StageDataManager's StageId. The builders
 * at the top and the DecorateViewElement overloads put together the same grids and cells in code,
 * for views that come without them.
 */
#include "game/campaign/UIRecall.h"

#include <algorithm>
#include <string>

#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageLogic.h"
#include "game/config/ConstText.h"
#include "game/config/PropEquip.h"
#include "game/config/PropHero.h"
#include "game/config/PropPlotChapter.h"
#include "game/config/PropStage.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/core/TextUtils.h"

namespace game {

namespace {

// Sizes for grids built in code; the labels take their width from the cell as well.
constexpr engine::Vec2 kListSize{1000, 600};
constexpr engine::Vec2 kCellSize{300, 120};

engine::Label& AddLabel(engine::GameObject& parent, const std::string& name) {
    auto& object = parent.CreateChild(name);
    object.UseTransform<engine::RectTransform>().SetSizeDelta({kCellSize.x, 40});
    auto& label = object.AddComponent<engine::Label>();
    // The label lies over the cell's button and must not take the presses meant for it.
    label.raycastTarget = false;
    return label;
}

// Two looks (0 and 1) that change nothing in a built view; a template gives them content.
CompositeStateHolder& AddTwoLooks(engine::GameObject& object, const std::string& name) {
    auto& holder = object.CreateChild(name).AddComponent<CompositeStateHolder>();
    holder.states->resize(2);
    return holder;
}

// Builds what the two grids share: a clipped viewport, the content that scrolls in it, and one
// cell to serve as the template. `buildCell` adds the parts that differ between the cell types.
template <class Grid, class CellT, class Build>
void BuildRecallGrid(Grid& grid, Build buildCell) {
    engine::GameObject& object = grid.GetGameObject();
    if (auto* rect = engine::RectOf(object)) rect->SetSizeDelta(kListSize);
    object.AddComponent<engine::RectMask2D>();
    auto& content = object.CreateChild("content");
    // Needed before RectOf is asked for the content's rect below.
    content.UseTransform<engine::RectTransform>();
    auto& scroll = object.AddComponent<engine::ScrollRect>();
    scroll.content = engine::Ref<engine::RectTransform>(engine::RectOf(content));
    grid.scrollRect = engine::Ref<engine::ScrollRect>(&scroll);
    auto& cellObject = object.CreateChild("cell");
    cellObject.UseTransform<engine::RectTransform>().SetSizeDelta(kCellSize);
    auto& button = cellObject.AddComponent<engine::Button>();
    cellObject.AddComponent<engine::Image>();
    auto& cell = cellObject.AddComponent<CellT>();
    cell.button = &button;
    buildCell(cellObject, cell);
    // The template itself stays hidden; the grid gets it by reference.
    cellObject.SetActive(false);
    grid.cell = engine::Ref<CellT>(&cell);
}

}  // namespace

void PlotChapterCell::UpdateContent(const int32_t& chapterId) {
    // Without a context the cell shows as not selected.
    const bool selected = Context && Index == Context->SelectedIndex;
    if (auto* state = selectState.Get()) state->SetCurrentState(selected ? 1 : 0);
    const PropStage* passed = PropStage::Get(StageDataManager::Instance().StageId);
    const int32_t passedChapter = passed ? passed->chapter : 0;
    // Chapters are locked by comparing ids with the chapter of the stage in StageId. If that stage
    // belongs to chapter 3, chapters 1 to 3 are open and 4 is locked. When StageId has no row the
    // chapter counts as 0, so every positive id is locked. An id of 0 never shows the lock.
    if (auto* state = lockState.Get()) state->SetCurrentState(chapterId != 0 && chapterId > passedChapter ? 1 : 0);
    const PropPlotChapter* chapter = PropPlotChapter::Get(chapterId);
    // A missing chapter row gives an empty text, which clears whatever the labels showed before.
    const std::string no = chapter ? chapter->no : std::string();
    if (auto* label = textName.Get()) label->SetText(no);
    if (auto* label = textName2.Get()) label->SetText(no);
    // The chapter's icon is the id of an equipment row, whose image is the one loaded.
    const PropEquip* icon = chapter ? PropEquip::Get(chapter->icon) : nullptr;
    if (icon && imageIcon)
        ResourceUtils::LoadImage(std::string(Paths::EQUIP_ITEM_ICON_ROOT) + icon->image, std::vector{imageIcon.Get()}).Forget();
}

void PlotChapterCell::Bind(ViewBinder& b) {
    b(selectState, "selectState");
    b(lockState, "lockState");
    b(imageIcon, "imageIcon");
    b(textName, "textName");
    b(textName2, "textName2");
}

void RecallCell::Initialize() {
    GridViewCell<int32_t>::Initialize();
    // The go button replays without testing the lock; the cell's look decides whether it shows.
    if (engine::Button* go = buttonGo.Get())
        go->onClick.Add([ref = engine::Ref<RecallCell>(this)] {
            if (RecallCell* cell = ref.Get()) StageLogic::Instance().StartPlot(cell->stageId, true);
        });
}

void RecallCell::UpdateContent(const int32_t& id) {
    stageId = id;
    // Here the stage ids are compared directly: with StageId 12, stage 12 is open and 13 is
    // locked.
    if (auto* state = lockState.Get()) state->SetCurrentState(id != 0 && id > StageDataManager::Instance().StageId ? 1 : 0);
    const PropStage* stage = PropStage::Get(id);
    if (!stage) return;
    if (auto* label = textName.Get()) label->SetText(stage->name);
    if (auto* label = textNo.Get()) label->SetText(TextUtils::GetText(ConstText::TEXT_STAGE_NO, {std::to_string(stage->number)}));
    const PropHero* hero = PropHero::Get(stage->hero);
    if (hero && imageBg)
        ResourceUtils::LoadImage(std::string(Paths::CHARACTER_BANNER_ROOT) + hero->image, std::vector{imageBg.Get()}).Forget();
}

void RecallCell::Bind(ViewBinder& b) {
    b(lockState, "lockState");
    b(imageBg, "imageBg");
    b(textNo, "textNo");
    b(textName, "textName");
    b(buttonGo, "buttonGo");
}

// The child names match those in PlotChapterCell::Bind, and the fields are filled here directly.
void DecorateViewElement(PlotChapterGridView& grid) {
    BuildRecallGrid<PlotChapterGridView, PlotChapterCell>(grid, [](engine::GameObject& object, PlotChapterCell& cell) {
        cell.selectState = &AddTwoLooks(object, "selectState");
        cell.lockState = &AddTwoLooks(object, "lockState");
        cell.imageIcon = &object.CreateChild("imageIcon").AddComponent<engine::Image>();
        cell.textName = &AddLabel(object, "textName");
        cell.textName2 = &AddLabel(object, "textName2");
    });
}

void DecorateViewElement(RecallGridView& grid) {
    BuildRecallGrid<RecallGridView, RecallCell>(grid, [](engine::GameObject& object, RecallCell& cell) {
        cell.lockState = &AddTwoLooks(object, "lockState");
        cell.imageBg = &object.CreateChild("imageBg").AddComponent<engine::Image>();
        cell.textNo = &AddLabel(object, "textNo");
        cell.textName = &AddLabel(object, "textName");
        auto& go = object.CreateChild("buttonGo");
        // Smaller than the cell, so the go button covers only 120 by 60 of its 300 by 120.
        go.UseTransform<engine::RectTransform>().SetSizeDelta({120, 60});
        go.AddComponent<engine::Image>();
        cell.buttonGo = &go.AddComponent<engine::Button>();
    });
}

void UIRecallCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(chapterList, "chapterList");
    b(textChapterNo, "textChapterNo");
    b(textChapterName, "textChapterName");
    b(stageList, "stageList");
}

void UIRecall::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    chapterList.clear();
    for (const auto& [id, row] : PropPlotChapter::GetData())
        if (row) chapterList.push_back(row->id);
    // Sorted so that the chapters stand in ascending id order whatever order the table gives. A
    // cell's index is a position in this list, and SelectChapter relies on that.
    std::sort(chapterList.begin(), chapterList.end());
    ctrl->chapterList->OnCellClicked([this](int32_t index) { SelectChapter(index); });
    ctrl->chapterList->UpdateContents(chapterList);
    // Selects the first chapter so the stage grid is filled from the start. With no chapters at
    // all, index 0 is out of range and the stage grid is simply emptied.
    SelectChapter(0);
}

// Serves both the first selection and the clicks. The lock is not tested, so a locked chapter can
// be selected too and its stages are listed with their own lock looks.
void UIRecall::SelectChapter(int32_t index) {
    if (!ctrl) return;
    ctrl->chapterList->UpdateSelection(index);
    // Must be set before UpdateStageList, which reads the index from the field.
    selectedIndex = index;
    UpdateStageList();
}

void UIRecall::UpdateStageList() {
    stageList.clear();
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    // With 5 chapters, 0 to 4 pass and 5 empties the grid.
    if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= chapterList.size()) {
        ctrl->stageList->UpdateContents(stageList);
        return;
    }
    const PropPlotChapter* chapter = PropPlotChapter::Get(chapterList[static_cast<size_t>(selectedIndex)]);
    if (!chapter) return;
    ctrl->textChapterNo->SetText(chapter->no);
    ctrl->textChapterName->SetText(chapter->title);
    for (const PropStage* stage : PropStage::GetByChapter(chapter->id))
        if (stage) stageList.push_back(stage->id);
    // Ascending ids, the same order the lock test in RecallCell uses, so open stages come before
    // locked ones.
    std::sort(stageList.begin(), stageList.end());
    ctrl->stageList->UpdateContents(stageList);
}

}  // namespace game
