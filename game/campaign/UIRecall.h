#pragma once
// The story replay window: the story chapters in id order, and the stages of the selected
// chapter, each with a go button that replays its story. Chapters after the chapter of the
// last passed stage and stages not yet passed show their locked look.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/BoundCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"
#include "game/ui/UIBase.h"
#include "game/campaign/CampaignRegister.h"

namespace game {

class PlotChapterCell : public BoundCell<GridViewCell<int32_t>> {
public:
    engine::Ref<CompositeStateHolder> selectState;
    engine::Ref<CompositeStateHolder> lockState;
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textName2;

    void UpdateContent(const int32_t& chapterId) override;
    void Bind(ViewBinder& b) override;
};

class RecallCell : public BoundCell<GridViewCell<int32_t>> {
public:
    engine::Ref<CompositeStateHolder> lockState;
    engine::Ref<engine::Image> imageBg;
    engine::Ref<engine::Label> textNo;
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Button> buttonGo;
    int32_t stageId = 0;

    void Initialize() override;
    void UpdateContent(const int32_t& id) override;
    void Bind(ViewBinder& b) override;
};

class PlotChapterGridView : public CellGridView<int32_t, PlotChapterCell> {};
class RecallGridView : public CellGridView<int32_t, RecallCell> {};

void DecorateViewElement(PlotChapterGridView& grid);
void DecorateViewElement(RecallGridView& grid);

class UIRecallCtrl : public UICtrlBase, public CampaignTemplateParts {
public:
    engine::Button* buttonBack = nullptr;
    PlotChapterGridView* chapterList = nullptr;
    engine::Label* textChapterNo = nullptr;
    engine::Label* textChapterName = nullptr;
    RecallGridView* stageList = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIRecall : public UIBase<UIRecallCtrl> {
public:
    explicit UIRecall(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIRecall", std::move(param)) {}

    std::vector<int32_t> chapterList;
    std::vector<int32_t> stageList;
    int32_t selectedIndex = 0;

    void SelectChapter(int32_t index);

protected:
    void OnLoadSuccess() override;

private:
    void UpdateStageList();
};

}  // namespace game
