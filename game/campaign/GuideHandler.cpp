/*
 * Hands the server's guide push to GuideDataManager, which merges it in.
 */
#include "game/campaign/GuideHandler.h"

#include "game/campaign/GuideDataManager.h"

namespace game {

void GuideHandler::OnPushUpdateGuide(const Proto::CmdPushUpdateGuideRspMsg& msg) {
    GuideDataManager::Instance().UpdateGuide(msg);
}

}  // namespace game
