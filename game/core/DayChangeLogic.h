#pragma once
// The day-change service: every 10 seconds of frame time, while the account is joined, it
// compares the server time of its previous check with the current one and, when the server
// time has passed into a new game day (04:00 local), tells every registered handler once, in
// registration order. It compares server times only, never the device clock.

#include <cstdint>
#include <vector>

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

private:
    ReleaseToken subscription;
};

}  // namespace game
