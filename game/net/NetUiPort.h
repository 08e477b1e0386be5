#pragma once
// What the network layer needs of the window layer: the two input blocks and the reconnect
// window. The window manager registers its implementation at start-up; until it does, the
// calls do nothing. Main thread only.

#include "game/core/InputBlock.h"
#include "game/core/Service.h"

namespace game {

class NullNetUiPort;

class NetUiPort : public Service<NetUiPort> {
public:
    using Null = NullNetUiPort;
    virtual ~NetUiPort() = default;

    // The request layer's block, held while a blocking request runs.
    virtual InputBlock BlockInteractionNet() = 0;
    // The general block, held while a reconnection runs.
    virtual InputBlock BlockInteraction() = 0;
    // "UIReconnect", shown while a reconnection runs.
    virtual void OpenReconnectWindow() = 0;
    virtual void CloseReconnectWindow() = 0;
};

// No window layer: no block is held and no window opens.
class NullNetUiPort final : public NetUiPort {
public:
    InputBlock BlockInteractionNet() override { return {}; }
    InputBlock BlockInteraction() override { return {}; }
    void OpenReconnectWindow() override {}
    void CloseReconnectWindow() override {}
};

}  // namespace game
