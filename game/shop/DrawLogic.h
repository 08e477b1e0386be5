#pragma once
// The draw's requests: the check that the activity pool is still the one served and the draw
// itself, each patching DrawDataManager from the server's reply, and the price test in front
// of them. The server decides every draw and every counter; the draw window shows and
// forwards.

#include <cstdint>
#include <functional>
#include <optional>

#include "CmdDraw.pb.h"
#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/protocol/Proto.h"

namespace game {

struct PropDrawType;

class DrawLogic : public BaseLogic<DrawLogic> {
public:
    // Whether `drawType` may be drawn from the pool the client holds. Only the activity draw
    // asks (command LoadActivityPool): a changed pool is stored, said (ERROR_DRAW_POOL_CHANGED)
    // and announced (OnDrawChanged), and the draw stops. A refused check, or `stillWanted`
    // saying no once the reply is in, stops it with nothing stored.
    engine::Task<bool> CheckPool(int32_t drawType, std::function<bool()> stillWanted);
    // Whether `num` draws of `type` can be paid, saying the shortage when not: friend points
    // for the friendship draw; for the others the tickets, or else the coin.
    static bool CanPay(const PropDrawType& type, int32_t num);
    // Sends `num` draws from the current pool of `drawType`; on success stores the type's SR and
    // UP counters and the day's draw count from the reply and returns it. None when refused or
    // when the type has no state.
    engine::Task<std::optional<Proto::CmdDrawHeroRspMsg>> Draw(int32_t drawType, int32_t num);
};

}  // namespace game
