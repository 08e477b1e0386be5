#include "game/devconsole/DevConsoleRegister.h"

#include "game/devconsole/DebugCmdScrollView.h"
#include "game/devconsole/DebugDataManager.h"
#include "game/devconsole/UIDebug.h"
#include "game/ui/UIFeaturePort.h"
#include "game/ui/UIWindowRegistry.h"

namespace game {

void DevConsoleRegister::RegisterDebugWindow() {
    RegisterDebugCmdComponents();
    UIWindowRegistry::Instance().Register<UIDebug>();
    UIFeaturePort::Instance().console.enabled = [] { return DebugDataManager::Instance().Enabled; };
}

}  // namespace game
