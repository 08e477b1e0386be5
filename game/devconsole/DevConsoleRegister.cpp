/*
 * Connects the console window to the window layer: registers the components its template needs,
 * then the window, then a port whose Enabled reads the DebugDataManager flag at each call, so a
 * later change counts at once.
 */
#include "game/devconsole/DevConsoleRegister.h"

#include <memory>

#include "game/devconsole/DebugCmdScrollView.h"
#include "game/devconsole/DebugDataManager.h"
#include "game/devconsole/UIDebug.h"
#include "game/ui/DevConsolePort.h"
#include "game/ui/UIWindowRegistry.h"

namespace game {

namespace {
class DevConsole : public DevConsolePort {
public:
    bool Enabled() override { return DebugDataManager::Instance().Enabled; }
};
}  // namespace

void DevConsoleRegister::RegisterDebugWindow() {
    RegisterDebugCmdComponents();
    UIWindowRegistry::Instance().Register<UIDebug>();
    DevConsolePort::Register(std::make_shared<DevConsole>());
}

}  // namespace game
