#pragma once
// The window layer's answers to the layers below it: the network layer's input blocks and
// reconnect window (NetUiPort), and the touch rules' interface hit tests and click effect
// (UIPointerService). Registered once the window root exists.

#include <vector>

#include "game/core/UIPointerService.h"
#include "game/net/NetUiPort.h"

namespace game {

class UINetUiPort : public NetUiPort {
public:
    void BlockInteractionNet() override;
    void UnblockInteractionNet() override;
    void BlockInteraction() override;
    void UnblockInteraction() override;
    void OpenReconnectWindow() override;
    void CloseReconnectWindow() override;
};

class UIPointerServiceImpl : public UIPointerService {
public:
    bool IsPointerOverUI() override;
    std::vector<engine::GameObject*> RaycastUI(engine::Vec2 screenPosition) override;
    void ClickEffect() override;
};

// Registers both ports.
void RegisterUIPorts();

}  // namespace game
