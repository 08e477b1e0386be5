/*
 * Shows the selected dungeon stage before it is entered: up to three battle conditions and a
 * reward preview. The stage comes from DungeonLogic, which must hold its id before the window
 * loads. The go button closes the window and lets DungeonLogic enter the stage.
 */
#include "game/explore/UIDungeonEnter.h"

#include "game/config/PropDungeonStage.h"
#include "game/config/PropEquipPool.h"
#include "game/config/PropReward.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/social/SocialViewUtils.h"

namespace game {

namespace {

constexpr int32_t kRewardEquipPool = 5;
constexpr int32_t kRewardEquip = 6;
constexpr float kGoCircleExtraHeight = 50;

}  // namespace

engine::Label* UIDungeonEnterCtrl::Condition(size_t i) const {
    engine::Label* const labels[] = {textCondition0, textCondition1, textCondition2};
    // An index past the three labels gives null, which the caller skips.
    return i < std::size(labels) ? labels[i] : nullptr;
}

void UIDungeonEnterCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonGo, "buttonGo");
    b(textCondition0, "textCondition0");
    b(textCondition1, "textCondition1");
    b(textCondition2, "textCondition2");
    b(rewardPreview, "rewardPreview");
    RelayoutBuilt(b, buttonClose);
}

// Only the first reward row decides. If its type is 5, its parameter is taken as a pool id and the
// whole list is replaced by one type 6 entry per item of that pool; otherwise the rows are
// returned as they are. An unknown or empty pool gives an empty list.
std::vector<RewardPreviewInfo> UIDungeonEnter::StageRewardPreview(int32_t rewardId) {
    std::vector<RewardPreviewInfo> list;
    for (const PropReward* row : PropReward::GetById(rewardId))
        if (row) list.push_back(RewardPreviewInfo::ValueOf(*row));
    if (list.empty() || list.front().rewardType != kRewardEquipPool) return list;
    const int32_t pool = list.front().rewardParam;
    list.clear();
    for (const PropEquipPool* row : PropEquipPool::GetById(pool))
        if (row) list.push_back(RewardPreviewInfo::ValueOf(kRewardEquip, row->equipId, -1));
    return list;
}

void UIDungeonEnter::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { OnCloseClick(); });
    ctrl->buttonGo->onClick.Add([this] { OnGoClick(); });
    const PropDungeonStage* stage = PropDungeonStage::Get(DungeonLogic::Instance().dungeonStageId);
    // The buttons are wired before this return, so the window can still be closed when the stage
    // has no config row.
    if (!stage) return;
    ExploreBattlePort& battles = ExploreBattlePort::Get();
    for (size_t i = 0; i < 3; ++i) {
        engine::Label* label = ctrl->Condition(i);
        if (!label) continue;
        // A condition needs both its type and its parameter. With two types but one parameter,
        // only the first label gets text and the others are cleared.
        const bool has = i < stage->battleCond.size() && i < stage->battleCondParam.size();
        label->SetText(has ? battles.BattleCondText(stage->battleCond[i], stage->battleCondParam[i]) : std::string());
    }
    if (ctrl->rewardPreview) {
        std::vector<RewardPreviewInfo> list = StageRewardPreview(stage->reward);
        ctrl->rewardPreview->SetRewards(list);
    }
}

void UIDungeonEnter::OnGoClick() {
    // Nothing of the window is used after closing; the stage to enter is held by DungeonLogic.
    Close();
    DungeonLogic::Instance().EnterStage();
}

UIRect UIDungeonEnter::GetMaskRect(const std::string& partName) {
    if (partName != "Go" || !ctrl || !ctrl->buttonGo) return {};
    return RectOfPart(&ctrl->buttonGo->GetGameObject());
}

UIRect UIDungeonEnter::GetCircleRect(const std::string& partName) {
    if (partName != "Go" || !ctrl || !ctrl->buttonGo) return {};
    return RectOfPart(&ctrl->buttonGo->GetGameObject(), 0, kGoCircleExtraHeight);
}

}  // namespace game
