// The tutorial guides the player has finished or skipped.

#include "CmdGuide.pb.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/rules/CampaignRules.h"

namespace localserver {

void AddGuideRules(RuleBook& book) {
    // Recorded once; a guide reported again (the client asks until its reply is in) stays done.
    book.On<Proto::CmdCompleteGuideReqMsg, Proto::CmdCompleteGuideRspMsg>(
        game::CmdCode::CompleteGuide, [](Turn& turn, const Proto::CmdCompleteGuideReqMsg& req, auto&) {
            const int32_t id = req.guideid();
            if (!turn.tables["PropGuide"].Find(id)) Refuse(SandboxError::kWrongParam, "no guide " + std::to_string(id));
            auto& guides = turn.state.Get<Proto::CmdLoadGuideDataRspMsg>();
            const auto& done = guides.completedguides();
            if (std::find(done.begin(), done.end(), id) != done.end()) {
                turn.note = "guide " + std::to_string(id) + " was done already";
                return;
            }
            guides.add_completedguides(id);
            Proto::CmdPushUpdateGuideRspMsg push;
            push.add_completedguides(id);
            turn.Push(game::CmdCode::PushUpdateGuide, push);
            turn.note = "guide " + std::to_string(id) + " done";
        });
}

}  // namespace localserver
