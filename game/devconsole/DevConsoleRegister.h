#pragma once
// The console window's entry of the start-up registration (GameRegister): the window, the
// components its template names, and the window layer's console port, which the main screen
// asks before it counts presses on its hidden console button.

namespace game {

struct DevConsoleRegister {
    // UIDebug with its list and cell components, and the console port.
    static void RegisterDebugWindow();
};

}  // namespace game
