#include "game/ui/MainProcedure.h"

#include "game/ui/UIFeaturePort.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

void MainProcedure::OnEnter(StateType) {
    if (UIFeaturePort::Ask(UIFeaturePort::Instance().guide.startFirstStoryIfDue, false)) return;
    MainLogic& main = MainLogic::Instance();
    main.mainState = MainLogic::STATE_HOME;
    main.wouldCheckGuide = true;
    UIManager::Instance().OpenUI<UIMain>();
}

void MainProcedure::OnLeave(StateType) { UIManager::Instance().CloseAllUI(); }

}  // namespace game
