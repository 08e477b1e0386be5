/*
 * Builds the campaign badge tree from the config tables and decides when a stage's badge is lit.
 * The root yields chapter ids, each chapter node yields the ids of its stages, and each id is
 * turned into the child node one level down. Only the stage leaf holds a condition, which it
 * evaluates again on stage and item events.
 */
#include "game/campaign/PlotRedDotNodes.h"

#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageLogic.h"
#include "game/config/PropChapter.h"
#include "game/config/PropStage.h"
#include "game/core/Events.h"
#include "game/player/CostLogic.h"

namespace game {

std::unique_ptr<RedDotNode> PlotRootRedDotNode::ContructChildNode(int64_t value) {
    return std::make_unique<PlotChapterRootRedDotNode>(static_cast<int32_t>(value));
}

std::vector<int64_t> PlotRootRedDotNode::GetChildValues() {
    std::vector<int64_t> values;
    for (const auto& [id, row] : PropChapter::GetData()) values.push_back(id);
    return values;
}

std::unique_ptr<RedDotNode> PlotChapterRootRedDotNode::ContructChildNode(int64_t value) {
    return std::make_unique<PlotStageRedDotNode>(static_cast<int32_t>(value));
}

std::vector<int64_t> PlotChapterRootRedDotNode::GetChildValues() {
    std::vector<int64_t> values;
    for (const PropStage* stage : PropStage::GetByChapter(chapter)) values.push_back(stage->id);
    return values;
}

void PlotStageRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    // Both events are needed: progress and paid prices alter the first checks of IsRedDot, and
    // item counts can alter whether the price is affordable.
    Subscribe(Events::OnStageChanged, [this] { UpdateState(); });
    Subscribe(Events::OnItemChanged, [this] { UpdateState(); });
}

bool PlotStageRedDotNode::IsRedDot() {
    const auto& data = StageDataManager::Instance();
    if (StageLogic::Instance().GetCurrentStage() != stageId || stageId == data.StageId) return false;
    // A paid price lights the badge at once, before affordability matters, since nothing is left
    // to pay.
    if (data.IsStageUnlocked(stageId)) return true;
    const PropStage* stage = PropStage::Get(stageId);
    if (!stage || stage->costType == 0) return false;
    return CostLogic::Instance().CanCost(stage->costType, stage->costParam, stage->costNum);
}

}  // namespace game
