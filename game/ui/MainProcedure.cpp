/*
 * Entering asks the guide first; when it starts a story, the home state, the guide-check flag and
 * the main window are all left alone.
 */
#include "game/ui/MainProcedure.h"

#include "game/ui/GuidePort.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

void MainProcedure::OnEnter(StateType) {
    if (GuidePort::Get().StartFirstStoryIfDue()) return;
    MainLogic& main = MainLogic::Instance();
    main.mainState = MainLogic::STATE_HOME;
    main.wouldCheckGuide = true;
    UIManager::Instance().OpenUI<UIMain>();
}

void MainProcedure::OnLeave(StateType) { UIManager::Instance().CloseAllUI(); }

}  // namespace game
