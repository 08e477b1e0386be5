#pragma once
// The day-change service: every 10 seconds of frame time, while the account is joined, it
// compares the server time of its previous check with the current one and, when the server
// time has passed into a new game day (04:00 local), tells every registered handler, in
// registration order. It compares server times only, never the device clock.
//
// A handler's refresh stays pending until it has succeeded: a failed (or throwing) refresh is
// started again at the next check, one at a time per handler. Pending refreshes are dropped
// while the account is not joined, since the next join or reconnection reloads everything.

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Task.h"

#include "game/core/FEvent.h"
#include "game/core/Singleton.h"

namespace game {

class IDayChangeHandler;

class DayChangeLogic : public BaseLogic<DayChangeLogic> {
public:
    ~DayChangeLogic();

    // Subscribes the check to the timer manager's 10-second tick, for the life of the process.
    // A second call changes nothing.
    void Init();
    void RegisterDayChangeHandler(IDayChangeHandler* handler);
    // One check.
    void OnSec10Timer();

    std::vector<IDayChangeHandler*> handlersDelta;
    int64_t prevServerTime = 0;
    // Handlers told of the new day whose refresh has not yet succeeded.
    std::set<IDayChangeHandler*> pendingRefresh;

private:
    engine::Task<void> Refresh(IDayChangeHandler* handler);

    // Handlers whose refresh is running.
    std::set<IDayChangeHandler*> refreshing;
    ReleaseToken subscription;
};

}  // namespace game
