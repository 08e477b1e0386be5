#pragma once
// Pushes 1501 (one achievement counter) and 1502 (claimed task levels).

#include "CmdAchievement.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class AchievementHandler {
public:
    // Fires OnAchievementValueChanged also when no counters are held.
    static void OnPushAchievementValue(const Proto::CmdPushAchievementValueRspMsg& msg);
    // Ignored whole (no event) while no tasks are held.
    static void OnPushAchievementTaskUpdate(const Proto::CmdPushAchievementTaskUpdateRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&AchievementHandler::OnPushAchievementValue>(CmdCode::PushAchievementValue),
        Push<&AchievementHandler::OnPushAchievementTaskUpdate>(CmdCode::PushAchievementTaskUpdate),
    };
};

}  // namespace game
