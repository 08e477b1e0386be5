/*
 * Applies each push to AchievementDataManager first and fires the event afterwards, so that a
 * listener which reads the manager, as the achievement badge does, sees the new values.
 */
#include "game/shop/AchievementHandler.h"

#include "game/core/Events.h"
#include "game/shop/AchievementDataManager.h"

namespace game {

void AchievementHandler::OnPushAchievementValue(const Proto::CmdPushAchievementValueRspMsg& msg) {
    AchievementDataManager::Instance().UpdateAchieventValue(msg.type(), msg.value());
    Events::OnAchievementValueChanged.Fire();
}

void AchievementHandler::OnPushAchievementTaskUpdate(const Proto::CmdPushAchievementTaskUpdateRspMsg& msg) {
    if (AchievementDataManager::Instance().UpdateAchieventTask(msg.tasks())) Events::OnAchievementTaskChanged.Fire();
}

}  // namespace game
