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
    if (AccountSession::CurrentState() != AccountSession::STATE_JOIN) {
        pendingRefresh.clear();
        return;
    }
    if (!TimeUtils::IsSameDayWithDelta(prevServerTime, now))
        pendingRefresh.insert(handlersDelta.begin(), handlersDelta.end());
    prevServerTime = now;
    for (auto* handler : handlersDelta)
        if (pendingRefresh.count(handler) && !refreshing.count(handler)) Refresh(handler).Forget();
}

engine::Task<void> DayChangeLogic::Refresh(IDayChangeHandler* handler) {
    refreshing.insert(handler);
    bool done = false;
    // A refresh that throws must not keep the others from hearing of the new day; it counts
    // as failed and is tried again at the next check.
    try {
        done = co_await handler->OnDayChange();
    } catch (...) {
        engine::LogException(std::current_exception(), std::string("day change of ") + typeid(*handler).name());
    }
    // Looked up again: the process may have been reset while the refresh ran.
    if (!HasInstance()) co_return;
    auto& self = Instance();
    self.refreshing.erase(handler);
    if (done) self.pendingRefresh.erase(handler);
}

}  // namespace game
