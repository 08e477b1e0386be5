#pragma once
// What the network layer needs of the window layer: the two input blocks and the reconnect
// window. The window manager registers its implementation at start-up; until it does, the
// calls do nothing. Main thread only.

#include "game/core/Service.h"

namespace game {

class NetUiPort : public Service<NetUiPort> {
public:
    virtual ~NetUiPort() = default;

    // The request layer's block, set while a blocking request runs.
    virtual void BlockInteractionNet() = 0;
    virtual void UnblockInteractionNet() = 0;
    // The general block, set while a reconnection runs.
    virtual void BlockInteraction() = 0;
    virtual void UnblockInteraction() = 0;
    // "UIReconnect", shown while a reconnection runs.
    virtual void OpenReconnectWindow() = 0;
    virtual void CloseReconnectWindow() = 0;
};

}  // namespace game
