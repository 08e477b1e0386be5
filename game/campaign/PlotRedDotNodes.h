#pragma once
// The campaign stage badges under "Home/Plot/Plot": one branch per chapter, one leaf per
// stage of it. A stage's badge is lit when it is the current stage, not yet passed, and its
// price is paid or can be paid now (a stage without a price counts as not affordable).

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/RedDotNode.h"

namespace game {

class PlotRootRedDotNode : public RedDotBranchNode {
public:
    std::unique_ptr<RedDotNode> ContructChildNode(int64_t value) override;
    std::vector<int64_t> GetChildValues() override;
};

class PlotChapterRootRedDotNode : public RedDotBranchNode {
public:
    explicit PlotChapterRootRedDotNode(int32_t chapter) : chapter(chapter) {}
    std::unique_ptr<RedDotNode> ContructChildNode(int64_t value) override;
    std::vector<int64_t> GetChildValues() override;

    int32_t chapter = 0;
};

class PlotStageRedDotNode : public RedDotLeafNode {
public:
    explicit PlotStageRedDotNode(int32_t stageId) : stageId(stageId) {}
    void OnInit() override;
    // Currency changes do not re-evaluate it: only stage and item changes do.
    bool IsRedDot() override;

    int32_t stageId = 0;
};

}  // namespace game
