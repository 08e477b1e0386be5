#include "game/core/DayChangeLogic.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "game/core/AccountSession.h"
#include "game/core/IDayChangeHandler.h"
#include "game/core/TimeUtils.h"
#include "game/core/TimerManager.h"

namespace game {

DayChangeLogic::~DayChangeLogic() {
    // The tick may outlive this object when the process is reset between tests.
    if (subscription) subscription->Release();
}

void DayChangeLogic::Init() {
    if (subscription) return;
    subscription = TimerManager::Instance().sec10TimerEvent.Subscribe(this, &DayChangeLogic::OnSec10Timer);
}

void DayChangeLogic::RegisterDayChangeHandler(IDayChangeHandler* handler) {
    if (handler) handlersDelta.push_back(handler);
}

void DayChangeLogic::OnSec10Timer() {
    const int64_t now = TimeUtils::serverTime;
    if (now == 0) return;  // no heartbeat reply yet
    if (prevServerTime == 0) prevServerTime = now;
    if (AccountSession::CurrentState() != AccountSession::STATE_JOIN) return;
    if (!TimeUtils::IsSameDayWithDelta(prevServerTime, now)) {
        // A handler only starts its refresh; one that throws anyway must not keep the others
        // from hearing of the new day, nor make the next check tell them all again.
        for (auto* handler : handlersDelta) {
            try {
                handler->OnDayChange();
            } catch (...) {
                engine::LogException(std::current_exception(), std::string("day change of ") + typeid(*handler).name());
            }
        }
    }
    prevServerTime = now;
}

}  // namespace game
