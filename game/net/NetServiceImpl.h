#pragma once
// The network service: error texts, the heartbeat request and the reconnection.
//
// Reconnection: from the joined (or re-authenticating) state the session goes to WAIT, input
// is blocked and the reconnect window shown, and the session's Relogin runs, up to three
// times 1000 ms apart (unscaled) while it finds no connection; a refusal, or the third failed
// attempt, logs out with error text 8. A Reconnect asked for while one runs waits for it,
// except once that reconnection has made its connection: the caller is then one of its own
// requests (the relogin or a reload) or a request that the lost link has already failed, and
// waiting would never end, so it returns false at once.

#include <cstdint>

#include "game/core/InputBlock.h"
#include "game/net/NetService.h"

namespace game {

class NetServiceImpl : public NetService {
public:
    static constexpr int32_t ERROR_SYSTEM_EMPTY = 10;      // never shown
    static constexpr int32_t ERROR_RECONNECT_FAILED = 8;   // shown after a failed reconnection
    static constexpr int RELOGIN_ATTEMPTS = 3;
    static constexpr int64_t RELOGIN_PAUSE_MS = 1000;

    void HandleError(int32_t cmd, int32_t errCode) override;
    engine::Task<void> ReconnectAuto() override;
    engine::Task<bool> Reconnect() override;
    engine::Task<bool> HeartBeat() override;
    void OnReconnectError();

    // True while a reconnection runs.
    bool reconnecting = false;

private:
    engine::Task<int32_t> ReloginOnce();
    // NetManager's connect count when the running reconnection began.
    uint64_t connectsAtStart = 0;
    // The running reconnection's own input block.
    InputBlock reconnectBlock;
};

}  // namespace game
