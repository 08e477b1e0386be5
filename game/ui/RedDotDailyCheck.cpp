/*
 * Remembers in the preference store when a daily badge was last checked; NeedCheck compares that
 * time with now, and once MarkChecked has run it answers false until MarkUnchecked.
 */
#include "game/ui/RedDotDailyCheck.h"

#include <charconv>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/TimeUtils.h"

namespace game {

engine::Preferences& RedDotDailyCheck::Store() {
    if (engine::Engine* e = engine::Engine::Current()) return engine::Preferences::Of(*e);
    static engine::Preferences detached;
    return detached;
}

void RedDotDailyCheck::Write(int64_t value) {
    engine::Preferences& store = Store();
    store.SetString(saveKey, std::to_string(value));
    if (!store.Save()) engine::LogWarning("daily badge marker {}: the preference store could not be saved", saveKey);
}

bool RedDotDailyCheck::NeedCheck() {
    if (dayChecked) return false;
    // -1 means the store has not been read yet; later calls use the cached time.
    if (dayCheckTime == -1) {
        std::string text = Store().GetString(saveKey);
        int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must parse: "12x" is treated like an absent value and 0 is saved.
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            dayCheckTime = 0;
            Write(0);
        } else {
            dayCheckTime = value;
        }
    }
    return !TimeUtils::IsSameDayWithDelta(dayCheckTime, TimeUtils::GetTimeStamp());
}

void RedDotDailyCheck::MarkChecked() {
    if (dayChecked) return;
    dayChecked = true;
    dayCheckTime = TimeUtils::GetTimeStamp();
    Write(dayCheckTime);
    // Fired last, so a listener that calls NeedCheck already gets false.
    OnCheckMarked.Fire();
}

void RedDotDailyCheck::MarkUnchecked() {
    dayChecked = false;
    dayCheckTime = 0;
    Write(0);
}

}  // namespace game
