#pragma once
// The form lessons in id order: passed ones replayable, the current one open, later ones
// locked; opening the list switches the lesson badge off for the game day.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/explore/TrainViews.h"
#include "game/ui/BoundCell.h"
#include "game/ui/GridView.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

struct LessonItemData {
    int32_t type = 1;
    int32_t id = 0;
    bool operator==(const LessonItemData&) const = default;
};

class LessonCell : public BoundCell<GridViewCell<LessonItemData>> {
public:
    static constexpr int32_t STATE_CURRENT = 0;
    static constexpr int32_t STATE_LOCKED = 1;
    static constexpr int32_t STATE_PASSED = 2;

    engine::Ref<CompositeStateHolder> lessonState;
    engine::Ref<engine::Label> textName;
    engine::Ref<RewardGridView> rewardGridView;
    engine::Ref<engine::GameObject> reward;
    engine::Ref<engine::GameObject> complete;
    engine::Ref<engine::Image> iconLock;
    engine::Ref<engine::Image> bgNormal;
    engine::Ref<engine::Image> bgLock;

    static int32_t StateOf(int32_t lessonId);
    void UpdateContent(const LessonItemData& item) override;
    void Bind(ViewBinder& b) override;
};

class LessonGridView : public CellGridView<LessonItemData, LessonCell> {
public:
    LessonCell* GetCellByIndex(int32_t index) const { return trainview::RowAt<LessonCell>(*this, index); }
};
void DecorateViewElement(LessonGridView& grid);

class UIFormLessonCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    LessonGridView* lessonList = nullptr;

    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonBack, "buttonBack");
        b(lessonList, "lessonList");
    }
};

class UIFormLesson : public UIBase<UIFormLessonCtrl> {
public:
    explicit UIFormLesson(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIFormLesson", std::move(param)) {}
    void UpdateFormLesson();
    // A locked lesson does nothing; the current and the passed ones start their battle.
    void OnLessonListCellClicked(int32_t index);
    // After a lesson's first pass: the next lesson opens.
    engine::Task<void> PlayUnblock();
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

    const std::vector<LessonItemData>& LessonList() const { return lessonList; }

protected:
    void OnLoadSuccess() override;

private:
    std::vector<LessonItemData> lessonList;
};

}  // namespace game
