#pragma once
// Claims of the seven-day login track and of the first-pay reward. A day is received when it
// is in the received set, claimable when it is reached (at most the counted login days) and
// not received, locked beyond the counted days. The rewards themselves come by the reward
// push; a claim changes the copy only after the server's success.

#include <cstdint>
#include <set>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"

namespace game {

class ActivityLogic : public BaseLogic<ActivityLogic> {
public:
    static constexpr int32_t SEVEN_DAYS = 7;

    // Command 3303; on success the day joins the received set and OnActivityChanged fires.
    // A second claim of a day whose claim is out sends nothing.
    engine::Task<void> ReceiveFirstLoginReward(int32_t day);
    // Command 3302; on success firstPayState becomes 2 and OnPayChanged fires.
    engine::Task<void> ReceiveFirstPayReward();
    // Fewer than 7 received and some reached day not received.
    bool HasUnreceiveSevenDaysReward() const;
    // 0 locked, 1 claimable, 2 received.
    int32_t DayState(int32_t day) const;

    // The main screen opened the seven-day window by itself since the last login.
    bool sevenDaysOpened = false;

private:
    std::set<int32_t> claimingDays;
    bool claimingFirstPay = false;
};

}  // namespace game
