#pragma once
// The network service: what the player sees when the connection misbehaves. The request
// layer reports every failed request here and asks it to reconnect when it finds no
// connection; the heartbeat check asks it for the heartbeat. Registered at start-up with one
// NetServiceImpl. Main thread only.

#include <cstdint>

#include "engine/core/Task.h"
#include "game/core/Service.h"

namespace game {

class NullNetService;

class NetService : public Service<NetService> {
public:
    using Null = NullNetService;
    virtual ~NetService() = default;

    // A request's failure: its command and its non-zero result code.
    virtual void HandleError(int32_t cmd, int32_t errCode) = 0;
    virtual engine::Task<void> ReconnectAuto() = 0;
    // True when the session is joined (again) afterwards.
    virtual engine::Task<bool> Reconnect() = 0;
    // One heartbeat request; true when the server answered with code 0.
    virtual engine::Task<bool> HeartBeat() = 0;
};

// No network service: failures are not shown, and there is nothing to reconnect to.
class NullNetService final : public NetService {
public:
    void HandleError(int32_t, int32_t) override {}
    engine::Task<void> ReconnectAuto() override { return engine::CompletedTask(); }
    engine::Task<bool> Reconnect() override { return engine::FromResult(false); }
    engine::Task<bool> HeartBeat() override { return engine::FromResult(false); }
};

}  // namespace game
