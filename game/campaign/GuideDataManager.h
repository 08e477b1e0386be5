#pragma once
// The server's record of the completed tutorial guides: loaded at the join (command 1600),
// extended by push 1601 and by successful completion replies, emptied at logout.

#include <cstdint>
#include <set>

#include "CmdGuide.pb.h"
#include "game/core/BaseDataManager.h"
#include "game/protocol/Proto.h"

namespace game {

class GuideDataManager : public BaseDataManager<GuideDataManager> {
public:
    engine::Task<bool> LoadData() override;
    void ClearData() override;
    void UpdateGuide(const Proto::CmdPushUpdateGuideRspMsg& msg);

    // Recorded by the server (the completion condition is GuideLogic's).
    bool IsGuideComplete(int32_t guideId) const { return completeGuides.count(guideId) > 0; }
    void CompleteGuide(int32_t guideId) { completeGuides.insert(guideId); }

    std::set<int32_t> completeGuides;

private:
    uint64_t generation = 0;
};

}  // namespace game
